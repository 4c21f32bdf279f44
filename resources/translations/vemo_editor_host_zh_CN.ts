<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CAddKeWenDialog</name>
    <message>
        <source>新建课文</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新建目录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入目录名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确认</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入课程名称</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CDianZiShuMainDialog</name>
    <message>
        <source>返回</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>返回主页</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>预览</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>效果预览</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存到本地</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开项目路径</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>       上传</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>同步到服务器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>       下载</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下载任务到本地</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图片左环绕</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图片占一行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图片右环绕</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>段首图标</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>描红</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消描红</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下划线</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>左对齐</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>居中对齐</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>右对齐</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>       拼音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拼音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>      圆点</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>圆点</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拼音字体</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>       声调</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>声调</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>      生字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>生字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消拼音字体</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>插入图片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>添加弹框</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除生字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>       数据导入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据导入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>       清除文本格式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清除文本格式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>     插入复选框</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>插入复选框</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>      空格占位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>空格占位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>        下划线可输入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下划线可输入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>     插入单选框</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>插入单选框</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>语文三年级下...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>背景图片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新建单元</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新建目录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>指派</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>详情</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提交</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>领取</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关于我们</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存成功</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>是否要上传课件？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请选择单元或者目录</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CMuBanXuanZeDialog</name>
    <message>
        <source>课文内容</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新建课文内容</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 栏目名称：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入栏目名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>类型：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图文排版</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>视频</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>练习</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>表单</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>汉语拼音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字词</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>其它</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新建栏目</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请先选择课文</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请先选择栏目</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CRenameItemDialog</name>
    <message>
        <source>重命名</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确认</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CTreeWidget</name>
    <message>
        <source>第一单元</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关于我们</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新建单元</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新建目录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重命名</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新增模块</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>单元不能命名为“关于我们”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除单元将会删除单元内的全部内容，
是否删除？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除课文将会删除课文内的全部内容，
是否删除？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-复制</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CYuLanPictureDialog</name>
    <message>
        <source>Dialog</source>
        <translation>模板预览</translation>
    </message>
</context>
<context>
    <name>CharacterStrip</name>
    <message>
        <source>生字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>是否删除该生字？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>仅剩一个生字，不能删除。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CourseOpener</name>
    <message>
        <source>打开课程错误，请确认该文件是否完整。或将文件%1删除重新下载</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开文件错误frameJsPath,请确认。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CourseSaver</name>
    <message>
        <source>页面没有保存成功，原来的文件保留不变：%1
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程文件没有全部保存成功，请检查项目文件夹：%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CourseTemplateCopy</name>
    <message>
        <source>源文件损坏,请重新安装</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程名称或项目路径不能用作文件夹：%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HostSlots</name>
    <message>
        <source>图片 (*.png *.jpg *.jpeg *.bmp *.gif)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>视频 (*.mp4 *.webm *.flv *.avi)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音频 (*.mp3 *.wav *.ogg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StripEditing</name>
    <message>
        <source>重命名</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>是否删除该栏目？%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>是否删除该内容？</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TemplatePageMaker</name>
    <message>
        <source>模板“%1”的文件夹名称无效：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模板“%1”的页面地址无效：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>找不到页面模板：%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
