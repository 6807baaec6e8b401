var flags: array[200001] of Boolean; i, j, k, count: Integer;
begin
  for k := 1 to 3 do begin
    count := 0;
    for i := 2 to 200000 do flags[i] := True;
    for i := 2 to 200000 do
      if flags[i] then begin
        count := count + 1; j := i + i;
        while j <= 200000 do begin flags[j] := False; j := j + i end
      end
  end
end.
