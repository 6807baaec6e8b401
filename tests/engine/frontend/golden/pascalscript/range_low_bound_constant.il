<?xml version="1.0"?>
<program>
  <const pos="1:7">
    <ident text="Lo" pos="1:9"/>
    <expr pos="1:12" pos1="1:13">
      <number text="1" pos="1:13"/>
    </expr>
  </const>
  <const pos="1:15">
    <ident text="Hi" pos="1:17"/>
    <expr pos="1:20" pos1="1:21">
      <number text="5" pos="1:21"/>
    </expr>
  </const>
  <var pos="1:27">
    <ident text="a" pos="1:28"/>
    <array pos="1:30">
      <dim pos="1:36">
        <expr pos="1:36" pos1="1:38">
          <dsgn pos="1:36">
            <node text="Lo" pos="1:38"/>
          </dsgn>
        </expr>
        <expr pos="1:40" pos1="1:42">
          <dsgn pos="1:40">
            <node text="Hi" pos="1:42"/>
          </dsgn>
        </expr>
      </dim>
    </array>
    <type text="Integer" pos="1:54"/>
  </var>
  <compoundstmt pos="1:56"/>
  <types/>
</program>
