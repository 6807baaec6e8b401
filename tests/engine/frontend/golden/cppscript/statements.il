<?xml version="1.0"?>
<program>
  <compoundstmt pos="1:1">
    <ifstmt pos="2:3">
      <expr pos="2:7" pos1="2:8">
        <dsgn pos="2:7">
          <node text="a" pos="2:8"/>
        </dsgn>
      </expr>
      <thenstmt pos="2:10">
        <callstmt pos="2:10">
          <dsgn pos="2:10">
            <node text="b" pos="2:11"/>
          </dsgn>
        </callstmt>
      </thenstmt>
      <elsestmt pos="2:20">
        <compoundstmt pos="2:20">
          <assignstmt pos="2:22">
            <dsgn pos="2:22">
              <node text="c" pos="2:23"/>
            </dsgn>
            <expr pos="2:26" pos1="2:27">
              <number text="1" pos="2:27"/>
            </expr>
          </assignstmt>
        </compoundstmt>
      </elsestmt>
    </ifstmt>
    <casestmt pos="3:3">
      <expr pos="3:11" pos1="3:12">
        <dsgn pos="3:11">
          <node text="x" pos="3:12"/>
        </dsgn>
      </expr>
      <caseselector pos="3:16">
        <set pos="3:21">
          <expr pos="3:21" pos1="3:22">
            <number text="1" pos="3:22"/>
          </expr>
          <expr pos="3:24" pos1="3:25">
            <number text="3" pos="3:25"/>
          </expr>
          <range text="." pos="3:27"/>
          <expr pos="3:27" pos1="3:28">
            <number text="5" pos="3:28"/>
          </expr>
        </set>
        <assignstmt pos="3:30">
          <dsgn pos="3:30">
            <node text="y" pos="3:31"/>
          </dsgn>
          <expr pos="3:34" pos1="3:35">
            <number text="1" pos="3:35"/>
          </expr>
        </assignstmt>
      </caseselector>
      <caseselector pos="3:37">
        <set pos="3:42">
          <expr pos="3:42" pos1="3:43">
            <number text="2" pos="3:43"/>
          </expr>
        </set>
        <compoundstmt pos="3:45"/>
      </caseselector>
      <assignstmt pos="3:58">
        <dsgn pos="3:58">
          <node text="y" pos="3:59"/>
        </dsgn>
        <expr pos="3:62" pos1="3:63">
          <number text="0" pos="3:63"/>
        </expr>
      </assignstmt>
    </casestmt>
    <repeatstmt pos="4:3">
      <callstmt pos="4:6">
        <dsgn pos="4:6">
          <node text="x" pos="4:7"/>
        </dsgn>
        <modificator text="-" pos="4:9"/>
      </callstmt>
      <expr pos="4:18" pos1="4:23">
        <dsgn pos="4:18">
          <node text="x" pos="4:19"/>
        </dsgn>
        <op text="&#62;" pos="4:21"/>
        <number text="0" pos="4:23"/>
      </expr>
      <inverse text="" pos="4:23"/>
    </repeatstmt>
    <whilestmt pos="5:3">
      <expr pos="5:10" pos1="5:16">
        <dsgn pos="5:10">
          <node text="x" pos="5:11"/>
        </dsgn>
        <op text="&#60;" pos="5:13"/>
        <number text="10" pos="5:16"/>
      </expr>
      <assignstmt pos="5:18">
        <dsgn pos="5:18">
          <node text="x" pos="5:19"/>
        </dsgn>
        <modificator text="+" pos="5:21"/>
        <expr pos="5:23" pos1="5:24">
          <number text="2" pos="5:24"/>
        </expr>
      </assignstmt>
    </whilestmt>
    <cppforstmt pos="6:3">
      <compoundstmt pos="6:8">
        <var pos="6:8">
          <type text="int" pos="6:11"/>
          <ident text="k" pos="6:13"/>
          <init pos="6:14">
            <expr pos="6:16" pos1="6:17">
              <number text="0" pos="6:17"/>
            </expr>
          </init>
        </var>
      </compoundstmt>
      <expr pos="6:19" pos1="6:24">
        <dsgn pos="6:19">
          <node text="k" pos="6:20"/>
        </dsgn>
        <op text="&#60;" pos="6:22"/>
        <number text="3" pos="6:24"/>
      </expr>
      <compoundstmt pos="6:26">
        <callstmt pos="6:26">
          <dsgn pos="6:26">
            <node text="k" pos="6:27"/>
          </dsgn>
          <modificator text="+" pos="6:29"/>
        </callstmt>
      </compoundstmt>
      <empty pos="6:31"/>
    </cppforstmt>
    <cppforstmt pos="7:3">
      <compoundstmt pos="7:8">
        <empty pos="7:8"/>
      </compoundstmt>
      <expr pos="7:10" pos1="7:12">
        <dsgn pos="7:10">
          <node text="ok" pos="7:12"/>
        </dsgn>
      </expr>
      <compoundstmt pos="7:14">
        <empty pos="7:14"/>
      </compoundstmt>
      <compoundstmt pos="7:16">
        <break pos="7:18"/>
      </compoundstmt>
    </cppforstmt>
    <trystmt pos="8:3">
      <compoundstmt pos="8:7">
        <assignstmt pos="8:9">
          <dsgn pos="8:9">
            <node text="x" pos="8:10"/>
          </dsgn>
          <expr pos="8:13" pos1="8:14">
            <number text="1" pos="8:14"/>
          </expr>
        </assignstmt>
      </compoundstmt>
      <finallystmt pos="8:26">
        <compoundstmt pos="8:26">
          <assignstmt pos="8:28">
            <dsgn pos="8:28">
              <node text="y" pos="8:29"/>
            </dsgn>
            <expr pos="8:32" pos1="8:33">
              <number text="2" pos="8:33"/>
            </expr>
          </assignstmt>
        </compoundstmt>
      </finallystmt>
    </trystmt>
    <trystmt pos="9:3">
      <compoundstmt pos="9:7">
        <assignstmt pos="9:9">
          <dsgn pos="9:9">
            <node text="x" pos="9:10"/>
          </dsgn>
          <expr pos="9:13" pos1="9:14">
            <number text="1" pos="9:14"/>
          </expr>
        </assignstmt>
      </compoundstmt>
      <exceptstmt pos="9:25">
        <compoundstmt pos="9:25">
          <assignstmt pos="9:27">
            <dsgn pos="9:27">
              <node text="y" pos="9:28"/>
            </dsgn>
            <expr pos="9:31" pos1="9:32">
              <number text="2" pos="9:32"/>
            </expr>
          </assignstmt>
        </compoundstmt>
      </exceptstmt>
    </trystmt>
    <delete pos="10:3">
      <dsgn pos="10:10">
        <node text="p" pos="10:11"/>
      </dsgn>
    </delete>
    <return pos="11:3">
      <expr pos="11:10" pos1="11:11">
        <dsgn pos="11:10">
          <node text="x" pos="11:11"/>
        </dsgn>
      </expr>
    </return>
    <return pos="12:3"/>
    <continue pos="13:3"/>
    <exit pos="14:3"/>
    <assignstmt pos="15:3">
      <dsgn pos="15:3">
        <node text="a" pos="15:4"/>
      </dsgn>
      <modificator text="-" pos="15:6"/>
      <expr pos="15:8" pos1="15:9">
        <number text="1" pos="15:9"/>
      </expr>
    </assignstmt>
    <assignstmt pos="15:11">
      <dsgn pos="15:11">
        <node text="a" pos="15:12"/>
      </dsgn>
      <modificator text="*" pos="15:14"/>
      <expr pos="15:16" pos1="15:17">
        <number text="2" pos="15:17"/>
      </expr>
    </assignstmt>
    <assignstmt pos="15:19">
      <dsgn pos="15:19">
        <node text="a" pos="15:20"/>
      </dsgn>
      <modificator text="/" pos="15:22"/>
      <expr pos="15:24" pos1="15:25">
        <number text="3" pos="15:25"/>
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
