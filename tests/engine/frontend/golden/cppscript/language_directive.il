<?xml version="1.0"?>
<program>
  <compoundstmt pos="2:1">
    <ifstmt pos="2:1">
      <expr pos="2:4" pos1="2:5">
        <dsgn pos="2:4">
          <node text="x" pos="2:5"/>
        </dsgn>
      </expr>
      <thenstmt pos="2:11">
        <assignstmt pos="2:11">
          <dsgn pos="2:11">
            <node text="y" pos="2:12"/>
          </dsgn>
          <expr pos="2:15" pos1="2:16">
            <number text="1" pos="2:16"/>
          </expr>
        </assignstmt>
      </thenstmt>
    </ifstmt>
  </compoundstmt>
  <types>
    <decimal type="extended"/>
  </types>
</program>
