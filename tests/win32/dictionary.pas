{ The scripting run-time library's dictionary, driven through COM from inside the Xtra. }
var
  d: Variant;
  n: Integer;
begin
  d := CreateOleObject('Scripting.Dictionary');
  d.Add('a', 1);
  d.Add('b', 'two');
  d.Item('a') := d.Item('a') + 41;
  n := d.Item('a') + d.Count - 2;
end.
