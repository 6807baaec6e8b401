var flags[200001];
for (k = 1; k <= 3; k++) { count = 0;
  for (i = 2; i <= 200000; i++) flags[i] = true;
  for (i = 2; i <= 200000; i++) { if (flags[i]) { count++;
    for (j = i + i; j <= 200000; j += i) flags[j] = false; } } }
