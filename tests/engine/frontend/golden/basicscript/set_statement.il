<?xml version="1.0"?>
<program>
  <compoundstmt pos="1:1">
    <assignstmt pos="1:1">
      <assignstmt pos="1:5">
        <dsgn pos="1:5">
          <node text="x" pos="1:6"/>
        </dsgn>
        <expr pos="1:9" pos1="1:10">
          <dsgn pos="1:9">
            <node text="y" pos="1:10"/>
          </dsgn>
        </expr>
      </assignstmt>
    </assignstmt>
  </compoundstmt>
  <types>
    <decimal type="extended"/>
  </types>
</program>
