<?xml version="1.0"?>
<program>
  <compoundstmt pos="1:1">
    <vbforstmt pos="1:1">
      <ident text="i" pos="1:6"/>
      <expr pos="1:9" pos1="1:10">
        <number text="1" pos="1:10"/>
      </expr>
      <expr pos="1:14" pos1="1:16">
        <number text="10" pos="1:16"/>
      </expr>
      <expr pos="1:22" pos1="1:23">
        <number text="2" pos="1:23"/>
      </expr>
      <compoundstmt pos="2:3">
        <assignstmt pos="2:3">
          <dsgn pos="2:3">
            <node text="s" pos="2:4"/>
          </dsgn>
          <expr pos="2:7" pos1="2:12">
            <dsgn pos="2:7">
              <node text="s" pos="2:8"/>
            </dsgn>
            <op text="+" pos="2:10"/>
            <dsgn pos="2:11">
              <node text="i" pos="2:12"/>
            </dsgn>
          </expr>
        </assignstmt>
      </compoundstmt>
    </vbforstmt>
  </compoundstmt>
  <types>
    <decimal type="extended"/>
  </types>
</program>
