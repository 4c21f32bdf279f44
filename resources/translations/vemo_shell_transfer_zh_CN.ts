<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>FileDownloaderA</name>
    <message>
        <source>Unsupported address</source>
        <translation>不支持的地址</translation>
    </message>
    <message>
        <source>The server answered with another byte range.</source>
        <translation>服务器返回了其他字节范围。</translation>
    </message>
    <message>
        <source>The server answered with HTTP status %1.</source>
        <translation>服务器返回了HTTP状态%1。</translation>
    </message>
</context>
<context>
    <name>FileUploader</name>
    <message>
        <source>Unsupported address</source>
        <translation>不支持的地址</translation>
    </message>
</context>
<context>
    <name>ZipProgressDialog</name>
    <message>
        <source>ZipProgressDialog</source>
        <translation>压缩进度</translation>
    </message>
    <message>
        <source>正在提取文件...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>An error ocurred when compress file!</source>
        <translation>压缩文件时出错！</translation>
    </message>
    <message>
        <source>An error ocurred when extract file!%1</source>
        <translation>解压文件时出错！%1</translation>
    </message>
</context>
</TS>
