s = ""; for (i = 1; i <= 20000; i++) { if (i % 3 == 0) s = s + "a"; else s = s + "b"; }
n = 0; for (i = 1; i <= 20000; i++) if (s[i] == "a") n++;
