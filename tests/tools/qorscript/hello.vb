Dim s
s = "Hello" & " world"
