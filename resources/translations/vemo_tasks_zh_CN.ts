<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CTaskDetailDialog</name>
    <message>
        <source>任务详情</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发布的内容不能为空</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入内容</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发布</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部备注</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择图片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image Files(*.jpg *.png)</source>
        <translation>图片文件(*.jpg *.png)</translation>
    </message>
    <message>
        <source>最多只能上传10张图片。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图片“%1”的文件名不能使用，请改名后再选择。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图片“%1”无法复制。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图片上传失败，备注没有发布。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>备注发布失败，请稍后重试。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平台没有应答，不知道备注是否已经发布。再次发布时会先查看备注，已经发布的不会再发一次。</source>
        <translation>平台没有应答，不知道备注是否已经发布。再次发布时会先查看备注，已经发布的不会再发一次。</translation>
    </message>
    <message>
        <source>删除失败，请稍后重试。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平台没有应答，这个栏目的备注没有读到，请稍后再打开。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CTaskZhiPaiDialog</name>
    <message>
        <source>指派任务</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确认</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>*提示：指派任务之前，请确保单元和内容信息已经保存并上传到服务器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全选</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1任务已经被领取,不能重新分配</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>以下栏目未能指派，请稍后重试：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平台没有应答，以下栏目是否已被领取无法确认，没有指派，请稍后重试：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平台没有应答，教师名单或任务阶段没有读到，现在不能指派任务，请稍后再打开。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平台没有应答，教师名单没有读到，没有指派，请关闭后稍后再打开。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平台没有应答，任务阶段无法确认，没有指派，请稍后重试。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平台没有应答，无法确认项目是否已有成员，%1没有加入项目成员。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1没能加入项目成员，请稍后重试。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
