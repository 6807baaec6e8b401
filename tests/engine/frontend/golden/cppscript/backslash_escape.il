<?xml version="1.0"?>
<program>
  <compoundstmt pos="1:1">
    <assignstmt pos="1:3">
      <dsgn pos="1:3">
        <node text="s" pos="1:4"/>
      </dsgn>
      <expr pos="1:7" pos1="1:13">
        <string text="'atb'" pos="1:13"/>
      </expr>
    </assignstmt>
    <assignstmt pos="1:15">
      <dsgn pos="1:15">
        <node text="t" pos="1:16"/>
      </dsgn>
      <expr pos="1:19" pos1="1:27">
        <string text="'A&#10;'" pos="1:27"/>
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
