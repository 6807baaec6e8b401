<?xml version="1.0"?>
<program>
  <const pos="3:3">
    <ident text="N" pos="3:4"/>
    <expr pos="3:7" pos1="3:9">
      <number text="10" pos="3:9"/>
    </expr>
  </const>
  <const pos="4:3">
    <ident text="Name" pos="4:7"/>
    <expr pos="4:10" pos1="4:13">
      <string text="'x'" pos="4:13"/>
    </expr>
  </const>
  <var pos="6:3">
    <ident text="i" pos="6:4"/>
    <ident text="j" pos="6:7"/>
    <type text="Integer" pos="6:16"/>
  </var>
  <var pos="7:3">
    <ident text="f" pos="7:4"/>
    <type text="Double" pos="7:12"/>
    <init pos="7:13">
      <expr pos="7:15" pos1="7:18">
        <number text="1.5" pos="7:18"/>
      </expr>
    </init>
  </var>
  <var pos="8:3">
    <ident text="m" pos="8:4"/>
    <array pos="8:6">
      <dim pos="8:12">
        <expr pos="8:12" pos1="8:13">
          <number text="0" pos="8:13"/>
        </expr>
        <expr pos="8:15" pos1="8:16">
          <dsgn pos="8:15">
            <node text="N" pos="8:16"/>
          </dsgn>
        </expr>
      </dim>
    </array>
    <type text="Variant" pos="8:28"/>
  </var>
  <procedure pos="9:1">
    <name text="Swap" pos="9:15"/>
    <parameters pos="9:15">
      <varparams pos="9:16"/>
      <var pos="9:20">
        <ident text="a" pos="9:21"/>
        <ident text="b" pos="9:24"/>
        <type text="Integer" pos="9:33"/>
      </var>
      <var pos="9:41">
        <ident text="c" pos="9:42"/>
        <type text="String" pos="9:50"/>
      </var>
    </parameters>
    <var pos="10:5">
      <ident text="t" pos="10:6"/>
      <type text="Integer" pos="10:15"/>
    </var>
    <compoundstmt pos="11:1">
      <assignstmt pos="12:3">
        <dsgn pos="12:3">
          <node text="t" pos="12:4"/>
        </dsgn>
        <expr pos="12:8" pos1="12:9">
          <dsgn pos="12:8">
            <node text="a" pos="12:9"/>
          </dsgn>
        </expr>
      </assignstmt>
      <assignstmt pos="12:11">
        <dsgn pos="12:11">
          <node text="a" pos="12:12"/>
        </dsgn>
        <expr pos="12:16" pos1="12:17">
          <dsgn pos="12:16">
            <node text="b" pos="12:17"/>
          </dsgn>
        </expr>
      </assignstmt>
      <assignstmt pos="12:19">
        <dsgn pos="12:19">
          <node text="b" pos="12:20"/>
        </dsgn>
        <expr pos="12:24" pos1="12:25">
          <dsgn pos="12:24">
            <node text="t" pos="12:25"/>
          </dsgn>
        </expr>
      </assignstmt>
    </compoundstmt>
  </procedure>
  <function pos="14:1">
    <name text="Twice" pos="14:15"/>
    <parameters pos="14:15">
      <var pos="14:16">
        <ident text="x" pos="14:17"/>
        <type text="Integer" pos="14:26"/>
      </var>
    </parameters>
    <type text="Integer" pos="14:36"/>
    <compoundstmt pos="15:1">
      <assignstmt pos="16:3">
        <dsgn pos="16:3">
          <node text="Result" pos="16:9"/>
        </dsgn>
        <expr pos="16:13" pos1="16:18">
          <dsgn pos="16:13">
            <node text="x" pos="16:14"/>
          </dsgn>
          <op text="*" pos="16:16"/>
          <number text="2" pos="16:18"/>
        </expr>
      </assignstmt>
    </compoundstmt>
  </function>
  <compoundstmt pos="18:1">
    <callstmt pos="19:3">
      <dsgn pos="19:3">
        <node text="Swap" pos="19:7"/>
        <expr pos="19:8" pos1="19:9">
          <dsgn pos="19:8">
            <node text="i" pos="19:9"/>
          </dsgn>
        </expr>
        <expr pos="19:11" pos1="19:12">
          <dsgn pos="19:11">
            <node text="j" pos="19:12"/>
          </dsgn>
        </expr>
        <expr pos="19:14" pos1="19:18">
          <dsgn pos="19:14">
            <node text="Name" pos="19:18"/>
          </dsgn>
        </expr>
      </dsgn>
    </callstmt>
    <assignstmt pos="20:3">
      <dsgn pos="20:3">
        <node text="i" pos="20:4"/>
      </dsgn>
      <expr pos="20:8" pos1="20:16">
        <dsgn pos="20:8">
          <node text="Twice" pos="20:13"/>
          <expr pos="20:14" pos1="20:15">
            <dsgn pos="20:14">
              <node text="i" pos="20:15"/>
            </dsgn>
          </expr>
        </dsgn>
      </expr>
    </assignstmt>
  </compoundstmt>
  <types/>
</program>
