program Hello;
var s: String;
begin
  s := 'Hello' + ' world';
end.
