{ A division by zero that the script does not catch: RuntimeError(4, 3, ...) }
var answer: Integer;
begin
  answer := 10 div 0;
end.
