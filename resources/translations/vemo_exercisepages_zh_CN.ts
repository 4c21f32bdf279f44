<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CAddPanDuanTiDialog</name>
    <message>
        <source>判断题</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>题目内容不能为空</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>题目内容：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入题目内容</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>题目选项：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正确</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>错误</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CAddTiMuInfoDialog</name>
    <message>
        <source>新建题目</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>所属年级：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>所属课文：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>题目类型：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>题目难度：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>考点：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下一步</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>很难</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>难</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>中等</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>简单</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>暂无年级</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>暂无课文</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>暂无考点</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CAddTiMuStackDialog</name>
    <message>
        <source>新建题目</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CAddTianKongTiDialog</name>
    <message>
        <source>填空题</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>题目内容中的“_”与题目答案的数量不匹配，请重新输入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>题目内容：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（请手动输入填空下划线“_”）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>题目选项：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请按顺序填写题目内容下划线中的答案，答案之间用“,”隔开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入题目内容</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CAddXuanZeTiDialog</name>
    <message>
        <source>选择题</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>题目内容和选项不能为空，并选择一个正确答案</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>题目内容：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入题目内容</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>插入答案位置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>题目选项：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+新增选项</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选项%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正确</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>答案输入区域必须是&quot;（）&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>在题目内容编辑框中选择插入答案的位置</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CAddXuanZeTianKongDialog</name>
    <message>
        <source>问题中的“（）”与答案数量不匹配，请重新输入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>题目内容：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入题目内容</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+新增问题</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>问题：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>在需要输入答案的地方用“（）”括起来</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>答案：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入“（）”中对应的答案，答案之间用“,”隔开</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CLianXiTiMuDialog</name>
    <message>
        <source>全部题目（共0题）：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部题目（共%1题）：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部题目（共%1题）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>所属年级：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>所属课文：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>难易程度：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>知识点：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（正确答案）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A.正确</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>B.错误</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>答案：</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CLianYiLianDialog</name>
    <message>
        <source>题目标题：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>列数：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>排列：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>添加选项</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>补充内容（弹框）：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（建议大小:宽度不大于800）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>两列</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>三列</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>随机</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正序</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CTianKongTwoDialog</name>
    <message>
        <source>设为答案</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请先删除编辑框中的图片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清除文本格式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入内容</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>背景图片：</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CTianKongTwoTanKuangDialog</name>
    <message>
        <source>填空弹框</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标题：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入标题</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>内容：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入内容</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图片：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（建议大小：宽度不大于800）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择图片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图片复制失败，请重试：%1</source>
        <translation>图片复制失败，请重试：%1</translation>
    </message>
</context>
<context>
    <name>CTianYiTianDialog</name>
    <message>
        <source>添加词语</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设为填空项</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>填空项样式：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>词语1:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入词语</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>词语2:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选项:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入选项</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExerciseTypes</name>
    <message>
        <source>单选题</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>多选题</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>判断题</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>填空题</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择填空题</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
