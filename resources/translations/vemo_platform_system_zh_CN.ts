<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CourseDiskDescriptor</name>
    <message>
        <source>U盘或光盘“%1”上的课程说明文件（%2）不是一个普通的文件，程序没有读取它，这张盘上的课程没有列出来。请使用课程原来的U盘或光盘，或者把课程重新复制到这张盘上。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>U盘或光盘“%1”上的课程说明文件（%2）是一个指向别处的链接，程序没有读取它，这张盘上的课程没有列出来。请使用课程原来的U盘或光盘，或者把课程重新复制到这张盘上。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>U盘或光盘“%1”上的课程说明文件（%2）太大了，不是课程盘的说明文件，程序没有读取它，这张盘上的课程没有列出来。请使用课程原来的U盘或光盘，或者把课程重新复制到这张盘上。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>U盘或光盘“%1”上的课程说明文件（%2）读不出来，这张盘上的课程没有列出来。请把盘拔出来重新插好再试；如果还是不行，请使用课程原来的U盘或光盘。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
