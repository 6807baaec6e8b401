var s: String; i, n: Integer;
begin s := ''; for i := 1 to 20000 do if i mod 3 = 0 then s := s + 'a' else s := s + 'b';
n := 0; for i := 1 to 20000 do if s[i] = 'a' then n := n + 1 end.
