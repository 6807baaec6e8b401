<?xml version="1.0"?>
<program>
  <compoundstmt pos="1:1">
    <assignstmt pos="1:7">
      <dsgn pos="1:7">
        <node text="b" pos="1:8"/>
      </dsgn>
      <expr pos="1:12" pos1="1:23">
        <dsgn pos="1:12">
          <node text="x" pos="1:13"/>
        </dsgn>
        <op text="in" pos="1:16"/>
        <set pos="1:18">
          <expr pos="1:18" pos1="1:19">
            <dsgn pos="1:18">
              <node text="a" pos="1:19"/>
            </dsgn>
          </expr>
          <range text="." pos="1:20"/>
          <expr pos="1:21" pos1="1:22">
            <dsgn pos="1:21">
              <node text="b" pos="1:22"/>
            </dsgn>
          </expr>
        </set>
      </expr>
    </assignstmt>
  </compoundstmt>
  <types/>
</program>
