<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>VEMOCaptureScreenToolBar</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>笔</source>
        <translation>笔</translation>
    </message>
    <message>
        <source>三角形</source>
        <translation>三角形</translation>
    </message>
    <message>
        <source>矩形</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>椭圆</source>
        <translation>椭圆</translation>
    </message>
    <message>
        <source>箭头</source>
        <translation>箭头</translation>
    </message>
    <message>
        <source>文字</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>橡皮擦</source>
        <translation>橡皮擦</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>分享</source>
        <translation>分享</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>还原</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>完成</translation>
    </message>
</context>
<context>
    <name>VEMOCaptureScreenView</name>
    <message>
        <source>JPG File(*.jpg)</source>
        <translation>JPG 文件(*.jpg)</translation>
    </message>
    <message>
        <source>PNG File(*.png)</source>
        <translation>PNG 文件(*.png)</translation>
    </message>
    <message>
        <source>Exit capture screen</source>
        <translation>退出截图</translation>
    </message>
    <message>
        <source>保存图片</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
