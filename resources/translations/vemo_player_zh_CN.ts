<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QObject</name>
    <message>
        <source>Lan Xi Tang Flash Player</source>
        <translation>岚溪堂Flash播放器</translation>
    </message>
</context>
</TS>
