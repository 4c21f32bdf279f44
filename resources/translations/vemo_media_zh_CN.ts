<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CClearformatDialog</name>
    <message>
        <source>格式化文本</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>将需要格式化的数据粘贴到此处</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>插入</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CImportDataDialog</name>
    <message>
        <source>数据导入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>暂无数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>年级：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>学期：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>资料</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课文</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入标题</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确认</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标题不能为空</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CImportResourceDialog</name>
    <message>
        <source>导入媒体资源</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>应用类型：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>科目名：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>年级：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>学期：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>单元：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课文名：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模块名：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>资源类型：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>年度：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>资源名：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本地资源</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查询</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>暂无数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重新加载资源</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法获取资源,请点击右边&apos;重新加载资源&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择图片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择视频</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>视频文件(*.mp4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择音频</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音频文件(*.mp3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图片太大</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法预览</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上一页</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下一页</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1/%2页</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
