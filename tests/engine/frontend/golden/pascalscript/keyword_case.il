<?xml version="1.0"?>
<program>
  <compoundstmt pos="1:1">
    <assignstmt pos="1:7">
      <dsgn pos="1:7">
        <node text="x" pos="1:8"/>
      </dsgn>
      <expr pos="1:12" pos1="1:13">
        <number text="1" pos="1:13"/>
      </expr>
    </assignstmt>
    <compoundstmt pos="1:15">
      <assignstmt pos="1:21">
        <dsgn pos="1:21">
          <node text="y" pos="1:22"/>
        </dsgn>
        <expr pos="1:26" pos1="1:27">
          <number text="2" pos="1:27"/>
        </expr>
      </assignstmt>
    </compoundstmt>
  </compoundstmt>
  <types/>
</program>
