// Counts to 1,000,000 through one call of add per step, so s ends at 1000000.
int i, s; int add(int a, int b) { return a + b; }
{ s = 0; for (i = 1; i <= 1000000; i++) s = add(s, 1); }
