<?xml version="1.0"?>
<program>
  <compoundstmt pos="1:1">
    <var pos="1:5">
      <ident text="i" pos="1:6"/>
      <init pos="1:7">
        <expr pos="1:9" pos1="1:10">
          <number text="0" pos="1:10"/>
        </expr>
      </init>
    </var>
    <var pos="1:12">
      <ident text="s" pos="1:13"/>
    </var>
    <function pos="2:1">
      <name text="Add" pos="2:13"/>
      <parameters pos="2:13">
        <var pos="2:14">
          <ident text="a" pos="2:15"/>
        </var>
        <var pos="2:17">
          <varparam text="&" pos="2:18"/>
          <ident text="b" pos="2:19"/>
        </var>
      </parameters>
      <compoundstmt pos="3:3">
        <function pos="3:3">
          <name text="Inner" pos="3:17"/>
          <parameters pos="3:17"/>
          <compoundstmt pos="3:22">
            <return pos="3:22"/>
          </compoundstmt>
        </function>
        <return pos="4:3">
          <expr pos="4:10" pos1="4:15">
            <dsgn pos="4:10">
              <node text="a" pos="4:11"/>
            </dsgn>
            <op text="+" pos="4:13"/>
            <dsgn pos="4:14">
              <node text="b" pos="4:15"/>
            </dsgn>
          </expr>
        </return>
      </compoundstmt>
    </function>
    <cppforstmt pos="6:1">
      <assignstmt pos="6:6">
        <dsgn pos="6:6">
          <node text="i" pos="6:7"/>
        </dsgn>
        <expr pos="6:10" pos1="6:11">
          <number text="0" pos="6:11"/>
        </expr>
      </assignstmt>
      <expr pos="6:13" pos1="6:18">
        <dsgn pos="6:13">
          <node text="i" pos="6:14"/>
        </dsgn>
        <op text="&#60;" pos="6:16"/>
        <number text="3" pos="6:18"/>
      </expr>
      <callstmt pos="6:20">
        <dsgn pos="6:20">
          <node text="i" pos="6:21"/>
        </dsgn>
        <modificator text="+" pos="6:23"/>
      </callstmt>
      <assignstmt pos="6:25">
        <dsgn pos="6:25">
          <node text="s" pos="6:26"/>
        </dsgn>
        <modificator text="+" pos="6:28"/>
        <expr pos="6:30" pos1="6:31">
          <dsgn pos="6:30">
            <node text="i" pos="6:31"/>
          </dsgn>
        </expr>
      </assignstmt>
    </cppforstmt>
    <cppforstmt pos="7:1">
      <var pos="7:10">
        <ident text="k" pos="7:11"/>
        <init pos="7:12">
          <expr pos="7:14" pos1="7:15">
            <number text="1" pos="7:15"/>
          </expr>
        </init>
      </var>
      <expr pos="7:17" pos1="7:18">
        <dsgn pos="7:17">
          <node text="k" pos="7:18"/>
        </dsgn>
      </expr>
      <empty pos="7:20"/>
      <assignstmt pos="7:22">
        <dsgn pos="7:22">
          <node text="x" pos="7:23"/>
        </dsgn>
        <expr pos="7:26" pos1="7:27">
          <dsgn pos="7:26">
            <node text="k" pos="7:27"/>
          </dsgn>
        </expr>
      </assignstmt>
    </cppforstmt>
    <whilestmt pos="8:1">
      <expr pos="8:8" pos1="8:13">
        <dsgn pos="8:8">
          <node text="i" pos="8:9"/>
        </dsgn>
        <op text="&#62;" pos="8:11"/>
        <number text="0" pos="8:13"/>
      </expr>
      <compoundstmt pos="8:17">
        <callstmt pos="8:17">
          <dsgn pos="8:17">
            <node text="i" pos="8:18"/>
          </dsgn>
          <modificator text="-" pos="8:20"/>
        </callstmt>
        <continue pos="8:22"/>
      </compoundstmt>
    </whilestmt>
    <casestmt pos="9:1">
      <expr pos="9:9" pos1="9:10">
        <dsgn pos="9:9">
          <node text="i" pos="9:10"/>
        </dsgn>
      </expr>
      <caseselector pos="9:14">
        <set pos="9:19">
          <expr pos="9:19" pos1="9:20">
            <number text="1" pos="9:20"/>
          </expr>
        </set>
        <compoundstmt pos="9:24">
          <assignstmt pos="9:24">
            <dsgn pos="9:24">
              <node text="x" pos="9:25"/>
            </dsgn>
            <expr pos="9:28" pos1="9:29">
              <number text="1" pos="9:29"/>
            </expr>
          </assignstmt>
          <break pos="9:31"/>
        </compoundstmt>
      </caseselector>
      <assignstmt pos="9:49">
        <dsgn pos="9:49">
          <node text="x" pos="9:50"/>
        </dsgn>
        <expr pos="9:53" pos1="9:54">
          <number text="2" pos="9:54"/>
        </expr>
      </assignstmt>
    </casestmt>
    <trystmt pos="10:1">
      <compoundstmt pos="10:7">
        <assignstmt pos="10:7">
          <dsgn pos="10:7">
            <node text="x" pos="10:8"/>
          </dsgn>
          <expr pos="10:11" pos1="10:12">
            <number text="1" pos="10:12"/>
          </expr>
        </assignstmt>
      </compoundstmt>
      <finallystmt pos="10:23">
        <compoundstmt pos="10:25">
          <assignstmt pos="10:25">
            <dsgn pos="10:25">
              <node text="y" pos="10:26"/>
            </dsgn>
            <expr pos="10:29" pos1="10:30">
              <number text="2" pos="10:30"/>
            </expr>
          </assignstmt>
        </compoundstmt>
      </finallystmt>
    </trystmt>
    <trystmt pos="11:1">
      <assignstmt pos="11:5">
        <dsgn pos="11:5">
          <node text="x" pos="11:6"/>
        </dsgn>
        <expr pos="11:9" pos1="11:10">
          <number text="1" pos="11:10"/>
        </expr>
      </assignstmt>
      <exceptstmt pos="11:18">
        <assignstmt pos="11:18">
          <dsgn pos="11:18">
            <node text="y" pos="11:19"/>
          </dsgn>
          <expr pos="11:22" pos1="11:23">
            <number text="2" pos="11:23"/>
          </expr>
        </assignstmt>
      </exceptstmt>
    </trystmt>
    <with pos="12:1">
      <dsgn pos="12:7">
        <node text="a" pos="12:8"/>
        <node text="b" pos="12:10"/>
      </dsgn>
      <assignstmt pos="12:12">
        <dsgn pos="12:12">
          <node text="c" pos="12:13"/>
        </dsgn>
        <expr pos="12:16" pos1="12:17">
          <dsgn pos="12:16">
            <node text="d" pos="12:17"/>
          </dsgn>
        </expr>
      </assignstmt>
    </with>
    <ifstmt pos="13:1">
      <expr pos="13:5" pos1="13:6">
        <dsgn pos="13:5">
          <node text="x" pos="13:6"/>
        </dsgn>
      </expr>
      <thenstmt pos="13:8">
        <callstmt pos="13:8">
          <dsgn pos="13:8">
            <node text="y" pos="13:9"/>
          </dsgn>
        </callstmt>
      </thenstmt>
      <elsestmt pos="13:18">
        <callstmt pos="13:18">
          <dsgn pos="13:18">
            <node text="z" pos="13:19"/>
          </dsgn>
        </callstmt>
      </elsestmt>
    </ifstmt>
    <delete pos="14:1">
      <dsgn pos="14:8">
        <node text="q" pos="14:9"/>
      </dsgn>
    </delete>
    <assignstmt pos="15:1">
      <dsgn pos="15:1">
        <node text="p" pos="15:2"/>
      </dsgn>
      <expr pos="15:5" pos1="15:15">
        <new pos="15:5">
          <dsgn pos="15:9">
            <node text="Date" pos="15:13"/>
          </dsgn>
        </new>
      </expr>
    </assignstmt>
    <assignstmt pos="16:1">
      <dsgn pos="16:1">
        <node text="r" pos="16:2"/>
      </dsgn>
      <expr pos="16:5" pos1="16:14">
        <set pos="16:6">
          <expr pos="16:6" pos1="16:7">
            <number text="1" pos="16:7"/>
          </expr>
          <expr pos="16:9" pos1="16:10">
            <number text="2" pos="16:10"/>
          </expr>
          <range text="." pos="16:12"/>
          <expr pos="16:12" pos1="16:13">
            <number text="3" pos="16:13"/>
          </expr>
        </set>
      </expr>
    </assignstmt>
    <assignstmt pos="17:1">
      <dsgn pos="17:1">
        <node text="t" pos="17:2"/>
      </dsgn>
      <expr pos="17:5" pos1="17:33">
        <dsgn pos="17:19">
          <node text="Get" pos="17:19"/>
          <expr pos="17:19">
            <string text="'Customer.Name'" pos="17:19"/>
          </expr>
        </dsgn>
        <op text="+" pos="17:22"/>
        <number text="$FF" pos="17:27"/>
        <op text="mod" pos="17:29"/>
        <dsgn pos="17:30">
          <node text="div" pos="17:33"/>
        </dsgn>
      </expr>
    </assignstmt>
  </compoundstmt>
  <types/>
</program>
