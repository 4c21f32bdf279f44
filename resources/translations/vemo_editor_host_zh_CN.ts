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
<context>
    <name>ColumnTaskAssignment</name>
    <message>
        <source>%1任务已经被领取,不能重新分配</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CourseOpener</name>
    <message>
        <source>打开课程错误，请确认该文件是否完整。或将文件%1删除重新下载</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开文件错误frameJsPath,请确认。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CourseSaver</name>
    <message>
        <source>页面没有保存成功，原来的文件保留不变：%1
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程文件没有全部保存成功，请检查项目文件夹：%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CourseTemplateCopy</name>
    <message>
        <source>源文件损坏,请重新安装</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程名称或项目路径不能用作文件夹：%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
