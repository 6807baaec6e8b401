<?xml version="1.0"?>
<program>
  <var pos="1:1">
    <type text="int" pos="1:4"/>
    <ident text="i" pos="1:6"/>
    <ident text="j" pos="1:9"/>
    <init pos="1:10">
      <expr pos="1:12" pos1="1:13">
        <number text="2" pos="1:13"/>
      </expr>
    </init>
    <ident text="k" pos="1:16"/>
    <array pos="1:16">
      <dim pos="1:17">
        <expr pos="1:17" pos1="1:19">
          <number text="10" pos="1:19"/>
        </expr>
      </dim>
    </array>
  </var>
  <var pos="2:1">
    <type text="float" pos="2:6"/>
    <ident text="m" pos="2:8"/>
    <array pos="2:8">
      <dim pos="2:9">
        <expr pos="2:9" pos1="2:10">
          <number text="2" pos="2:10"/>
        </expr>
      </dim>
      <dim pos="2:12">
        <expr pos="2:12" pos1="2:13">
          <number text="3" pos="2:13"/>
        </expr>
      </dim>
    </array>
    <ident text="n" pos="2:17"/>
    <array pos="2:17">
      <dim pos="2:18">
        <expr pos="2:18" pos1="2:19">
          <number text="2" pos="2:19"/>
        </expr>
      </dim>
      <dim pos="2:21">
        <expr pos="2:21" pos1="2:22">
          <number text="3" pos="2:22"/>
        </expr>
      </dim>
    </array>
  </var>
  <const pos="3:9">
    <ident text="Limit" pos="3:14"/>
    <expr pos="3:15" pos1="3:18">
      <number text="100" pos="3:18"/>
    </expr>
  </const>
  <function pos="4:1">
    <type text="int" pos="4:4"/>
    <name text="Add" pos="4:8"/>
    <parameters pos="4:8">
      <var pos="4:9">
        <type text="int" pos="4:12"/>
        <ident text="a" pos="4:14"/>
      </var>
      <var pos="4:16">
        <type text="int" pos="4:19"/>
        <varparam text="&" pos="4:21"/>
        <ident text="b" pos="4:22"/>
      </var>
      <var pos="4:24">
        <type text="int" pos="4:27"/>
        <ident text="c" pos="4:29"/>
        <init pos="4:30">
          <expr pos="4:32" pos1="4:33">
            <number text="5" pos="4:33"/>
          </expr>
        </init>
      </var>
    </parameters>
    <compoundstmt pos="5:1">
      <return pos="6:3">
        <expr pos="6:10" pos1="6:19">
          <dsgn pos="6:10">
            <node text="a" pos="6:11"/>
          </dsgn>
          <op text="+" pos="6:13"/>
          <dsgn pos="6:14">
            <node text="b" pos="6:15"/>
          </dsgn>
          <op text="+" pos="6:17"/>
          <dsgn pos="6:18">
            <node text="c" pos="6:19"/>
          </dsgn>
        </expr>
      </return>
    </compoundstmt>
  </function>
  <function pos="8:1">
    <type text="void" pos="8:5"/>
    <name text="Nothing" pos="8:13"/>
    <parameters pos="8:13"/>
    <compoundstmt pos="8:16"/>
  </function>
  <compoundstmt pos="9:1">
    <assignstmt pos="10:3">
      <dsgn pos="10:3">
        <node text="i" pos="10:4"/>
      </dsgn>
      <expr pos="10:7" pos1="10:16">
        <dsgn pos="10:7">
          <node text="Add" pos="10:10"/>
          <expr pos="10:11" pos1="10:12">
            <number text="1" pos="10:12"/>
          </expr>
          <expr pos="10:14" pos1="10:15">
            <dsgn pos="10:14">
              <node text="j" pos="10:15"/>
            </dsgn>
          </expr>
        </dsgn>
      </expr>
    </assignstmt>
  </compoundstmt>
  <types>
    <int type="integer"/>
    <long type="integer"/>
    <void type="integer"/>
    <bool type="boolean"/>
    <float type="extended"/>
  </types>
</program>
