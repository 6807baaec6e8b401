<?xml version="1.0"?>
<program>
  <compoundstmt pos="1:1"/>
  <types>
    <int type="integer"/>
    <long type="integer"/>
    <void type="integer"/>
    <bool type="boolean"/>
    <float type="extended"/>
  </types>
</program>
