local s = ""
for i = 1, 20000 do if i % 3 == 0 then s = s .. "a" else s = s .. "b" end end
local n = 0
for i = 1, 20000 do if string.sub(s, i, i) == "a" then n = n + 1 end end
print(n)
