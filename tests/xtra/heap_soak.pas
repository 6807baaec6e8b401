{ Allocates on every path a call takes: texts, arrays, a function, an exception. }
function Repeated(s: String; n: Integer): String;
var i: Integer;
begin
  Result := '';
  for i := 1 to n do Result := Result + s;
end;

var n: Integer; a: array[10] of String; t: String; v: Variant;
begin
  t := Repeated('ab', 20);
  for n := 0 to 9 do a[n] := IntToStr(n) + t;
  v := VarArrayCreate([0, 3], varVariant);
  v[1] := a[3];
  try
    n := StrToInt('x' + t)
  except
    t := ExceptionMessage
  end;
  n := Length(t) + Length(v[1]);
end.
