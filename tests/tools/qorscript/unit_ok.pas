procedure Greet;
begin
end;
begin
end.
