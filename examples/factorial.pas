{ The factorial of 10, computed by a function. }
function Factorial(n: Integer): Integer;
begin
  if n <= 1 then
    Result := 1
  else
    Result := n * Factorial(n - 1);
end;

var
  answer: Integer;
begin
  answer := Factorial(10);
end.
