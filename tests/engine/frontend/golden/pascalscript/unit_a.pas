uses 'unit_b.pas';
procedure A; begin end;
begin end.
