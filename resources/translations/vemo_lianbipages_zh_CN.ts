<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CLianBiDialog</name>
    <message>
        <source>练笔要求：</source>
        <translation>练笔要求：</translation>
    </message>
</context>
</TS>
