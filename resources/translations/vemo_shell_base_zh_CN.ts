<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Application</name>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>The program cannot start: it cannot make sure that it runs only once.
%1: %2</source>
        <translation>程序无法启动：无法确保只运行一个程序实例。
%1：%2</translation>
    </message>
</context>
<context>
    <name>FolderChoice</name>
    <message>
        <source>图片文件(*.jpg *.png *.gif)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
