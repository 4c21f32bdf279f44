<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CAddZiCiRenZiDialog</name>
    <message>
        <source>新增字词</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字/词：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音频：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>解析：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图片：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>识别拼音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入解析</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>建议大小：宽度不大于800</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CLessonShiZiDialog</name>
    <message>
        <source>课文生字标注</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选中文字后：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拼音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标注生字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>大标题：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入大标题</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>副标题：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入副标题</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>作者：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入作者</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正文：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入正文</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1没有保存成功，原来的内容保留不变：程序没能把这一页的内容写成文件。请把当天的日志发给技术支持。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CShengZiChooseBuShouDialog</name>
    <message>
        <source>请选择部首</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1画</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2画</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3画</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4画</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5画</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6画</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>7画</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>8画</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>9画</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10画</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>11画</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>12画</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CShengZiRenShiDialog</name>
    <message>
        <source>生字：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查询</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清空</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>录入生字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课文标注</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拼音：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入拼音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音序：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入音序</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>部首：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入部首</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择部首</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>结构：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入结构</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>笔画数：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入笔画数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>近义字：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入近义字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>反义字：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入反义字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读音：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>笔顺：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>视频：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>生字图片： </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>释义：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入释义</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>组词：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>添加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拼音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>声调</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>造句：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请先添加组词，并用“组词”里的第一个词语造句</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请先添加组词</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记法：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>辨用：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>书写提示：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入书写提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>生字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>组词</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入记法</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>组词一</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>组词二</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>组词三</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请用&quot;%1&quot;造句</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”已有字卡，请换一个字。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CShengZiShiZiBiaoDialog</name>
    <message>
        <source>添加分组</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入分组类型</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除分组</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+生字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>序号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入生字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开链接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CShiZiShengZiDialog</name>
    <message>
        <source>录入生字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>生字：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拼音：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入拼音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音序：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入音序</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>部首：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入部首</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择部首</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>结构：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入结构</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>笔画数：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入笔画数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>近义字：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入近义字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>反义字：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入反义字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读音：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>笔顺：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>视频：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图片：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>书写提示：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入书写提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>释义：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入释义</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>组词：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>组词</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>造句：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请先添加组词，并用“组词”里的第一个词语造句</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请先输入组词</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记法：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入记法</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>辨用：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>生字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>组词一</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>组词二</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>组词三</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>添加组词</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>添加记法</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>添加辨用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>组词拼音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>辨用拼音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清空</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已录入：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下一个</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>完成</source>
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
        <source>选择音频</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件复制失败：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请用&quot;%1&quot;造句</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图片文件(*.jpg *.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>视频文件(*.mp4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音频文件(*.mp3)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CZiCiRenZiDialog</name>
    <message>
        <source>全部字词：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部字词</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>词</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字词</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拼音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>类型</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音频</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>解析</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>操作</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编辑</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>长按拖动</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DamagedPage</name>
    <message>
        <source>页面数据文件无法读取，页面显示为空；在修改这一页之前，原来的文件保持不变。
%1
%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
