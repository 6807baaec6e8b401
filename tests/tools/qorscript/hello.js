var s = "Hello";
s = s + " world";
