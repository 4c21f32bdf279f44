<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CourseFileAccess</name>
    <message>
        <source>课程“%1”打不开：%2不在了或已损坏，课程不完整。请回到课程列表，点这门课程的“课程设计”，它会从平台重新下载这门课程（本机这份改名留着）；如果课程是从U盘或别人那里复制来的，请重新复制一份完整的课程文件夹。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程“%1”打不开：你没有读取%2的权限（它被设为不许别人读取，或者属于这台电脑上的另一个用户）。课程的文件都还在，没有改动。请课程文件夹的所有者或电脑的管理员允许你读取它；或者请所有者把整个课程文件夹复制一份，放到你自己的文件夹里再打开。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程“%1”打不开：读取%2时系统报错。请检查磁盘或U盘，或者把课程文件夹复制到别的位置，然后再打开。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程“%1”打不开：读取%2时学校的文件服务器没有应答或者报错（可能这台电脑和服务器的连接断了）。课程的文件没有改动。请检查网络连接，然后再打开；如果一再发生，请把课程文件夹复制到这台电脑上再打开。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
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
