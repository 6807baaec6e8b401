<?xml version="1.0"?>
<program>
  <compoundstmt pos="2:1">
    <assignstmt pos="2:1">
      <dsgn pos="2:1">
        <node text="x" pos="2:2"/>
      </dsgn>
      <expr pos="2:5" pos1="2:6">
        <number text="1" pos="2:6"/>
      </expr>
    </assignstmt>
  </compoundstmt>
  <types>
    <decimal type="extended"/>
  </types>
</program>
