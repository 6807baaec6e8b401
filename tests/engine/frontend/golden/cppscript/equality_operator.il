<?xml version="1.0"?>
<program>
  <compoundstmt pos="1:1">
    <ifstmt pos="1:3">
      <expr pos="1:7" pos1="1:13">
        <dsgn pos="1:7">
          <node text="a" pos="1:8"/>
        </dsgn>
        <op text="=" pos="1:11"/>
        <dsgn pos="1:12">
          <node text="b" pos="1:13"/>
        </dsgn>
      </expr>
      <thenstmt pos="1:15">
        <callstmt pos="1:15">
          <dsgn pos="1:15">
            <node text="c" pos="1:16"/>
          </dsgn>
        </callstmt>
      </thenstmt>
    </ifstmt>
  </compoundstmt>
  <types>
    <int type="integer"/>
    <long type="integer"/>
    <void type="integer"/>
    <bool type="boolean"/>
    <float type="extended"/>
  </types>
</program>
