Sub P
End Sub