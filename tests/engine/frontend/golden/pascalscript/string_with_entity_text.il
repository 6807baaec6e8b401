<?xml version="1.0"?>
<program>
  <compoundstmt pos="1:1">
    <assignstmt pos="1:7">
      <dsgn pos="1:7">
        <node text="s" pos="1:8"/>
      </dsgn>
      <expr pos="1:12" pos1="1:29">
        <string text="'Tom &#38;#38; Jerry'" pos="1:29"/>
      </expr>
    </assignstmt>
    <assignstmt pos="1:31">
      <dsgn pos="1:31">
        <node text="t" pos="1:32"/>
      </dsgn>
      <expr pos="1:36" pos1="1:44">
        <string text="'&#38;quot;'" pos="1:44"/>
      </expr>
    </assignstmt>
  </compoundstmt>
  <types/>
</program>
