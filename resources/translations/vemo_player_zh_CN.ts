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
<context>
    <name>VEMOFlashPlayer</name>
    <message>
        <source>Loading the courseware</source>
        <translation>正在加载课件</translation>
    </message>
    <message>
        <source>The Flash emulator of the player is missing (%1),
so the courseware cannot be played.
Install it (scripts/install-deps.sh) and build the player again.</source>
        <translation>播放器缺少Flash模拟器（%1），
无法播放课件。
请安装模拟器（scripts/install-deps.sh）后重新构建播放器。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
</TS>
