<?xml version="1.0"?>
<program>
  <compoundstmt pos="1:1">
    <assignstmt pos="1:7">
      <dsgn pos="1:7">
        <node text="x" pos="1:8"/>
      </dsgn>
      <expr pos="1:12" pos1="1:27">
        <dsgn pos="1:26">
          <node text="Get" pos="1:26"/>
          <expr pos="1:26">
            <string text="'Customer.Name'" pos="1:26"/>
          </expr>
        </dsgn>
      </expr>
    </assignstmt>
  </compoundstmt>
  <types/>
</program>
