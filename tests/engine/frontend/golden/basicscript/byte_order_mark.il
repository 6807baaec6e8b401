<?xml version="1.0"?>
<program>
  <compoundstmt pos="1:1">
    <assignstmt pos="1:1">
      <dsgn pos="1:1">
        <node text="x" pos="1:2"/>
      </dsgn>
      <expr pos="1:5" pos1="1:6">
        <number text="1" pos="1:6"/>
      </expr>
    </assignstmt>
  </compoundstmt>
  <types>
    <decimal type="extended"/>
  </types>
</program>
