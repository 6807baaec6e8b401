{ One variable of each kind, for the result conversion: xtrahost call runPas values.pas b }
var b: Boolean; f: Extended; s: String; d: TDateTime; a: array[3] of Integer; big: Variant;
begin
  b := 2 > 1;
  f := 7 / 2;
  s := 'text';
  d := EncodeDate(2024, 5, 1) + 1;
  a[0] := 1;
  big := 3000000000;
end.
