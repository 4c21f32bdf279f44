<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>VEMOWhiteBoardCallTheRollDialog</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>点名</source>
        <translation>点名</translation>
    </message>
    <message>
        <source>班级共</source>
        <translation>班级共</translation>
    </message>
    <message>
        <source>人</source>
        <translation>人</translation>
    </message>
    <message>
        <source>Start Call The Roll</source>
        <translation>开始点名</translation>
    </message>
    <message>
        <source>Call The Roll Agian</source>
        <translation>重新点名</translation>
    </message>
</context>
</TS>
