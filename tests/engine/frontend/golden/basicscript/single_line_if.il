<?xml version="1.0"?>
<program>
  <compoundstmt pos="1:1">
    <ifstmt pos="1:1">
      <expr pos="1:4" pos1="1:5">
        <dsgn pos="1:4">
          <node text="a" pos="1:5"/>
        </dsgn>
      </expr>
      <thenstmt pos="1:11">
        <assignstmt pos="1:11">
          <dsgn pos="1:11">
            <node text="b" pos="1:12"/>
          </dsgn>
          <expr pos="1:15" pos1="1:16">
            <number text="1" pos="1:16"/>
          </expr>
        </assignstmt>
        <assignstmt pos="1:19">
          <dsgn pos="1:19">
            <node text="c" pos="1:20"/>
          </dsgn>
          <expr pos="1:23" pos1="1:24">
            <number text="2" pos="1:24"/>
          </expr>
        </assignstmt>
      </thenstmt>
    </ifstmt>
  </compoundstmt>
  <types>
    <decimal type="extended"/>
  </types>
</program>
