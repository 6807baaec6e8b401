procedure F;
begin x := ; end;
begin end.
