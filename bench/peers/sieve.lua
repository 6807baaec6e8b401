local flags, count = {}, 0
for k = 1, 3 do
  count = 0
  for i = 2, 200000 do flags[i] = true end
  for i = 2, 200000 do
    if flags[i] then
      count = count + 1
      local j = i + i
      while j <= 200000 do flags[j] = false; j = j + i end
    end
  end
end
print(count)
