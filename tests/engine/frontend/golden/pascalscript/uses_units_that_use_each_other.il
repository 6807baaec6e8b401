<?xml version="1.0"?>
<program>
  <uses unit="unit_b.pas">
    <program>
      <uses unit="unit_a.pas">
        <program>
          <procedure pos="2:1">
            <name text="A" pos="2:12"/>
            <compoundstmt pos="2:14"/>
          </procedure>
          <compoundstmt pos="3:1"/>
          <types/>
        </program>
      </uses>
      <procedure pos="2:1">
        <name text="B" pos="2:12"/>
        <compoundstmt pos="2:14"/>
      </procedure>
      <compoundstmt pos="3:1"/>
      <types/>
    </program>
  </uses>
  <compoundstmt pos="2:1">
    <callstmt pos="2:7">
      <dsgn pos="2:7">
        <node text="A" pos="2:8"/>
      </dsgn>
    </callstmt>
    <callstmt pos="2:10">
      <dsgn pos="2:10">
        <node text="B" pos="2:11"/>
      </dsgn>
    </callstmt>
  </compoundstmt>
  <types/>
</program>
