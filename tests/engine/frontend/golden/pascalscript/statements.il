<?xml version="1.0"?>
<program>
  <compoundstmt pos="1:1">
    <with pos="2:3">
      <dsgn pos="2:8">
        <node text="a" pos="2:9"/>
        <node text="b" pos="2:11"/>
      </dsgn>
      <dsgn pos="2:13">
        <node text="c" pos="2:14"/>
      </dsgn>
      <assignstmt pos="2:18">
        <dsgn pos="2:18">
          <node text="x" pos="2:19"/>
        </dsgn>
        <expr pos="2:23" pos1="2:24">
          <number text="1" pos="2:24"/>
        </expr>
      </assignstmt>
    </with>
    <forstmt pos="3:3">
      <ident text="i" pos="3:8"/>
      <expr pos="3:12" pos1="3:14">
        <number text="10" pos="3:14"/>
      </expr>
      <downto text="downto" pos="3:21"/>
      <expr pos="3:22" pos1="3:23">
        <number text="1" pos="3:23"/>
      </expr>
      <compoundstmt pos="3:27"/>
    </forstmt>
    <forstmt pos="4:3">
      <ident text="i" pos="4:8"/>
      <expr pos="4:12" pos1="4:13">
        <number text="1" pos="4:13"/>
      </expr>
      <expr pos="4:17" pos1="4:18">
        <number text="3" pos="4:18"/>
      </expr>
      <assignstmt pos="4:22">
        <dsgn pos="4:22">
          <node text="s" pos="4:23"/>
        </dsgn>
        <expr pos="4:27" pos1="4:32">
          <dsgn pos="4:27">
            <node text="s" pos="4:28"/>
          </dsgn>
          <op text="+" pos="4:30"/>
          <dsgn pos="4:31">
            <node text="i" pos="4:32"/>
          </dsgn>
        </expr>
      </assignstmt>
    </forstmt>
    <whilestmt pos="5:3">
      <expr pos="5:9" pos1="5:14">
        <dsgn pos="5:9">
          <node text="i" pos="5:10"/>
        </dsgn>
        <op text="&#60;" pos="5:12"/>
        <number text="5" pos="5:14"/>
      </expr>
      <assignstmt pos="5:18">
        <dsgn pos="5:18">
          <node text="i" pos="5:19"/>
        </dsgn>
        <expr pos="5:23" pos1="5:28">
          <dsgn pos="5:23">
            <node text="i" pos="5:24"/>
          </dsgn>
          <op text="+" pos="5:26"/>
          <number text="1" pos="5:28"/>
        </expr>
      </assignstmt>
    </whilestmt>
    <repeatstmt pos="6:3">
      <assignstmt pos="6:10">
        <dsgn pos="6:10">
          <node text="i" pos="6:11"/>
        </dsgn>
        <expr pos="6:15" pos1="6:20">
          <dsgn pos="6:15">
            <node text="i" pos="6:16"/>
          </dsgn>
          <op text="-" pos="6:18"/>
          <number text="1" pos="6:20"/>
        </expr>
      </assignstmt>
      <expr pos="6:28" pos1="6:33">
        <dsgn pos="6:28">
          <node text="i" pos="6:29"/>
        </dsgn>
        <op text="=" pos="6:31"/>
        <number text="0" pos="6:33"/>
      </expr>
    </repeatstmt>
    <trystmt pos="7:3">
      <assignstmt pos="7:7">
        <dsgn pos="7:7">
          <node text="x" pos="7:8"/>
        </dsgn>
        <expr pos="7:12" pos1="7:13">
          <number text="1" pos="7:13"/>
        </expr>
      </assignstmt>
      <finallystmt pos="7:22">
        <assignstmt pos="7:22">
          <dsgn pos="7:22">
            <node text="y" pos="7:23"/>
          </dsgn>
          <expr pos="7:27" pos1="7:28">
            <number text="2" pos="7:28"/>
          </expr>
        </assignstmt>
      </finallystmt>
    </trystmt>
    <trystmt pos="8:3">
      <assignstmt pos="8:7">
        <dsgn pos="8:7">
          <node text="x" pos="8:8"/>
        </dsgn>
        <expr pos="8:12" pos1="8:13">
          <number text="1" pos="8:13"/>
        </expr>
      </assignstmt>
      <exceptstmt pos="8:21">
        <assignstmt pos="8:21">
          <dsgn pos="8:21">
            <node text="y" pos="8:22"/>
          </dsgn>
          <expr pos="8:26" pos1="8:27">
            <number text="2" pos="8:27"/>
          </expr>
        </assignstmt>
      </exceptstmt>
    </trystmt>
    <ifstmt pos="9:3">
      <expr pos="9:6" pos1="9:7">
        <dsgn pos="9:6">
          <node text="a" pos="9:7"/>
        </dsgn>
      </expr>
      <thenstmt pos="9:13">
        <callstmt pos="9:13">
          <dsgn pos="9:13">
            <node text="b" pos="9:14"/>
          </dsgn>
        </callstmt>
      </thenstmt>
      <elsestmt pos="9:20">
        <callstmt pos="9:20">
          <dsgn pos="9:20">
            <node text="c" pos="9:21"/>
          </dsgn>
        </callstmt>
      </elsestmt>
    </ifstmt>
    <casestmt pos="10:3">
      <expr pos="10:8" pos1="10:9">
        <dsgn pos="10:8">
          <node text="i" pos="10:9"/>
        </dsgn>
      </expr>
      <caseselector pos="10:13">
        <set pos="10:13">
          <expr pos="10:13" pos1="10:14">
            <number text="1" pos="10:14"/>
          </expr>
          <expr pos="10:16" pos1="10:17">
            <number text="3" pos="10:17"/>
          </expr>
          <range text="." pos="10:18"/>
          <expr pos="10:19" pos1="10:20">
            <number text="5" pos="10:20"/>
          </expr>
        </set>
      </caseselector>
    </casestmt>
    <whilestmt pos="11:3">
      <expr pos="11:9" pos1="11:13">
        <dsgn pos="11:9">
          <node text="True" pos="11:13"/>
        </dsgn>
      </expr>
      <compoundstmt pos="11:17">
        <break pos="11:23"/>
        <continue pos="11:30"/>
      </compoundstmt>
    </whilestmt>
    <exit pos="12:3"/>
  </compoundstmt>
  <types/>
</program>
