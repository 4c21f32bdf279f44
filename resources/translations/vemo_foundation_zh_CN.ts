<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CTipsDialog</name>
    <message>
        <source>提示</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>CUploadProcessDialog</name>
    <message>
        <source>发布中</source>
        <translation>发布中</translation>
    </message>
</context>
<context>
    <name>CourseNames</name>
    <message>
        <source>名称不能为空</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名称不能包含 &quot; \ / , 或控制字符</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名称含有无法保存的字符</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FrmMessageBoxDialog</name>
    <message>
        <source>温馨提示</source>
        <translation>温馨提示</translation>
    </message>
    <message>
        <source>删除单元将会删除单元内的全部内容，
是否删除？</source>
        <translation>删除单元将会删除单元内的全部内容，
是否删除？</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>PlainTextField</name>
    <message>
        <source>The pasted text was cut: this field holds at most %1 characters.</source>
        <translation>粘贴的文字已截短：此处最多可填 %1 个字。</translation>
    </message>
</context>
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
</context>
</TS>
