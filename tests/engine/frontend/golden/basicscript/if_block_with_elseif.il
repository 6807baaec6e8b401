<?xml version="1.0"?>
<program>
  <compoundstmt pos="1:1">
    <ifstmt pos="1:1">
      <expr pos="1:4" pos1="1:5">
        <dsgn pos="1:4">
          <node text="a" pos="1:5"/>
        </dsgn>
      </expr>
      <thenstmt pos="2:3">
        <compoundstmt pos="2:3">
          <assignstmt pos="2:3">
            <dsgn pos="2:3">
              <node text="x" pos="2:4"/>
            </dsgn>
            <expr pos="2:7" pos1="2:8">
              <number text="1" pos="2:8"/>
            </expr>
          </assignstmt>
        </compoundstmt>
      </thenstmt>
      <elsestmt pos="3:1">
        <ifstmt pos="3:1">
          <expr pos="3:8" pos1="3:9">
            <dsgn pos="3:8">
              <node text="b" pos="3:9"/>
            </dsgn>
          </expr>
          <thenstmt pos="4:3">
            <compoundstmt pos="4:3">
              <assignstmt pos="4:3">
                <dsgn pos="4:3">
                  <node text="x" pos="4:4"/>
                </dsgn>
                <expr pos="4:7" pos1="4:8">
                  <number text="2" pos="4:8"/>
                </expr>
              </assignstmt>
            </compoundstmt>
          </thenstmt>
          <elsestmt pos="5:1">
            <compoundstmt pos="6:3">
              <assignstmt pos="6:3">
                <dsgn pos="6:3">
                  <node text="x" pos="6:4"/>
                </dsgn>
                <expr pos="6:7" pos1="6:8">
                  <number text="3" pos="6:8"/>
                </expr>
              </assignstmt>
            </compoundstmt>
          </elsestmt>
        </ifstmt>
      </elsestmt>
    </ifstmt>
  </compoundstmt>
  <types>
    <decimal type="extended"/>
  </types>
</program>
