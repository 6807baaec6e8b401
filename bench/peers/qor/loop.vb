s = 0
For i = 1 To 3000000
s = s + i
Next
r = s \ 1000000
