<?xml version="1.0"?>
<program>
  <var pos="1:5">
    <ident text="a" pos="1:6"/>
    <array pos="1:8">
      <dim pos="1:14">
        <expr pos="1:14" pos1="1:15">
          <number text="5" pos="1:15"/>
        </expr>
      </dim>
    </array>
    <type text="integer" pos="1:27"/>
  </var>
  <compoundstmt pos="1:29"/>
  <types/>
</program>
