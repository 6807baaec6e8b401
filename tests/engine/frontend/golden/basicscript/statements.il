<?xml version="1.0"?>
<program>
  <compoundstmt pos="1:1">
    <var pos="1:5">
      <ident text="a" pos="1:6"/>
      <array pos="1:6">
        <dim pos="1:7">
          <expr pos="1:7" pos1="1:9">
            <number text="10" pos="1:9"/>
          </expr>
        </dim>
      </array>
    </var>
    <var pos="1:12">
      <ident text="b" pos="1:13"/>
      <array pos="1:13">
        <dim pos="1:14">
          <expr pos="1:14" pos1="1:15">
            <number text="2" pos="1:15"/>
          </expr>
        </dim>
        <dim pos="1:17">
          <expr pos="1:17" pos1="1:18">
            <number text="3" pos="1:18"/>
          </expr>
        </dim>
      </array>
      <type text="Integer" pos="1:30"/>
    </var>
    <var pos="1:32">
      <ident text="c" pos="1:33"/>
      <init pos="1:34">
        <expr pos="1:36" pos1="1:37">
          <number text="1" pos="1:37"/>
        </expr>
      </init>
    </var>
    <procedure pos="2:1">
      <name text="Swap" pos="2:9"/>
      <parameters pos="2:9">
        <varparams pos="2:10"/>
        <var pos="2:16">
          <ident text="p" pos="2:17"/>
        </var>
        <var pos="2:25">
          <ident text="q" pos="2:26"/>
          <type text="Integer" pos="2:37"/>
        </var>
      </parameters>
      <compoundstmt pos="3:3">
        <var pos="3:7">
          <ident text="t" pos="3:8"/>
        </var>
        <assignstmt pos="4:3">
          <dsgn pos="4:3">
            <node text="t" pos="4:4"/>
          </dsgn>
          <expr pos="4:7" pos1="4:8">
            <dsgn pos="4:7">
              <node text="p" pos="4:8"/>
            </dsgn>
          </expr>
        </assignstmt>
        <assignstmt pos="4:11">
          <dsgn pos="4:11">
            <node text="p" pos="4:12"/>
          </dsgn>
          <expr pos="4:15" pos1="4:16">
            <dsgn pos="4:15">
              <node text="q" pos="4:16"/>
            </dsgn>
          </expr>
        </assignstmt>
        <assignstmt pos="4:19">
          <dsgn pos="4:19">
            <node text="q" pos="4:20"/>
          </dsgn>
          <expr pos="4:23" pos1="4:24">
            <dsgn pos="4:23">
              <node text="t" pos="4:24"/>
            </dsgn>
          </expr>
        </assignstmt>
      </compoundstmt>
      <exit pos="5:5"/>
    </procedure>
    <function pos="6:1">
      <name text="Twice" pos="6:15"/>
      <parameters pos="6:15">
        <var pos="6:16">
          <ident text="v" pos="6:17"/>
        </var>
      </parameters>
      <type text="Integer" pos="6:29"/>
      <compoundstmt pos="7:3">
        <return pos="7:3">
          <expr pos="7:10" pos1="7:15">
            <dsgn pos="7:10">
              <node text="v" pos="7:11"/>
            </dsgn>
            <op text="*" pos="7:13"/>
            <number text="2" pos="7:15"/>
          </expr>
        </return>
      </compoundstmt>
      <exit pos="8:5"/>
    </function>
    <casestmt pos="9:1">
      <expr pos="9:13" pos1="9:14">
        <dsgn pos="9:13">
          <node text="c" pos="9:14"/>
        </dsgn>
      </expr>
      <caseselector pos="10:1">
        <set pos="10:6">
          <expr pos="10:6" pos1="10:7">
            <number text="1" pos="10:7"/>
          </expr>
          <expr pos="10:9" pos1="10:10">
            <number text="3" pos="10:10"/>
          </expr>
          <range text="." pos="10:12"/>
          <expr pos="10:12" pos1="10:13">
            <number text="5" pos="10:13"/>
          </expr>
        </set>
        <compoundstmt pos="10:15">
          <assignstmt pos="10:15">
            <dsgn pos="10:15">
              <node text="y" pos="10:16"/>
            </dsgn>
            <expr pos="10:19" pos1="10:20">
              <number text="1" pos="10:20"/>
            </expr>
          </assignstmt>
        </compoundstmt>
      </caseselector>
      <compoundstmt pos="11:12">
        <assignstmt pos="11:12">
          <dsgn pos="11:12">
            <node text="y" pos="11:13"/>
          </dsgn>
          <expr pos="11:16" pos1="11:17">
            <number text="0" pos="11:17"/>
          </expr>
        </assignstmt>
      </compoundstmt>
    </casestmt>
    <whilestmt pos="13:1">
      <expr pos="13:7" pos1="13:12">
        <dsgn pos="13:7">
          <node text="c" pos="13:8"/>
        </dsgn>
        <op text="&#60;" pos="13:10"/>
        <number text="5" pos="13:12"/>
      </expr>
      <compoundstmt pos="13:12">
        <assignstmt pos="14:3">
          <dsgn pos="14:3">
            <node text="c" pos="14:4"/>
          </dsgn>
          <modificator text="+" pos="14:6"/>
          <expr pos="14:8" pos1="14:9">
            <number text="1" pos="14:9"/>
          </expr>
        </assignstmt>
      </compoundstmt>
    </whilestmt>
    <repeatstmt pos="16:1">
      <compoundstmt pos="16:3">
        <callstmt pos="17:3">
          <dsgn pos="17:3">
            <node text="c" pos="17:4"/>
          </dsgn>
          <modificator text="-" pos="17:6"/>
        </callstmt>
      </compoundstmt>
      <expr pos="18:12" pos1="18:17">
        <dsgn pos="18:12">
          <node text="c" pos="18:13"/>
        </dsgn>
        <op text="=" pos="18:15"/>
        <number text="0" pos="18:17"/>
      </expr>
    </repeatstmt>
    <repeatstmt pos="19:1">
      <compoundstmt pos="19:3"/>
      <expr pos="20:12" pos1="20:13">
        <dsgn pos="20:12">
          <node text="c" pos="20:13"/>
        </dsgn>
      </expr>
      <inverse text="" pos="20:13"/>
    </repeatstmt>
    <trystmt pos="21:1">
      <compoundstmt pos="21:4">
        <assignstmt pos="22:3">
          <dsgn pos="22:3">
            <node text="x" pos="22:4"/>
          </dsgn>
          <expr pos="22:7" pos1="22:8">
            <number text="1" pos="22:8"/>
          </expr>
        </assignstmt>
      </compoundstmt>
      <exceptstmt pos="23:6">
        <compoundstmt pos="23:6">
          <assignstmt pos="24:3">
            <dsgn pos="24:3">
              <node text="x" pos="24:4"/>
            </dsgn>
            <expr pos="24:7" pos1="24:8">
              <number text="2" pos="24:8"/>
            </expr>
          </assignstmt>
        </compoundstmt>
      </exceptstmt>
    </trystmt>
    <trystmt pos="26:1">
      <compoundstmt pos="26:4">
        <assignstmt pos="27:3">
          <dsgn pos="27:3">
            <node text="x" pos="27:4"/>
          </dsgn>
          <expr pos="27:7" pos1="27:8">
            <number text="1" pos="27:8"/>
          </expr>
        </assignstmt>
      </compoundstmt>
      <finallystmt pos="28:8">
        <compoundstmt pos="28:8"/>
      </finallystmt>
    </trystmt>
    <with pos="30:1">
      <dsgn pos="30:6">
        <node text="a" pos="30:7"/>
        <node text="b" pos="30:9"/>
      </dsgn>
      <compoundstmt pos="31:3">
        <assignstmt pos="31:3">
          <dsgn pos="31:3">
            <node text="c" pos="31:4"/>
          </dsgn>
          <expr pos="31:7" pos1="31:8">
            <dsgn pos="31:7">
              <node text="d" pos="31:8"/>
            </dsgn>
          </expr>
        </assignstmt>
      </compoundstmt>
    </with>
    <ifstmt pos="33:1">
      <expr pos="33:4" pos1="33:5">
        <dsgn pos="33:4">
          <node text="x" pos="33:5"/>
        </dsgn>
      </expr>
      <thenstmt pos="33:11">
        <assignstmt pos="33:11">
          <dsgn pos="33:11">
            <node text="y" pos="33:12"/>
          </dsgn>
          <expr pos="33:15" pos1="33:16">
            <number text="1" pos="33:16"/>
          </expr>
        </assignstmt>
      </thenstmt>
    </ifstmt>
    <break pos="34:1"/>
    <continue pos="34:9"/>
    <exit pos="34:20"/>
    <delete pos="35:1">
      <dsgn pos="35:8">
        <node text="o" pos="35:9"/>
      </dsgn>
    </delete>
    <assignstmt pos="36:1">
      <dsgn pos="36:1">
        <node text="o" pos="36:2"/>
      </dsgn>
      <expr pos="36:5" pos1="36:19">
        <new pos="36:5">
          <dsgn pos="36:9">
            <node text="Collection" pos="36:19"/>
          </dsgn>
        </new>
      </expr>
    </assignstmt>
    <assignstmt pos="37:1">
      <dsgn pos="37:1">
        <node text="f" pos="37:2"/>
      </dsgn>
      <expr pos="37:5" pos1="37:20">
        <dsgn pos="37:5">
          <addr text="AddressOf" pos="37:14"/>
          <node text="Twice" pos="37:20"/>
        </dsgn>
      </expr>
    </assignstmt>
    <assignstmt pos="38:1">
      <dsgn pos="38:1">
        <node text="z" pos="38:2"/>
      </dsgn>
      <expr pos="38:5" pos1="38:56">
        <op text="unminus" pos="38:6"/>
        <dsgn pos="38:6">
          <node text="a" pos="38:7"/>
        </dsgn>
        <op text="+" pos="38:9"/>
        <dsgn pos="38:10">
          <node text="b" pos="38:11"/>
        </dsgn>
        <op text="*" pos="38:13"/>
        <dsgn pos="38:14">
          <node text="c" pos="38:15"/>
        </dsgn>
        <op text="div" pos="38:17"/>
        <dsgn pos="38:18">
          <node text="d" pos="38:19"/>
        </dsgn>
        <op text="mod" pos="38:23"/>
        <dsgn pos="38:24">
          <node text="e" pos="38:25"/>
        </dsgn>
        <op text="and" pos="38:29"/>
        <dsgn pos="38:30">
          <node text="f" pos="38:31"/>
        </dsgn>
        <op text="or" pos="38:34"/>
        <dsgn pos="38:35">
          <node text="g" pos="38:36"/>
        </dsgn>
        <op text="xor" pos="38:40"/>
        <dsgn pos="38:41">
          <node text="h" pos="38:42"/>
        </dsgn>
        <op text="strcat" pos="38:44"/>
        <string text="'s'" pos="38:48"/>
        <op text="/" pos="38:50"/>
        <op text="not" pos="38:54"/>
        <dsgn pos="38:55">
          <node text="k" pos="38:56"/>
        </dsgn>
      </expr>
    </assignstmt>
    <assignstmt pos="39:1">
      <dsgn pos="39:1">
        <node text="w" pos="39:2"/>
      </dsgn>
      <expr pos="39:5" pos1="39:87">
        <op text="(" pos="39:6"/>
        <expr pos="39:6" pos1="39:12">
          <dsgn pos="39:6">
            <node text="a" pos="39:7"/>
          </dsgn>
          <op text="&#60;&#62;" pos="39:10"/>
          <dsgn pos="39:11">
            <node text="b" pos="39:12"/>
          </dsgn>
        </expr>
        <op text=")" pos="39:13"/>
        <op text="=" pos="39:15"/>
        <op text="(" pos="39:17"/>
        <expr pos="39:17" pos1="39:23">
          <dsgn pos="39:17">
            <node text="c" pos="39:18"/>
          </dsgn>
          <op text="&#60;=" pos="39:21"/>
          <dsgn pos="39:22">
            <node text="d" pos="39:23"/>
          </dsgn>
        </expr>
        <op text=")" pos="39:24"/>
        <op text="or" pos="39:27"/>
        <op text="(" pos="39:29"/>
        <expr pos="39:29" pos1="39:35">
          <dsgn pos="39:29">
            <node text="a" pos="39:30"/>
          </dsgn>
          <op text="&#62;=" pos="39:33"/>
          <dsgn pos="39:34">
            <node text="b" pos="39:35"/>
          </dsgn>
        </expr>
        <op text=")" pos="39:36"/>
        <op text="or" pos="39:39"/>
        <op text="(" pos="39:41"/>
        <expr pos="39:41" pos1="39:46">
          <dsgn pos="39:41">
            <node text="a" pos="39:42"/>
          </dsgn>
          <op text="&#62;" pos="39:44"/>
          <dsgn pos="39:45">
            <node text="b" pos="39:46"/>
          </dsgn>
        </expr>
        <op text=")" pos="39:47"/>
        <op text="or" pos="39:50"/>
        <op text="(" pos="39:52"/>
        <expr pos="39:52" pos1="39:57">
          <dsgn pos="39:52">
            <node text="a" pos="39:53"/>
          </dsgn>
          <op text="&#60;" pos="39:55"/>
          <dsgn pos="39:56">
            <node text="b" pos="39:57"/>
          </dsgn>
        </expr>
        <op text=")" pos="39:58"/>
        <op text="or" pos="39:61"/>
        <op text="(" pos="39:63"/>
        <expr pos="39:63" pos1="39:69">
          <dsgn pos="39:63">
            <node text="o" pos="39:64"/>
          </dsgn>
          <op text="is" pos="39:67"/>
          <dsgn pos="39:68">
            <node text="T" pos="39:69"/>
          </dsgn>
        </expr>
        <op text=")" pos="39:70"/>
        <op text="or" pos="39:73"/>
        <op text="(" pos="39:75"/>
        <expr pos="39:75" pos1="39:86">
          <dsgn pos="39:75">
            <node text="i" pos="39:76"/>
          </dsgn>
          <op text="in" pos="39:79"/>
          <set pos="39:81">
            <expr pos="39:81" pos1="39:82">
              <number text="1" pos="39:82"/>
            </expr>
            <expr pos="39:84" pos1="39:85">
              <number text="2" pos="39:85"/>
            </expr>
          </set>
        </expr>
        <op text=")" pos="39:87"/>
      </expr>
    </assignstmt>
    <assignstmt pos="40:1">
      <dsgn pos="40:1">
        <node text="u" pos="40:2"/>
      </dsgn>
      <expr pos="40:5" pos1="40:27">
        <dsgn pos="40:19">
          <node text="Get" pos="40:19"/>
          <expr pos="40:19">
            <string text="'Customer.Name'" pos="40:19"/>
          </expr>
        </dsgn>
        <op text="+" pos="40:22"/>
        <number text="$1F" pos="40:27"/>
      </expr>
    </assignstmt>
  </compoundstmt>
  <types>
    <decimal type="extended"/>
  </types>
</program>
