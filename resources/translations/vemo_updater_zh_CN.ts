<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>DownloadDialog</name>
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
</context>
</TS>
