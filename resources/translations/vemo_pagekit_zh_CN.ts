<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CPageEditorBase</name>
    <message>
        <source>页面数据文件无法读取，页面显示为空；在修改这一页之前，原来的文件保持不变。
%1
%2</source>
        <translation>页面数据文件无法读取，页面显示为空；在修改这一页之前，原来的文件保持不变。
%1
%2</translation>
    </message>
    <message>
        <source>这一页的格式存不下页面数据文件里的这些内容，第一次修改这一页时会去掉它们（原来的文件会备份）：%1
%2</source>
        <translation>这一页的格式存不下页面数据文件里的这些内容，第一次修改这一页时会去掉它们（原来的文件会备份）：%1
%2</translation>
    </message>
    <message>
        <source>数组</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>对象</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>空值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件里的数据是 %1，这一页的数据是 %2（可能是另一种页面的文件）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件里的数据是%1，这一页的数据是%2。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件里的文字这一页一个也显示不出来（可能是另一种格式或另一种页面的文件）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这一页显示不出页面数据文件里的内容；在修改这一页之前，原来的文件保持不变。
%1
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这一页改过以后，分不清页面数据文件里的这些内容属于哪一项，没有把它们写进任何一项（原来的文件已备份）：
%1
%2</source>
        <translation>这一页改过以后，分不清页面数据文件里的这些内容属于哪一项，没有把它们写进任何一项（原来的文件已备份）：
%1
%2</translation>
    </message>
</context>
<context>
    <name>CPlaceholderPageEditor</name>
    <message>
        <source>页面类型：%1</source>
        <translation>页面类型：%1</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>这类页面没有编辑器。</source>
        <translation>这类页面没有编辑器。</translation>
    </message>
    <message>
        <source>这类页面的编辑器（%1）尚未提供。</source>
        <translation>这类页面的编辑器（%1）尚未提供。</translation>
    </message>
    <message>
        <source>数据变量：%1</source>
        <translation>数据变量：%1</translation>
    </message>
    <message>
        <source>数据文件：%1</source>
        <translation>数据文件：%1</translation>
    </message>
    <message>
        <source>没有数据文件，保存时不写入。</source>
        <translation>没有数据文件，保存时不写入。</translation>
    </message>
    <message>
        <source>数据已读取（%1 字节），保存时原样写回。</source>
        <translation>数据已读取（%1 字节），保存时原样写回。</translation>
    </message>
    <message>
        <source>数据文件不是可读的数据，保存时原样写回。</source>
        <translation>数据文件不是可读的数据，保存时原样写回。</translation>
    </message>
    <message>
        <source>保存时不写入。</source>
        <translation>保存时不写入。</translation>
    </message>
</context>
<context>
    <name>PageDataFile</name>
    <message>
        <source>数据文件太大（%1 字节），没有读取。</source>
        <translation>数据文件太大（%1 字节），没有读取。</translation>
    </message>
    <message>
        <source>数据文件的内容不是可读的数据（第 %1 行第 %2 列）。</source>
        <translation>数据文件的内容不是可读的数据（第 %1 行第 %2 列）。</translation>
    </message>
    <message>
        <source>数据文件的内容不是可读的数据。</source>
        <translation>数据文件的内容不是可读的数据。</translation>
    </message>
    <message>
        <source>导入文件出错</source>
        <translation>导入文件出错</translation>
    </message>
    <message>
        <source>页面没有保存成功：页面的文件夹已经不在了（被删除或移走），修改只在屏幕上：%1</source>
        <translation>页面没有保存成功：页面的文件夹已经不在了（被删除或移走），修改只在屏幕上：%1</translation>
    </message>
    <message>
        <source>页面没有保存成功：页面的数据文件已经不在了，修改只在屏幕上：%1</source>
        <translation>页面没有保存成功：页面的数据文件已经不在了，修改只在屏幕上：%1</translation>
    </message>
    <message>
        <source>保存前的备份没能在 %1 中做成，所以页面没有被替换。</source>
        <translation>保存前的备份没能在 %1 中做成，所以页面没有被替换。</translation>
    </message>
    <message>
        <source>页面没有保存成功，原来的文件保留不变：%1
%2</source>
        <translation>页面没有保存成功，原来的文件保留不变：%1
%2</translation>
    </message>
</context>
<context>
    <name>MediaFileCopy</name>
    <message>
        <source>The disk is full: %1 was not copied. Make room on the disk, then choose it again.</source>
        <translation>磁盘已满，%1 没有复制进去。请先在磁盘上腾出空间，再重新选择。</translation>
    </message>
</context>
</TS>
