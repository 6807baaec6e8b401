local s = 0
for i = 1, 3000000 do s = s + i end
print(s // 1000000)
