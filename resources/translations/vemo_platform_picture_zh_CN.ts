<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>PictureFile</name>
    <message>
        <source>The picture is too large (%1 x %2 pixels) to be shown. Make it smaller and choose it again.</source>
        <translation>图片太大（%1 × %2 像素），无法显示。请先把图片缩小再选。</translation>
    </message>
    <message>
        <source>This file cannot be shown as a picture.</source>
        <translation>无法读取这张图片。</translation>
    </message>
</context>
</TS>
