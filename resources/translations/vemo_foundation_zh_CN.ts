<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CTipsDialog</name>
    <message>
        <source>提示</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUploadProcessDialog</name>
    <message>
        <source>发布中</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FrmMessageBoxDialog</name>
    <message>
        <source>温馨提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除单元将会删除单元内的全部内容，
是否删除？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
