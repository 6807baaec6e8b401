<?xml version="1.0"?>
<program>
  <compoundstmt pos="1:1">
    <cppforstmt pos="1:3">
      <compoundstmt pos="1:8">
        <assignstmt pos="1:8">
          <dsgn pos="1:8">
            <node text="i" pos="1:9"/>
          </dsgn>
          <expr pos="1:12" pos1="1:13">
            <number text="0" pos="1:13"/>
          </expr>
        </assignstmt>
        <assignstmt pos="1:15">
          <dsgn pos="1:15">
            <node text="j" pos="1:16"/>
          </dsgn>
          <expr pos="1:19" pos1="1:20">
            <number text="1" pos="1:20"/>
          </expr>
        </assignstmt>
      </compoundstmt>
      <expr pos="1:22" pos1="1:28">
        <dsgn pos="1:22">
          <node text="i" pos="1:23"/>
        </dsgn>
        <op text="&#60;" pos="1:25"/>
        <number text="10" pos="1:28"/>
      </expr>
      <compoundstmt pos="1:30">
        <callstmt pos="1:30">
          <dsgn pos="1:30">
            <node text="i" pos="1:31"/>
          </dsgn>
          <modificator text="+" pos="1:33"/>
        </callstmt>
      </compoundstmt>
      <assignstmt pos="1:35">
        <dsgn pos="1:35">
          <node text="x" pos="1:36"/>
        </dsgn>
        <expr pos="1:39" pos1="1:40">
          <dsgn pos="1:39">
            <node text="i" pos="1:40"/>
          </dsgn>
        </expr>
      </assignstmt>
    </cppforstmt>
  </compoundstmt>
  <types>
    <int type="integer"/>
    <long type="integer"/>
    <void type="integer"/>
    <bool type="boolean"/>
    <float type="extended"/>
  </types>
</program>
