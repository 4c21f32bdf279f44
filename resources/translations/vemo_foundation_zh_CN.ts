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
    <name>FailureAdvice</name>
    <message>
        <source>课程所在的位置不能写入（光盘、写保护的U盘，或以只读方式打开的共享文件夹）。请把课程文件夹复制到你可以写入的文件夹，再从那里打开。</source>
        <translation>课程所在的位置不能写入（光盘、写保护的U盘，或以只读方式打开的共享文件夹）。请把课程文件夹复制到你可以写入的文件夹，再从那里打开。</translation>
    </message>
    <message>
        <source>你不能修改课程文件夹的这一部分（它被设为只读，或属于其他用户）。请让文件夹的所有者允许你写入，或者把课程文件夹复制到你自己的文件夹，再从那里打开。</source>
        <translation>你不能修改课程文件夹的这一部分（它被设为只读，或属于其他用户）。请让文件夹的所有者允许你写入，或者把课程文件夹复制到你自己的文件夹，再从那里打开。</translation>
    </message>
    <message>
        <source>课程所在的磁盘已满。请在磁盘上腾出空间，或者把课程文件夹复制到另一个磁盘，然后重试。</source>
        <translation>课程所在的磁盘已满。请在磁盘上腾出空间，或者把课程文件夹复制到另一个磁盘，然后重试。</translation>
    </message>
    <message>
        <source>课程中的一个文件夹是指向别处的链接，或者应是文件夹的地方是一个文件。为了不改动其他课程，程序不会通过它读写。请删除这个链接，换成真正的文件夹，然后重试。</source>
        <translation>课程中的一个文件夹是指向别处的链接，或者应是文件夹的地方是一个文件。为了不改动其他课程，程序不会通过它读写。请删除这个链接，换成真正的文件夹，然后重试。</translation>
    </message>
    <message>
        <source>课程的一个文件或文件夹已经不在了（被删除或移走）。请重新打开课程；如果课程不完整，请重新下载。</source>
        <translation>课程的一个文件或文件夹已经不在了（被删除或移走）。请重新打开课程；如果课程不完整，请重新下载。</translation>
    </message>
    <message>
        <source>程序正在使用的一个课程文件被别的程序或别的电脑删掉了（可能另一台电脑上也有人正在同一个共享文件夹里编辑这门课程）。请再试一次，例如再保存一次；如果一再发生，请和同事约好，同一时间只在一台电脑上编辑这门课程。</source>
        <translation>程序正在使用的一个课程文件被别的程序或别的电脑删掉了（可能另一台电脑上也有人正在同一个共享文件夹里编辑这门课程）。请再试一次，例如再保存一次；如果一再发生，请和同事约好，同一时间只在一台电脑上编辑这门课程。</translation>
    </message>
    <message>
        <source>系统拒绝读写课程的文件。请检查磁盘或U盘，或者把课程文件夹复制到别的位置，然后重试。</source>
        <translation>系统拒绝读写课程的文件。请检查磁盘或U盘，或者把课程文件夹复制到别的位置，然后重试。</translation>
    </message>
    <message>
        <source>%1是一个指向别处的链接，或者是一个文件而不是文件夹。为了不改动其他课程，程序不会通过它读写。请删除这个链接，换成真正的文件夹（它在课程文件夹里的位置写在当天的日志里），然后重试。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>所选的文件夹在不能写入的位置（光盘、写保护的U盘，或以只读方式打开的共享文件夹）。请选择一个你可以写入的文件夹，再试一次。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你不能在所选的文件夹里写入（它被设为只读，或属于其他用户）。请让文件夹的所有者允许你写入，或者选择一个你自己的文件夹，再试一次。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>所选文件夹所在的磁盘已满。请在磁盘上腾出空间，或者选择另一个磁盘上的文件夹，再试一次。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>所选文件夹的路径上有一个指向别处的链接，或者应是文件夹的地方是一个文件。请选择另一个文件夹，再试一次。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>所选的文件夹已经不在了（被删除或移走）。请重新选择一个文件夹，再试一次。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程所在的共享文件夹（学校的文件服务器上）只许读取，不能写入。请管理员允许你写入这个共享文件夹，或者把课程文件夹复制到你可以写入的文件夹，再从那里打开。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件服务器不许你修改共享文件夹里课程的这一部分（它被设为只读，或你的账户没有写入的权限）。请管理员允许你写入这个共享文件夹，或者把课程文件夹复制到你自己的文件夹，再从那里打开。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程所在的共享文件夹（学校的文件服务器上）已满，或者你在服务器上的空间用完了。请管理员在服务器上腾出空间，或者把课程文件夹复制到这台电脑上，然后重试。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程的一个文件正被别的程序使用，暂时不能替换或删除。请稍后再试一次。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程的一个文件正被另一台电脑打开，学校的文件服务器暂时不许替换或删除它（可能同事正在同一个共享文件夹里打开这门课程）。请稍后再试一次；如果一再发生，请同事关闭这门课程，然后再试。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程所在的文件系统不支持程序要做的这一步。请把课程文件夹复制到这台电脑的磁盘上，再从那里打开。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>所选文件夹所在的文件系统不支持程序要做的这一步。请选择这台电脑磁盘上的一个文件夹，再试一次。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程所在的共享文件夹（学校的文件服务器上）不支持程序要做的这一步。请把课程文件夹复制到这台电脑上编辑，编辑完再复制回去；或者请管理员检查这个共享文件夹的设置。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>所选文件夹所在的位置没有回答（它在网络上，这台电脑和它的连接可能断了）。请稍等一会儿，再试一次；如果一直这样，请检查网络连接，或者选择这台电脑上的一个文件夹。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程所在的位置没有回答（它在网络上，这台电脑和它的连接可能断了）。请稍等一会儿，再试一次（例如再保存一次）；如果一直这样，请检查网络连接。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>学校的文件服务器没有回答（这台电脑和服务器的连接可能断了，或者服务器没有在运行）。请稍等一会儿，再试一次（例如再保存一次）；如果一直这样，请检查网络连接，或者请管理员看看文件服务器。</source>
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
</TS>
