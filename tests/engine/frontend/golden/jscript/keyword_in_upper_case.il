<?xml version="1.0"?>
<program>
  <compoundstmt pos="1:1">
    <whilestmt pos="1:1">
      <expr pos="1:8" pos1="1:9">
        <dsgn pos="1:8">
          <node text="a" pos="1:9"/>
        </dsgn>
      </expr>
      <callstmt pos="1:11">
        <dsgn pos="1:11">
          <node text="b" pos="1:12"/>
        </dsgn>
      </callstmt>
    </whilestmt>
  </compoundstmt>
  <types/>
</program>
