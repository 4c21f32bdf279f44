<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CAddKeWenDialog</name>
    <message>
        <source>新建课文</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新建目录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入目录名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确认</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入课程名称</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CRenameItemDialog</name>
    <message>
        <source>重命名</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确认</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CTreeWidget</name>
    <message>
        <source>第一单元</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关于我们</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新建单元</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新建目录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重命名</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新增模块</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
