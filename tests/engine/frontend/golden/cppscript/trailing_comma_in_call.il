<?xml version="1.0"?>
<program>
  <compoundstmt pos="1:1">
    <callstmt pos="1:3">
      <dsgn pos="1:3">
        <node text="f" pos="1:4"/>
        <expr pos="1:5" pos1="1:6">
          <dsgn pos="1:5">
            <node text="a" pos="1:6"/>
          </dsgn>
        </expr>
      </dsgn>
    </callstmt>
  </compoundstmt>
  <types>
    <int type="integer"/>
    <long type="integer"/>
    <void type="integer"/>
    <bool type="boolean"/>
    <float type="extended"/>
  </types>
</program>
