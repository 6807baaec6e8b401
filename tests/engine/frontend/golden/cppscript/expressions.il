<?xml version="1.0"?>
<program>
  <compoundstmt pos="1:1">
    <assignstmt pos="2:3">
      <dsgn pos="2:3">
        <node text="x" pos="2:4"/>
      </dsgn>
      <expr pos="2:7" pos1="2:51">
        <op text="unminus" pos="2:8"/>
        <dsgn pos="2:8">
          <node text="a" pos="2:9"/>
        </dsgn>
        <op text="+" pos="2:11"/>
        <dsgn pos="2:12">
          <node text="b" pos="2:13"/>
        </dsgn>
        <op text="*" pos="2:15"/>
        <dsgn pos="2:16">
          <node text="c" pos="2:17"/>
        </dsgn>
        <op text="mod" pos="2:19"/>
        <dsgn pos="2:20">
          <node text="d" pos="2:21"/>
        </dsgn>
        <op text="and" pos="2:24"/>
        <dsgn pos="2:25">
          <node text="e" pos="2:26"/>
        </dsgn>
        <op text="shl" pos="2:29"/>
        <number text="1" pos="2:31"/>
        <op text="shr" pos="2:34"/>
        <number text="2" pos="2:36"/>
        <op text="or" pos="2:39"/>
        <dsgn pos="2:40">
          <node text="f" pos="2:41"/>
        </dsgn>
        <op text="xor" pos="2:43"/>
        <dsgn pos="2:44">
          <node text="g" pos="2:45"/>
        </dsgn>
        <op text="div" pos="2:49"/>
        <dsgn pos="2:50">
          <node text="h" pos="2:51"/>
        </dsgn>
      </expr>
    </assignstmt>
    <assignstmt pos="3:3">
      <dsgn pos="3:3">
        <node text="y" pos="3:4"/>
      </dsgn>
      <expr pos="3:7" pos1="3:28">
        <op text="not" pos="3:8"/>
        <op text="(" pos="3:9"/>
        <expr pos="3:9" pos1="3:15">
          <dsgn pos="3:9">
            <node text="a" pos="3:10"/>
          </dsgn>
          <op text="&#60;&#62;" pos="3:13"/>
          <dsgn pos="3:14">
            <node text="b" pos="3:15"/>
          </dsgn>
        </expr>
        <op text=")" pos="3:16"/>
        <op text="=" pos="3:19"/>
        <op text="(" pos="3:21"/>
        <expr pos="3:21" pos1="3:27">
          <dsgn pos="3:21">
            <node text="c" pos="3:22"/>
          </dsgn>
          <op text="&#60;=" pos="3:25"/>
          <dsgn pos="3:26">
            <node text="d" pos="3:27"/>
          </dsgn>
        </expr>
        <op text=")" pos="3:28"/>
      </expr>
    </assignstmt>
    <assignstmt pos="4:3">
      <dsgn pos="4:3">
        <node text="z" pos="4:4"/>
      </dsgn>
      <expr pos="4:7" pos1="4:75">
        <op text="(" pos="4:8"/>
        <expr pos="4:8" pos1="4:14">
          <dsgn pos="4:8">
            <node text="a" pos="4:9"/>
          </dsgn>
          <op text="&#62;=" pos="4:12"/>
          <dsgn pos="4:13">
            <node text="b" pos="4:14"/>
          </dsgn>
        </expr>
        <op text=")" pos="4:15"/>
        <op text="or" pos="4:18"/>
        <op text="(" pos="4:20"/>
        <expr pos="4:20" pos1="4:25">
          <dsgn pos="4:20">
            <node text="a" pos="4:21"/>
          </dsgn>
          <op text="&#62;" pos="4:23"/>
          <dsgn pos="4:24">
            <node text="b" pos="4:25"/>
          </dsgn>
        </expr>
        <op text=")" pos="4:26"/>
        <op text="or" pos="4:29"/>
        <op text="(" pos="4:31"/>
        <expr pos="4:31" pos1="4:36">
          <dsgn pos="4:31">
            <node text="a" pos="4:32"/>
          </dsgn>
          <op text="&#60;" pos="4:34"/>
          <dsgn pos="4:35">
            <node text="b" pos="4:36"/>
          </dsgn>
        </expr>
        <op text=")" pos="4:37"/>
        <op text="or" pos="4:40"/>
        <op text="(" pos="4:42"/>
        <expr pos="4:42" pos1="4:54">
          <dsgn pos="4:42">
            <node text="o" pos="4:43"/>
          </dsgn>
          <op text="is" pos="4:46"/>
          <dsgn pos="4:47">
            <node text="TObject" pos="4:54"/>
          </dsgn>
        </expr>
        <op text=")" pos="4:55"/>
        <op text="or" pos="4:58"/>
        <op text="(" pos="4:60"/>
        <expr pos="4:60" pos1="4:74">
          <dsgn pos="4:60">
            <node text="i" pos="4:61"/>
          </dsgn>
          <op text="in" pos="4:64"/>
          <set pos="4:66">
            <expr pos="4:66" pos1="4:67">
              <number text="1" pos="4:67"/>
            </expr>
            <expr pos="4:69" pos1="4:70">
              <number text="2" pos="4:70"/>
            </expr>
            <range text="." pos="4:72"/>
            <expr pos="4:72" pos1="4:73">
              <number text="3" pos="4:73"/>
            </expr>
          </set>
        </expr>
        <op text=")" pos="4:75"/>
      </expr>
    </assignstmt>
    <assignstmt pos="5:3">
      <dsgn pos="5:3">
        <node text="p" pos="5:4"/>
      </dsgn>
      <expr pos="5:7" pos1="5:19">
        <new pos="5:7">
          <dsgn pos="5:11">
            <node text="TList" pos="5:16"/>
            <expr pos="5:17" pos1="5:18">
              <number text="1" pos="5:18"/>
            </expr>
          </dsgn>
        </new>
      </expr>
    </assignstmt>
    <assignstmt pos="6:3">
      <dsgn pos="6:3">
        <node text="q" pos="6:4"/>
      </dsgn>
      <expr pos="6:7" pos1="6:9">
        <dsgn pos="6:7">
          <addr text="&" pos="6:8"/>
          <node text="r" pos="6:9"/>
        </dsgn>
      </expr>
    </assignstmt>
    <assignstmt pos="7:3">
      <dsgn pos="7:3">
        <node text="u" pos="7:4"/>
      </dsgn>
      <expr pos="7:7" pos1="7:38">
        <dsgn pos="7:7">
          <node text="f" pos="7:8"/>
          <expr pos="7:9" pos1="7:10">
            <number text="1" pos="7:10"/>
          </expr>
          <expr pos="7:12" pos1="7:17">
            <string text="'two'" pos="7:17"/>
          </expr>
          <expr pos="7:19" pos1="7:22">
            <dsgn pos="7:19">
              <node text="g" pos="7:20"/>
            </dsgn>
          </expr>
          <node text="[" pos="7:24"/>
          <expr pos="7:24" pos1="7:25">
            <number text="3" pos="7:25"/>
          </expr>
          <expr pos="7:27" pos1="7:28">
            <number text="4" pos="7:28"/>
          </expr>
          <expr pos="7:30" pos1="7:31">
            <number text="5" pos="7:31"/>
          </expr>
          <node text="Items" pos="7:38"/>
        </dsgn>
      </expr>
    </assignstmt>
    <assignstmt pos="8:3">
      <dsgn pos="8:3">
        <node text="v" pos="8:4"/>
      </dsgn>
      <expr pos="8:7" pos1="8:17">
        <number text="$1F" pos="8:11"/>
        <op text="+" pos="8:13"/>
        <number text="1.5" pos="8:17"/>
      </expr>
    </assignstmt>
    <assignstmt pos="9:3">
      <dsgn pos="9:3">
        <node text="w" pos="9:4"/>
      </dsgn>
      <expr pos="9:7" pos1="9:22">
        <dsgn pos="9:21">
          <node text="Get" pos="9:21"/>
          <expr pos="9:21">
            <string text="'Customer.Name'" pos="9:21"/>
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
