<?xml version="1.0"?>
<program>
  <compoundstmt pos="1:1">
    <assignstmt pos="1:7">
      <dsgn pos="1:7">
        <node text="s" pos="1:8"/>
      </dsgn>
      <expr pos="1:12" pos1="1:28">
        <string text="'abc&#13;&#10;def'" pos="1:28"/>
      </expr>
    </assignstmt>
    <assignstmt pos="1:30">
      <dsgn pos="1:30">
        <node text="n" pos="1:31"/>
      </dsgn>
      <expr pos="1:35" pos1="1:38">
        <number text="$FF" pos="1:38"/>
      </expr>
    </assignstmt>
  </compoundstmt>
  <types/>
</program>
