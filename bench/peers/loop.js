function main() {
  var s = 0, i;
  for (i = 1; i <= 3000000; i++) s += i;
  return Math.floor(s / 1000000);
}
print(main());
