<?xml version="1.0"?>
<program>
  <compoundstmt pos="1:1">
    <uses unit="unit_bom.vb">
      <program>
        <compoundstmt pos="1:1">
          <procedure pos="1:1">
            <name text="P" pos="1:6"/>
            <exit pos="2:5"/>
          </procedure>
        </compoundstmt>
        <types>
          <decimal type="extended"/>
        </types>
      </program>
    </uses>
    <callstmt pos="2:1">
      <dsgn pos="2:1">
        <node text="P" pos="2:2"/>
      </dsgn>
    </callstmt>
  </compoundstmt>
  <types>
    <decimal type="extended"/>
  </types>
</program>
