Dim flags[200001]
For k = 1 To 3
count = 0
For i = 2 To 200000
flags[i] = True
Next
For i = 2 To 200000
If flags[i] Then
count = count + 1
j = i + i
While j <= 200000
flags[j] = False
j = j + i
Wend
End If
Next
Next
