{
  // The declared type is what the IL test looks for.
  string s = "Hello";
  s = s + " world";
}
