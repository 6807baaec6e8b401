<?xml version="1.0"?>
<program>
  <compoundstmt pos="1:1">
    <assignstmt pos="2:3">
      <dsgn pos="2:3">
        <node text="x" pos="2:4"/>
      </dsgn>
      <expr pos="2:8" pos1="2:56">
        <op text="unminus" pos="2:9"/>
        <dsgn pos="2:9">
          <node text="a" pos="2:10"/>
        </dsgn>
        <op text="+" pos="2:12"/>
        <dsgn pos="2:13">
          <node text="b" pos="2:14"/>
        </dsgn>
        <op text="*" pos="2:16"/>
        <dsgn pos="2:17">
          <node text="c" pos="2:18"/>
        </dsgn>
        <op text="div" pos="2:22"/>
        <dsgn pos="2:23">
          <node text="d" pos="2:24"/>
        </dsgn>
        <op text="mod" pos="2:28"/>
        <dsgn pos="2:29">
          <node text="e" pos="2:30"/>
        </dsgn>
        <op text="and" pos="2:34"/>
        <dsgn pos="2:35">
          <node text="f" pos="2:36"/>
        </dsgn>
        <op text="shl" pos="2:40"/>
        <number text="1" pos="2:42"/>
        <op text="shr" pos="2:46"/>
        <number text="2" pos="2:48"/>
        <op text="-" pos="2:50"/>
        <dsgn pos="2:51">
          <node text="g" pos="2:52"/>
        </dsgn>
        <op text="/" pos="2:54"/>
        <dsgn pos="2:55">
          <node text="h" pos="2:56"/>
        </dsgn>
      </expr>
    </assignstmt>
    <assignstmt pos="3:3">
      <dsgn pos="3:3">
        <node text="y" pos="3:4"/>
      </dsgn>
      <expr pos="3:8" pos1="3:26">
        <op text="(" pos="3:9"/>
        <expr pos="3:9" pos1="3:15">
          <dsgn pos="3:9">
            <node text="a" pos="3:10"/>
          </dsgn>
          <op text="or" pos="3:13"/>
          <dsgn pos="3:14">
            <node text="b" pos="3:15"/>
          </dsgn>
        </expr>
        <op text=")" pos="3:16"/>
        <op text="xor" pos="3:20"/>
        <op text="not" pos="3:24"/>
        <dsgn pos="3:25">
          <node text="c" pos="3:26"/>
        </dsgn>
      </expr>
    </assignstmt>
    <assignstmt pos="4:3">
      <dsgn pos="4:3">
        <node text="z" pos="4:4"/>
      </dsgn>
      <expr pos="4:8" pos1="4:27">
        <op text="(" pos="4:9"/>
        <expr pos="4:9" pos1="4:15">
          <dsgn pos="4:9">
            <node text="a" pos="4:10"/>
          </dsgn>
          <op text="&#60;&#62;" pos="4:13"/>
          <dsgn pos="4:14">
            <node text="b" pos="4:15"/>
          </dsgn>
        </expr>
        <op text=")" pos="4:16"/>
        <op text="=" pos="4:18"/>
        <op text="(" pos="4:20"/>
        <expr pos="4:20" pos1="4:26">
          <dsgn pos="4:20">
            <node text="c" pos="4:21"/>
          </dsgn>
          <op text="&#60;=" pos="4:24"/>
          <dsgn pos="4:25">
            <node text="d" pos="4:26"/>
          </dsgn>
        </expr>
        <op text=")" pos="4:27"/>
      </expr>
    </assignstmt>
    <assignstmt pos="5:3">
      <dsgn pos="5:3">
        <node text="w" pos="5:4"/>
      </dsgn>
      <expr pos="5:8" pos1="5:56">
        <op text="(" pos="5:9"/>
        <expr pos="5:9" pos1="5:15">
          <dsgn pos="5:9">
            <node text="a" pos="5:10"/>
          </dsgn>
          <op text="&#62;=" pos="5:13"/>
          <dsgn pos="5:14">
            <node text="b" pos="5:15"/>
          </dsgn>
        </expr>
        <op text=")" pos="5:16"/>
        <op text="or" pos="5:19"/>
        <op text="(" pos="5:21"/>
        <expr pos="5:21" pos1="5:26">
          <dsgn pos="5:21">
            <node text="a" pos="5:22"/>
          </dsgn>
          <op text="&#62;" pos="5:24"/>
          <dsgn pos="5:25">
            <node text="b" pos="5:26"/>
          </dsgn>
        </expr>
        <op text=")" pos="5:27"/>
        <op text="or" pos="5:30"/>
        <op text="(" pos="5:32"/>
        <expr pos="5:32" pos1="5:37">
          <dsgn pos="5:32">
            <node text="a" pos="5:33"/>
          </dsgn>
          <op text="&#60;" pos="5:35"/>
          <dsgn pos="5:36">
            <node text="b" pos="5:37"/>
          </dsgn>
        </expr>
        <op text=")" pos="5:38"/>
        <op text="or" pos="5:41"/>
        <op text="(" pos="5:43"/>
        <expr pos="5:43" pos1="5:55">
          <dsgn pos="5:43">
            <node text="o" pos="5:44"/>
          </dsgn>
          <op text="is" pos="5:47"/>
          <dsgn pos="5:48">
            <node text="TObject" pos="5:55"/>
          </dsgn>
        </expr>
        <op text=")" pos="5:56"/>
      </expr>
    </assignstmt>
    <assignstmt pos="6:3">
      <dsgn pos="6:3">
        <node text="v" pos="6:4"/>
      </dsgn>
      <expr pos="6:8" pos1="6:22">
        <set pos="6:9">
          <expr pos="6:9" pos1="6:10">
            <number text="1" pos="6:10"/>
          </expr>
          <expr pos="6:12" pos1="6:13">
            <number text="2" pos="6:13"/>
          </expr>
          <range text="." pos="6:14"/>
          <expr pos="6:15" pos1="6:16">
            <number text="3" pos="6:16"/>
          </expr>
        </set>
        <op text="+" pos="6:19"/>
        <dsgn pos="6:20">
          <addr text="@" pos="6:21"/>
          <node text="p" pos="6:22"/>
        </dsgn>
      </expr>
    </assignstmt>
    <assignstmt pos="7:3">
      <dsgn pos="7:3">
        <node text="u" pos="7:4"/>
      </dsgn>
      <expr pos="7:8" pos1="7:39">
        <dsgn pos="7:8">
          <node text="f" pos="7:9"/>
          <expr pos="7:10" pos1="7:11">
            <number text="1" pos="7:11"/>
          </expr>
          <expr pos="7:13" pos1="7:18">
            <string text="'two'" pos="7:18"/>
          </expr>
          <expr pos="7:20" pos1="7:23">
            <dsgn pos="7:20">
              <node text="g" pos="7:21"/>
            </dsgn>
          </expr>
          <node text="[" pos="7:25"/>
          <expr pos="7:25" pos1="7:26">
            <number text="3" pos="7:26"/>
          </expr>
          <expr pos="7:28" pos1="7:29">
            <number text="4" pos="7:29"/>
          </expr>
          <node text="Items" pos="7:36"/>
          <node text="[" pos="7:37"/>
          <expr pos="7:37" pos1="7:38">
            <number text="0" pos="7:38"/>
          </expr>
        </dsgn>
      </expr>
    </assignstmt>
    <assignstmt pos="8:3">
      <dsgn pos="8:3">
        <node text="t" pos="8:4"/>
      </dsgn>
      <expr pos="8:8" pos1="8:9">
        <number text="0" pos="8:9"/>
      </expr>
    </assignstmt>
    <assignstmt pos="9:3">
      <dsgn pos="9:3">
        <node text="s" pos="9:4"/>
      </dsgn>
      <expr pos="9:8" pos1="9:20">
        <number text="1.5e3" pos="9:13"/>
        <op text="+" pos="9:15"/>
        <number text="2.25" pos="9:20"/>
      </expr>
    </assignstmt>
  </compoundstmt>
  <types/>
</program>
