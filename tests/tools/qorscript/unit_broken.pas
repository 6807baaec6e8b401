procedure Broken;
begin
  if then;
end;
begin end.
