<?xml version="1.0"?>
<program>
  <compoundstmt pos="1:1">
    <assignstmt pos="1:16">
      <dsgn pos="1:16">
        <node text="x" pos="1:17"/>
      </dsgn>
      <expr pos="1:21" pos1="1:22">
        <number text="1" pos="1:22"/>
      </expr>
    </assignstmt>
    <assignstmt pos="2:3">
      <dsgn pos="2:3">
        <node text="y" pos="2:4"/>
      </dsgn>
      <expr pos="2:20" pos1="2:21">
        <number text="2" pos="2:21"/>
      </expr>
    </assignstmt>
  </compoundstmt>
  <types/>
</program>
