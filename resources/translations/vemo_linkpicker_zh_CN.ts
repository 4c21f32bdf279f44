<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CDaKaiLianJieDialog</name>
    <message>
        <source>打开链接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编辑事件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>链接到当前项目的某个页面</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确认</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
