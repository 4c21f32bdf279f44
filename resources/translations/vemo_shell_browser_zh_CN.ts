<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>VEMOCefHandler</name>
    <message>
        <source>Failed to load URL %1 with error %2 (%3).</source>
        <translation>无法加载网址 %1，错误：%2（%3）。</translation>
    </message>
</context>
</TS>
