// A greeting built from a list of names.
var names = ["Ada", "Grace", "Linus"];
var answer = "Hello, " + names[0];
for (var i = 1; i < 3; i++) {
  if (i == 2)
    answer = answer + " and " + names[i];
  else
    answer = answer + ", " + names[i];
}
answer = answer + "!";
