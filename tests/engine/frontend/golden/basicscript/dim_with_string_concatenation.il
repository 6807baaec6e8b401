<?xml version="1.0"?>
<program>
  <compoundstmt pos="1:1">
    <var pos="1:5">
      <ident text="s" pos="1:6"/>
      <type text="String" pos="1:16"/>
      <init pos="1:17">
        <expr pos="1:19" pos1="1:28">
          <string text="'a'" pos="1:22"/>
          <op text="strcat" pos="1:24"/>
          <string text="'b'" pos="1:28"/>
        </expr>
      </init>
    </var>
  </compoundstmt>
  <types>
    <decimal type="extended"/>
  </types>
</program>
