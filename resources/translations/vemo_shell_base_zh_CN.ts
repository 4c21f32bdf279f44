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
Restart the computer and try again; if it still happens, ask whoever looks after this computer (the details are in today&apos;s log).</source>
        <translation>程序无法启动：无法确保只运行一个程序实例。
请重新启动电脑后再试；如果仍然这样，请联系管理这台电脑的人（详细情况写在当天的日志里）。</translation>
    </message>
</context>
<context>
    <name>FolderChoice</name>
    <message>
        <source>图片文件(*.jpg *.png *.gif)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EndingBoxes</name>
    <message>
        <source>What was typed in &quot;%1&quot; is not saved.
Keep editing: stay here, what was typed is still there.
Leave without saving: what was typed is lost.</source>
        <translation>“%1”中输入的内容没有保存。
继续编辑：留在这里，输入的内容还在。
不保存离开：输入的内容会丢失。</translation>
    </message>
    <message>
        <source>Keep editing</source>
        <translation>继续编辑</translation>
    </message>
    <message>
        <source>Leave without saving</source>
        <translation>不保存离开</translation>
    </message>
</context>
</TS>
