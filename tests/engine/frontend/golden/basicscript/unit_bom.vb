Sub P
End Sub
