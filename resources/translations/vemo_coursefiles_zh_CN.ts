<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CoursePlace</name>
    <message>
        <source>课程目录（单元和课文的列表）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程的栏目列表</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程的页面列表</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程文件夹里的“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1的备份</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1所在的文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程的图片文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程的图片“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>存放各篇课文的文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课文“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程中的一个课文文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1的文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>栏目“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程中的一个栏目的文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1中一个栏目的文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1的%2的文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一个页面</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>页面“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程中的%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1的%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程文件夹里存放课程内容的文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1里的“%2”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件“%1”</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
