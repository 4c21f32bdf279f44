<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AliPlayer</name>
    <message>
        <source>The video cannot be played: %1</source>
        <translation>视频无法播放：%1</translation>
    </message>
    <message>
        <source>No video was given to the player.</source>
        <translation>播放器没有收到视频。</translation>
    </message>
    <message>
        <source>The play voucher of this video is missing or cannot be read.</source>
        <translation>此视频的播放凭证缺失或无法读取。</translation>
    </message>
    <message>
        <source>The play voucher belongs to another video.</source>
        <translation>播放凭证属于另一个视频。</translation>
    </message>
    <message>
        <source>The play voucher has expired.</source>
        <translation>播放凭证已过期。</translation>
    </message>
</context>
</TS>
