Function Add(a, b)
Return a + b
End Function
s = 0
For i = 1 To 1000000
s = Add(s, 1)
Next
