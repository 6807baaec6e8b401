var i, s, r: Integer; begin s := 0; for i := 1 to 3000000 do s := s + i; r := s div 1000000 end.
