<?xml version="1.0"?>
<program>
  <compoundstmt pos="1:1">
    <assignstmt pos="1:7">
      <dsgn pos="1:7">
        <node text="a" pos="1:8"/>
        <node text="begin" pos="1:14"/>
      </dsgn>
      <expr pos="1:18" pos1="1:19">
        <number text="1" pos="1:19"/>
      </expr>
    </assignstmt>
  </compoundstmt>
  <types/>
</program>
