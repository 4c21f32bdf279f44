<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>DownloadDialog</name>
    <message>
        <source>An earlier update was cut off and its record cannot be read: the program&apos;s files may be of two versions. If the program does not start properly, install it again.</source>
        <translation>上次升级被中断，且升级记录无法读取，程序文件可能新旧混杂。如果软件不能正常启动，请重新安装。</translation>
    </message>
    <message>
        <source>岚溪堂软件升级</source>
        <translation>岚溪堂软件升级</translation>
    </message>
    <message>
        <source>启动软件</source>
        <translation>启动软件</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>系统正在升级文件,请稍候</source>
        <translation>系统正在升级文件,请稍候</translation>
    </message>
    <message>
        <source>系统正在升级,请稍后</source>
        <translation>系统正在升级,请稍后</translation>
    </message>
    <message>
        <source>升级完成,请点击“启动软件”</source>
        <translation>升级完成,请点击“启动软件”</translation>
    </message>
    <message>
        <source>有文件下载失败,升级未完成,请稍后再次升级</source>
        <translation>有文件下载失败,升级未完成,请稍后再次升级</translation>
    </message>
    <message>
        <source>另一个升级程序正在运行,请等它结束后再次升级</source>
        <translation>另一个升级程序正在运行,请等它结束后再次升级</translation>
    </message>
    <message>
        <source>正在向服务器查询升级文件,请稍候</source>
        <translation>正在向服务器查询升级文件,请稍候</translation>
    </message>
    <message>
        <source>没有收到服务器对升级查询的回答,请检查网络后再次升级</source>
        <translation>没有收到服务器对升级查询的回答,请检查网络后再次升级</translation>
    </message>
    <message>
        <source>软件已是最新版本,请点击“启动软件”</source>
        <translation>软件已是最新版本,请点击“启动软件”</translation>
    </message>
    <message>
        <source>服务器上还没有新版本的升级文件,请稍后再次升级</source>
        <translation>服务器上还没有新版本的升级文件,请稍后再次升级</translation>
    </message>
    <message>
        <source>正在等待另一个升级程序结束,请稍候</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用户 %1 在电脑 %2 上的升级程序正在运行,请等它结束后再次升级</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>刚开始等</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这里已经等了 %1 秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用户 %1 在电脑 %2 上的升级程序已经 %3 秒没有动静(%4),那台电脑可能关机了;它再没有动静的话,%5 秒内这里就接着升级,请稍候</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在等待用户 %1 在电脑 %2 上的升级程序结束(%3),请稍候</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
