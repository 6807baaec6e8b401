/*
 * Declares one C++Script function that returns its integer argument unchanged.
 */
#language C++Script
int f(int a) { return a; }
{ }
