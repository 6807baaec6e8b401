// Sums 1 to 3,000,000 and keeps the millions: 4500001500000 div 1000000 leaves 4500001 in r.
int i, s, r; { s = 0; for (i = 1; i <= 3000000; i++) s += i; r = s div 1000000; }
