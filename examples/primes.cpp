// How many primes are below 100.
int answer;
bool IsPrime(int n)
{
  if (n < 2) return false;
  for (int d = 2; d * d <= n; d++)
    if (n % d == 0) return false;
  return true;
}
{
  answer = 0;
  for (int n = 2; n < 100; n++)
    if (IsPrime(n)) answer++;
}
