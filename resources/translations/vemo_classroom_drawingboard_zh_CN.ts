<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>VEMOBoardView</name>
    <message>
        <source>Save Image File</source>
        <translation>保存图片</translation>
    </message>
    <message>
        <source>JPG File (*.jpg)</source>
        <translation>JPG 文件 (*.jpg)</translation>
    </message>
    <message>
        <source>PNG File (*.png)</source>
        <translation>PNG 文件 (*.png)</translation>
    </message>
    <message>
        <source>保存图片</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VEMOBoardViewToolBar</name>
    <message>
        <source>画笔</source>
        <translation>画笔</translation>
    </message>
    <message>
        <source>橡皮擦</source>
        <translation>橡皮擦</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>还原</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
</context>
<context>
    <name>VEMOEraserSettingsBar</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>清空</translation>
    </message>
</context>
<context>
    <name>VEMOPenSettingsBar</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
</context>
</TS>
