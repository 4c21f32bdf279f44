<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>VEMOWhiteBoardView</name>
    <message>
        <source>All Files(*.*)</source>
        <translation>所有文件(*.*)</translation>
    </message>
    <message>
        <source>JPG File(*.jpg)</source>
        <translation>JPG 文件(*.jpg)</translation>
    </message>
    <message>
        <source>PNG File(*.png)</source>
        <translation>PNG 文件(*.png)</translation>
    </message>
    <message>
        <source>插入图片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存图片</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
