uses 'unit_broken.pas';
begin
end.
