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
    <message>
        <source>文件里存的是另一种页面的内容（可能是从别的页面复制来的文件）。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CPlaceholderPageEditor</name>
    <message>
        <source>课文拼析</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>朗读</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>动画</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>测验</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这一页不能在这里编辑</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这类页面在编辑器里不能修改，上课时按它做好时的样子显示。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”这类页面在编辑器里不能修改，上课时按它做好时的样子显示。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存课程时，这一页原样保留，不会改动。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这一页的内容太大，没有读进来；保存课程时这一页原样保留。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MediaFileCopy</name>
    <message>
        <source>The disk is full: %1 was not copied. Make room on the disk, then choose it again.</source>
        <translation>磁盘已满，%1 没有复制进去。请先在磁盘上腾出空间，再重新选择。</translation>
    </message>
</context>
<context>
    <name>PageConflict</name>
    <message>
        <source>%1在你打开以后，又被%2保存过。</source>
        <translation>%1在你打开以后，又被%2保存过。</translation>
    </message>
    <message>
        <source>%1在你打开以后，又被%2保存过（%3）。</source>
        <translation>%1在你打开以后，又被%2保存过（%3）。</translation>
    </message>
    <message>
        <source>两份都会留下，另一份放进紧跟在它后面的新的一页“%1”：
保留两份：这一页用那次保存的内容，你的修改放进“%1”。
用我的：这一页换成你的修改，那次保存的内容放进“%1”。</source>
        <translation>两份都会留下，另一份放进紧跟在它后面的新的一页“%1”：
保留两份：这一页用那次保存的内容，你的修改放进“%1”。
用我的：这一页换成你的修改，那次保存的内容放进“%1”。</translation>
    </message>
    <message>
        <source>用我的</source>
        <translation>用我的</translation>
    </message>
    <message>
        <source>保留两份</source>
        <translation>保留两份</translation>
    </message>
    <message>
        <source>电脑“%1”上的用户“%2”</source>
        <translation>电脑“%1”上的用户“%2”</translation>
    </message>
    <message>
        <source>用户“%1”</source>
        <translation>用户“%1”</translation>
    </message>
    <message>
        <source>这台电脑上的用户“%1”</source>
        <translation>这台电脑上的用户“%1”</translation>
    </message>
    <message>
        <source>另一个程序或另一台电脑</source>
        <translation>另一个程序或另一台电脑</translation>
    </message>
    <message>
        <source>%1在你保存的同一时刻，还被%2保存过一次。那次保存的内容没能放进新的一页，它留在这一页的文件夹里（位置写在当天的日志里）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1在你保存的同一时刻，还被%2保存过一次，那次保存的内容放进了新的一页：%3。</source>
        <translation type="unfinished"></translation>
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
        <source>这一页</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>：%1打不开。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>要留下这些修改，请先把页面上的内容复制出来（例如粘贴到记事本里），再重新打开课程。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1没有保存成功：这一页的文件夹已经不在了（被删除或移走），修改只在屏幕上。%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1没有保存成功：这一页保存内容的文件已经不在了，修改只在屏幕上。%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存前没能给这一页做备份，所以页面没有被替换。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1没有保存成功，原来的内容保留不变。
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1没有保存：你打开这一页以后，它又被别人保存过，而你的修改没能另存为新的一页，所以这一页仍是那次保存的内容，你的修改只在屏幕上。%2</source>
        <translation>%1没有保存：你打开这一页以后，它又被别人保存过，而你的修改没能另存为新的一页，所以这一页仍是那次保存的内容，你的修改只在屏幕上。%2</translation>
    </message>
    <message>
        <source>用户 %3 在电脑 %4 上的 %1（进程 %2）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>另一个程序</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1没有保存：%2正在保存这一页。这一页的文件保留不变，你的修改还在屏幕上；请等它保存完，再保存一次。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1没有保存：用户 %2 在电脑 %3 上的 %4 开始保存这一页以后，已经 %5 秒没有动静（那台电脑可能关机了，或者程序已经退出）。这一页的文件保留不变，你的修改还在屏幕上；请过 %6 秒再保存一次。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1没有保存成功，你的修改还在屏幕上。
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1可能没有保存成功：保存到一半时学校的文件服务器没有回答，现在还不知道这一页的文件是新的还是原来的内容。你的修改还在屏幕上；请稍等一会儿，再保存一次。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
