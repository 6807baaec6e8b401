<?xml version="1.0"?>
<program>
  <compoundstmt pos="1:1">
    <repeatstmt pos="1:1">
      <callstmt pos="1:4">
        <dsgn pos="1:4">
          <node text="x" pos="1:5"/>
        </dsgn>
        <modificator text="+" pos="1:7"/>
      </callstmt>
      <expr pos="1:16" pos1="1:22">
        <dsgn pos="1:16">
          <node text="x" pos="1:17"/>
        </dsgn>
        <op text="&#60;" pos="1:19"/>
        <number text="10" pos="1:22"/>
      </expr>
      <inverse text="" pos="1:22"/>
    </repeatstmt>
  </compoundstmt>
  <types/>
</program>
