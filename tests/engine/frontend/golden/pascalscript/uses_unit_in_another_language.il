<?xml version="1.0"?>
<program>
  <uses unit="unit_c.cpp">
    <program>
      <function pos="2:1">
        <type text="int" pos="2:4"/>
        <name text="f" pos="2:6"/>
        <parameters pos="2:6">
          <var pos="2:7">
            <type text="int" pos="2:10"/>
            <ident text="a" pos="2:12"/>
          </var>
        </parameters>
        <compoundstmt pos="2:14">
          <return pos="2:16">
            <expr pos="2:23" pos1="2:24">
              <dsgn pos="2:23">
                <node text="a" pos="2:24"/>
              </dsgn>
            </expr>
          </return>
        </compoundstmt>
      </function>
      <compoundstmt pos="3:1"/>
      <types>
        <int type="integer"/>
        <long type="integer"/>
        <void type="integer"/>
        <bool type="boolean"/>
        <float type="extended"/>
      </types>
    </program>
  </uses>
  <compoundstmt pos="2:1">
    <assignstmt pos="2:7">
      <dsgn pos="2:7">
        <node text="x" pos="2:8"/>
      </dsgn>
      <expr pos="2:12" pos1="2:16">
        <dsgn pos="2:12">
          <node text="f" pos="2:13"/>
          <expr pos="2:14" pos1="2:15">
            <number text="1" pos="2:15"/>
          </expr>
        </dsgn>
      </expr>
    </assignstmt>
  </compoundstmt>
  <types/>
</program>
