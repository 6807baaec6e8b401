<?xml version="1.0"?>
<program>
  <var pos="1:1">
    <type text="int" pos="1:4"/>
    <ident text="x" pos="1:6"/>
  </var>
  <compoundstmt pos="2:1">
    <assignstmt pos="2:3">
      <dsgn pos="2:3">
        <node text="x" pos="2:4"/>
      </dsgn>
      <expr pos="2:7" pos1="2:8">
        <number text="1" pos="2:8"/>
      </expr>
    </assignstmt>
  </compoundstmt>
  <types>
    <int type="integer"/>
    <long type="integer"/>
    <void type="integer"/>
    <bool type="boolean"/>
    <float type="extended"/>
  </types>
</program>
