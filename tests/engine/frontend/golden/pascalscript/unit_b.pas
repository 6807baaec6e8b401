uses 'unit_a.pas';
procedure B; begin end;
begin end.
