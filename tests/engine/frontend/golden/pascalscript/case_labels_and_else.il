<?xml version="1.0"?>
<program>
  <compoundstmt pos="1:1">
    <casestmt pos="1:7">
      <expr pos="1:12" pos1="1:13">
        <dsgn pos="1:12">
          <node text="x" pos="1:13"/>
        </dsgn>
      </expr>
      <caseselector pos="1:17">
        <set pos="1:17">
          <expr pos="1:17" pos1="1:18">
            <number text="1" pos="1:18"/>
          </expr>
        </set>
        <callstmt pos="1:20">
          <dsgn pos="1:20">
            <node text="a" pos="1:21"/>
          </dsgn>
        </callstmt>
      </caseselector>
      <caseselector pos="1:23">
        <set pos="1:23">
          <expr pos="1:23" pos1="1:24">
            <number text="2" pos="1:24"/>
          </expr>
          <range text="." pos="1:25"/>
          <expr pos="1:26" pos1="1:27">
            <number text="4" pos="1:27"/>
          </expr>
        </set>
        <callstmt pos="1:29">
          <dsgn pos="1:29">
            <node text="b" pos="1:30"/>
          </dsgn>
        </callstmt>
      </caseselector>
      <callstmt pos="1:37">
        <dsgn pos="1:37">
          <node text="c" pos="1:38"/>
        </dsgn>
      </callstmt>
    </casestmt>
  </compoundstmt>
  <types/>
</program>
