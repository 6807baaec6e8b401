' The average of the reciprocals 1/1 to 1/4.
Dim total, i, answer
total = 0
For i = 1 To 4
  total = total + 1 / i
Next
answer = total / 4
