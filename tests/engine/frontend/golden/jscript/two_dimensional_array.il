<?xml version="1.0"?>
<program>
  <compoundstmt pos="1:1">
    <var pos="1:5">
      <ident text="a" pos="1:6"/>
      <array pos="1:6">
        <dim pos="1:7">
          <expr pos="1:7" pos1="1:8">
            <number text="2" pos="1:8"/>
          </expr>
        </dim>
        <dim pos="1:10">
          <expr pos="1:10" pos1="1:11">
            <number text="3" pos="1:11"/>
          </expr>
        </dim>
      </array>
    </var>
  </compoundstmt>
  <types/>
</program>
