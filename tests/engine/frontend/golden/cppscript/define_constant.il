<?xml version="1.0"?>
<program>
  <const pos="1:9">
    <ident text="N" pos="1:10"/>
    <expr pos="1:11" pos1="1:13">
      <number text="10" pos="1:13"/>
    </expr>
  </const>
  <compoundstmt pos="2:1"/>
  <types>
    <int type="integer"/>
    <long type="integer"/>
    <void type="integer"/>
    <bool type="boolean"/>
    <float type="extended"/>
  </types>
</program>
