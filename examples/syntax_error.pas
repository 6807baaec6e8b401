{ A script with a mistake on line 5: the right side of := is missing. }
var
  answer: Integer;
begin
  answer := ;
end.
