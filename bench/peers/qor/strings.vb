Dim s As String = ""
For i = 1 To 20000
If i Mod 3 = 0 Then s = s & "a"
If i Mod 3 <> 0 Then s = s & "b"
Next
n = 0
For i = 1 To 20000
If s[i] = "a" Then n = n + 1
Next
