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
</context>
<context>
    <name>PlainTextField</name>
    <message>
        <source>The pasted text was cut: this field holds at most %1 characters.</source>
        <translation>粘贴的文字已截短：此处最多可填 %1 个字。</translation>
    </message>
</context>
</TS>
