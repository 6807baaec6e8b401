<?xml version="1.0"?>
<program>
  <var pos="1:1">
    <type text="int" pos="1:4"/>
    <ident text="x" pos="1:6"/>
  </var>
  <compoundstmt pos="1:8">
    <assignstmt pos="1:10">
      <dsgn pos="1:10">
        <node text="x" pos="1:11"/>
      </dsgn>
      <expr pos="1:14" pos1="1:15">
        <number text="1" pos="1:15"/>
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
