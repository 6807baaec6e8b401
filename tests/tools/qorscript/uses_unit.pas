uses 'unit_ok.pas';
begin
  Greet;
end.
