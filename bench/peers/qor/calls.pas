var i, s: Integer;
function Add(a, b: Integer): Integer; begin Result := a + b end;
begin s := 0; for i := 1 to 1000000 do s := Add(s, 1) end.
