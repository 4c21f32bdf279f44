<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CPageEditorBase</name>
    <message>
        <source>导入文件出错</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CPlaceholderPageEditor</name>
    <message>
        <source>页面类型：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未知</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这类页面没有编辑器。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这类页面的编辑器（%1）尚未提供。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据变量：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据文件：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有数据文件，保存时不写入。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据已读取（%1 字节），保存时原样写回。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据文件不是可读的数据，保存时原样写回。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
