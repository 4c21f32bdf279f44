<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>PasteNotice</name>
    <message>
        <source>The copied content is too large: only its beginning was pasted.</source>
        <translation>复制的内容过大，只粘贴了开头部分。</translation>
    </message>
    <message>
        <source>Nothing of the copied content could be pasted.</source>
        <translation>复制的内容中没有可以粘贴的部分。</translation>
    </message>
    <message>
        <source>The copied table is too large: only its first part stays a table, the rest was pasted as text. Copy a large table in several parts.</source>
        <translation>复制的表格过大，只有前面一部分保留为表格，其余内容以文字粘贴。较大的表格请分几次复制粘贴。</translation>
    </message>
    <message>
        <source>The disk is full: pictures of the pasted pop-ups were not copied (%1). Make room on the disk, then add them again in those pop-ups.</source>
        <translation>磁盘已满，粘贴的弹框中的图片没有复制过来（%1）。请先腾出磁盘空间，再到这些弹框中重新添加图片。</translation>
    </message>
    <message>
        <source>Pictures of the pasted pop-ups could not be copied (%1). Add them again in those pop-ups.</source>
        <translation>粘贴的弹框中的图片没能复制过来（%1）。请到这些弹框中重新添加图片。</translation>
    </message>
</context>
<context>
    <name>PlainTextField</name>
    <message>
        <source>The pasted text was cut: this field holds at most %1 characters.</source>
        <translation>粘贴的文字已截短：此处最多可填 %1 个字。</translation>
    </message>
</context>
</TS>
