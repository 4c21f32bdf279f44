<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CAddKeChengDialog</name>
    <message>
        <source>新建课程</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(必填)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>所属年级：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入课程名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>所选科目：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>学期：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程详情：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入课程详情</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存路径</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入保存路径</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>浏览</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择模板：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程封面</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>: (建议100*120)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确认</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新建课件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编辑课件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>预览</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>暂无模板</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程名称为必填项</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程名称不能包含 \ / : * ? &quot; &lt; &gt; | 等字符</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程路径为必填项</source>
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
        <source>请选择课程文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>该保存路径下已有同名课件，请更换课程名称或保存路径</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程信息未能保存到平台，请检查网络后再修改一次。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CDownloadProjectDialog</name>
    <message>
        <source>项目路径</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>项目存放路径</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>推荐路径,如非必要,请勿修改</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>浏览</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确认</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请选择保存路径</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CDzsCourseLayoutDialog</name>
    <message>
        <source>共</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>条记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>尾页</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>总共</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>页</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已上架</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课文概述：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>修改日期：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  基础设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    课程设计</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  上传</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    导入 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    导出 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  删除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>项目存放路径</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择项目路径</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  本地文件不存在，不能修改。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除后的资源无法恢复,
是否删除该资源?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  服务器和本地文件不存在，无法打开。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>推荐路径,如非必要,请勿修改</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>   您上传的课件已超过上限，为不影响您的使用，  
请前往我的创作中进行删减。  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发布的文件夹不存在.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择导入项目的路径,如H:/一年级上册课件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择导出项目的路径，如</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出失败，请重试</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  正在准备解压  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课件包无法打开，请重试</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  导出成功  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导入错误，导入的文件名和当前的课件不匹配</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导入失败，请重试</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  导入完成，请点击课程设计打开课件  </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CDzsWebPageDialog</name>
    <message>
        <source>新建课件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>搜索课件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  您上传的课件已超过上限，为不影响您的使用，
  请前往我的创作中进行删减。  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发布的文件夹不存在.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上架失败，请重试</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已上架</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上架成功</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下载失败，请重试</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  正在准备解压  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课件包无法打开，请重新下载</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新课程未能登记到平台，课程列表中不会有它。请检查网络后再试。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平台没有应答，课程已按本机的文件打开；栏目状态等平台上的信息这次没有取到，稍后重新打开课程即可。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uploaded. The platform is putting the course in place, please wait…</source>
        <translation>已上传，平台正在发布课程，请稍候…</translation>
    </message>
    <message>
        <source>上架失败：未能将课程标记为已上架，课程现为未上架状态，请重新上架。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上架失败：平台未能解压课件，课程现为未上架状态，请重新上架。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CFaBuCourseDialog</name>
    <message>
        <source>发布课程至平台资源中心</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>      发布课程至平台课件中心</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确认是否上传至云盘，上传后可在其他电脑上登录查看课件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确认</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CPlaceholderEditorPage</name>
    <message>
        <source>返回课程列表</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开课程错误，请确认该文件是否完整。或将文件%1删除重新下载</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程：%1
项目文件夹：%2

课件编辑器尚未提供。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProjectUnpacker</name>
    <message>
        <source>解压失败，原有课件未改动</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
