<?xml version="1.0"?>
<program>
  <compoundstmt pos="1:1">
    <assignstmt pos="1:1">
      <dsgn pos="1:1">
        <node text="s" pos="1:2"/>
      </dsgn>
      <expr pos="1:5" pos1="1:11">
        <string text="'ab'" pos="1:11"/>
      </expr>
    </assignstmt>
    <assignstmt pos="2:1">
      <dsgn pos="2:1">
        <node text="t" pos="2:2"/>
      </dsgn>
      <expr pos="2:5" pos1="2:11">
        <string text="'a&#34;b'" pos="2:11"/>
      </expr>
    </assignstmt>
  </compoundstmt>
  <types>
    <decimal type="extended"/>
  </types>
</program>
