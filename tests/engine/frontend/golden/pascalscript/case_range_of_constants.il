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
          <expr pos="1:17" pos1="1:19">
            <dsgn pos="1:17">
              <node text="Lo" pos="1:19"/>
            </dsgn>
          </expr>
          <range text="." pos="1:20"/>
          <expr pos="1:21" pos1="1:23">
            <dsgn pos="1:21">
              <node text="Hi" pos="1:23"/>
            </dsgn>
          </expr>
        </set>
        <assignstmt pos="1:25">
          <dsgn pos="1:25">
            <node text="y" pos="1:26"/>
          </dsgn>
          <expr pos="1:30" pos1="1:31">
            <number text="1" pos="1:31"/>
          </expr>
        </assignstmt>
      </caseselector>
    </casestmt>
  </compoundstmt>
  <types/>
</program>
