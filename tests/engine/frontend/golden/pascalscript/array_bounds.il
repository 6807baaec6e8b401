<?xml version="1.0"?>
<program>
  <var pos="1:5">
    <ident text="a" pos="1:6"/>
    <array pos="1:8">
      <dim pos="1:14">
        <expr pos="1:14" pos1="1:15">
          <number text="1" pos="1:15"/>
        </expr>
        <expr pos="1:17" pos1="1:18">
          <number text="5" pos="1:18"/>
        </expr>
      </dim>
      <dim pos="1:20">
        <expr pos="1:20" pos1="1:21">
          <number text="0" pos="1:21"/>
        </expr>
        <expr pos="1:23" pos1="1:24">
          <number text="2" pos="1:24"/>
        </expr>
      </dim>
    </array>
    <type text="integer" pos="1:36"/>
  </var>
  <var pos="1:38">
    <ident text="b" pos="1:39"/>
    <array pos="1:41"/>
    <type text="string" pos="1:56"/>
  </var>
  <compoundstmt pos="1:58"/>
  <types/>
</program>
