function add(a, b) { return a + b; }
function main() {
  var s = 0, i;
  for (i = 1; i <= 1000000; i++) s = add(s, 1);
  return s;
}
print(main());
