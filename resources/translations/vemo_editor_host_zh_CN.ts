<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CAddKeWenDialog</name>
    <message>
        <source>新建课文</source>
        <translation>新建课文</translation>
    </message>
    <message>
        <source>新建目录</source>
        <translation>新建目录</translation>
    </message>
    <message>
        <source>请输入目录名称</source>
        <translation>请输入目录名称</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>请输入课程名称</source>
        <translation>请输入课程名称</translation>
    </message>
</context>
<context>
    <name>CDianZiShuMainDialog</name>
    <message>
        <source>返回</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>返回主页</source>
        <translation>返回主页</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>效果预览</source>
        <translation>效果预览</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>保存到本地</source>
        <translation>保存到本地</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>打开项目路径</source>
        <translation>打开项目路径</translation>
    </message>
    <message>
        <source>       上传</source>
        <translation>       上传</translation>
    </message>
    <message>
        <source>同步到服务器</source>
        <translation>同步到服务器</translation>
    </message>
    <message>
        <source>       下载</source>
        <translation>       下载</translation>
    </message>
    <message>
        <source>下载任务到本地</source>
        <translation>下载任务到本地</translation>
    </message>
    <message>
        <source>图片左环绕</source>
        <translation>图片左环绕</translation>
    </message>
    <message>
        <source>图片占一行</source>
        <translation>图片占一行</translation>
    </message>
    <message>
        <source>图片右环绕</source>
        <translation>图片右环绕</translation>
    </message>
    <message>
        <source>段首图标</source>
        <translation>段首图标</translation>
    </message>
    <message>
        <source>描红</source>
        <translation>描红</translation>
    </message>
    <message>
        <source>取消描红</source>
        <translation>取消描红</translation>
    </message>
    <message>
        <source>下划线</source>
        <translation>下划线</translation>
    </message>
    <message>
        <source>左对齐</source>
        <translation>左对齐</translation>
    </message>
    <message>
        <source>居中对齐</source>
        <translation>居中对齐</translation>
    </message>
    <message>
        <source>右对齐</source>
        <translation>右对齐</translation>
    </message>
    <message>
        <source>       拼音</source>
        <translation>       拼音</translation>
    </message>
    <message>
        <source>拼音</source>
        <translation>拼音</translation>
    </message>
    <message>
        <source>      圆点</source>
        <translation>      圆点</translation>
    </message>
    <message>
        <source>圆点</source>
        <translation>圆点</translation>
    </message>
    <message>
        <source>拼音字体</source>
        <translation>拼音字体</translation>
    </message>
    <message>
        <source>       声调</source>
        <translation>       声调</translation>
    </message>
    <message>
        <source>声调</source>
        <translation>声调</translation>
    </message>
    <message>
        <source>      生字</source>
        <translation>      生字</translation>
    </message>
    <message>
        <source>生字</source>
        <translation>生字</translation>
    </message>
    <message>
        <source>取消拼音字体</source>
        <translation>取消拼音字体</translation>
    </message>
    <message>
        <source>插入图片</source>
        <translation>插入图片</translation>
    </message>
    <message>
        <source>添加弹框</source>
        <translation>添加弹框</translation>
    </message>
    <message>
        <source>删除生字</source>
        <translation>删除生字</translation>
    </message>
    <message>
        <source>       数据导入</source>
        <translation>       数据导入</translation>
    </message>
    <message>
        <source>数据导入</source>
        <translation>数据导入</translation>
    </message>
    <message>
        <source>       清除文本格式</source>
        <translation>       清除文本格式</translation>
    </message>
    <message>
        <source>清除文本格式</source>
        <translation>清除文本格式</translation>
    </message>
    <message>
        <source>     插入复选框</source>
        <translation>     插入复选框</translation>
    </message>
    <message>
        <source>插入复选框</source>
        <translation>插入复选框</translation>
    </message>
    <message>
        <source>      空格占位</source>
        <translation>      空格占位</translation>
    </message>
    <message>
        <source>空格占位</source>
        <translation>空格占位</translation>
    </message>
    <message>
        <source>        下划线可输入</source>
        <translation>        下划线可输入</translation>
    </message>
    <message>
        <source>下划线可输入</source>
        <translation>下划线可输入</translation>
    </message>
    <message>
        <source>     插入单选框</source>
        <translation>     插入单选框</translation>
    </message>
    <message>
        <source>插入单选框</source>
        <translation>插入单选框</translation>
    </message>
    <message>
        <source>语文三年级下...</source>
        <translation>语文三年级下...</translation>
    </message>
    <message>
        <source>背景图片</source>
        <translation>背景图片</translation>
    </message>
    <message>
        <source>新建单元</source>
        <translation>新建单元</translation>
    </message>
    <message>
        <source>新建目录</source>
        <translation>新建目录</translation>
    </message>
    <message>
        <source>指派</source>
        <translation>指派</translation>
    </message>
    <message>
        <source>详情</source>
        <translation>详情</translation>
    </message>
    <message>
        <source>提交</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>领取</source>
        <translation>领取</translation>
    </message>
    <message>
        <source>关于我们</source>
        <translation>关于我们</translation>
    </message>
    <message>
        <source>保存成功</source>
        <translation>保存成功</translation>
    </message>
    <message>
        <source>是否要上传课件？</source>
        <translation>是否要上传课件？</translation>
    </message>
    <message>
        <source>请选择单元或者目录</source>
        <translation>请选择单元或者目录</translation>
    </message>
    <message>
        <source>有修改没有保存成功。
继续编辑：留在这里，修改还在屏幕上。
不保存继续：用的是磁盘上原来的内容，修改还在屏幕上。</source>
        <translation>有修改没有保存成功。
继续编辑：留在这里，修改还在屏幕上。
不保存继续：用的是磁盘上原来的内容，修改还在屏幕上。</translation>
    </message>
    <message>
        <source>不保存继续</source>
        <translation>不保存继续</translation>
    </message>
    <message>
        <source>有修改没有保存成功。
继续编辑：留在这里，修改还在屏幕上。
不保存离开：没有保存成功的修改会丢失。</source>
        <translation>有修改没有保存成功。
继续编辑：留在这里，修改还在屏幕上。
不保存离开：没有保存成功的修改会丢失。</translation>
    </message>
    <message>
        <source>不保存离开</source>
        <translation>不保存离开</translation>
    </message>
    <message>
        <source>继续编辑</source>
        <translation>继续编辑</translation>
    </message>
    <message>
        <source>这台电脑上没有可以打开文件夹的程序（文件管理器），课件的文件夹没有打开。请先安装一个文件管理器，再点“打开”。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开文件夹的程序（文件管理器）没有启动，课件的文件夹没有打开。请稍后再点“打开”。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CMuBanXuanZeDialog</name>
    <message>
        <source>课文内容</source>
        <translation>课文内容</translation>
    </message>
    <message>
        <source>新建课文内容</source>
        <translation>新建课文内容</translation>
    </message>
    <message>
        <source> 栏目名称：</source>
        <translation> 栏目名称：</translation>
    </message>
    <message>
        <source>请输入栏目名称</source>
        <translation>请输入栏目名称</translation>
    </message>
    <message>
        <source>类型：</source>
        <translation>类型：</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>图文排版</source>
        <translation>图文排版</translation>
    </message>
    <message>
        <source>视频</source>
        <translation>视频</translation>
    </message>
    <message>
        <source>练习</source>
        <translation>练习</translation>
    </message>
    <message>
        <source>图片</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>表单</source>
        <translation>表单</translation>
    </message>
    <message>
        <source>汉语拼音</source>
        <translation>汉语拼音</translation>
    </message>
    <message>
        <source>字词</source>
        <translation>字词</translation>
    </message>
    <message>
        <source>其它</source>
        <translation>其它</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>新建栏目</source>
        <translation>新建栏目</translation>
    </message>
    <message>
        <source>请先选择课文</source>
        <translation>请先选择课文</translation>
    </message>
    <message>
        <source>请先选择栏目</source>
        <translation>请先选择栏目</translation>
    </message>
</context>
<context>
    <name>CRenameItemDialog</name>
    <message>
        <source>重命名</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>确认</translation>
    </message>
</context>
<context>
    <name>CTreeWidget</name>
    <message>
        <source>第一单元</source>
        <translation>第一单元</translation>
    </message>
    <message>
        <source>关于我们</source>
        <translation>关于我们</translation>
    </message>
    <message>
        <source>新建单元</source>
        <translation>新建单元</translation>
    </message>
    <message>
        <source>新建目录</source>
        <translation>新建目录</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>新增模块</source>
        <translation>新增模块</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>单元不能命名为“关于我们”</source>
        <translation>单元不能命名为“关于我们”</translation>
    </message>
    <message>
        <source>-复制</source>
        <translation>-复制</translation>
    </message>
    <message>
        <source>单元“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课文“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除单元会把单元里的全部课文从课程中去掉。它们的文件会在课程文件夹里存放删除内容的地方保留%1天（位置会写在当天的日志里），之后才彻底删除。
是否删除？</source>
        <translation>删除单元会把单元里的全部课文从课程中去掉。它们的文件会在课程文件夹里存放删除内容的地方保留%1天（位置会写在当天的日志里），之后才彻底删除。
是否删除？</translation>
    </message>
    <message>
        <source>删除课文会把课文里的全部内容从课程中去掉。它的文件会在课程文件夹里存放删除内容的地方保留%1天（位置会写在当天的日志里），之后才彻底删除。
是否删除？</source>
        <translation>删除课文会把课文里的全部内容从课程中去掉。它的文件会在课程文件夹里存放删除内容的地方保留%1天（位置会写在当天的日志里），之后才彻底删除。
是否删除？</translation>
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
        <translation>生字</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>是否删除该生字？</source>
        <translation>是否删除该生字？</translation>
    </message>
    <message>
        <source>仅剩一个生字，不能删除。</source>
        <translation>仅剩一个生字，不能删除。</translation>
    </message>
</context>
<context>
    <name>CourseFilesWait</name>
    <message>
        <source>不等了</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>刚开始等</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已经等了 %1 秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程“%1”的课程文件正由另一个程序保存（%2），保存完课程就会打开。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程“%1”的课程文件由用户 %2 在电脑 %3 上的 %4 占用（%5），但它已经 %6 秒没有动静（那台电脑可能关机了，或者程序已经退出）。课程会在 %7 秒内自己打开，请稍候。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在等用户 %2 在电脑 %3 上的 %4 保存完课程“%1”的课程文件（%5），保存完课程就会打开。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CourseMergeNotice</name>
    <message>
        <source>%1：你删除了它，但另一边改过它或它里面的内容，所以它整个保留了下来，文件也放回了原处。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1：另一边删除了它，但你改过它或它里面的内容，所以它整个保留了下来。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1：两边各自新建了编号相同的一项，现在两项都在，你的这一项换了新的编号和文件夹。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1：两边都改了名字，用的是你的，另一边改成的是“%2”。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>单元“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一个单元</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课文“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一个课文</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>栏目“%1”</source>
        <translation type="unfinished">栏目“%1”</translation>
    </message>
    <message>
        <source>一个栏目</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>页面“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一个页面</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1的%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1%2的%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你打开课程“%1”以后，另一个程序也保存了它的课程文件。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>两边对课文、栏目和页面的修改都保留下来了，课程会按保存后的样子重新读入。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1：它的文件找不到了，没有保留。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>两边的修改合在了一起，课程会按保存后的样子重新读入：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你打开课程“%1”以后，另一个程序也保存了它的课程文件。一边删除了%2，另一边改过它，本应整个保留下来，但它的文件找不到了。保留还找得到的部分，还是把它删除？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>、</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>单元的顺序</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1里课文的顺序</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1里栏目的顺序</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1里页面的顺序</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1：两边都调整了顺序，而且调得不一样，用的是你刚保存的顺序，另一边调好的顺序没有用上。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1：另一边删除了它，这里也去掉了。它的文件放在课程文件夹里存放删除内容的地方（位置写在当天的日志里），%2天内可以找回。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1：你删除了它，但另一边改过它或它里面的内容，所以它保留了下来，找得到的文件也放回了原处；其中%2的文件找不到了，没有保留。</source>
        <translation>%1：你删除了它，但另一边改过它或它里面的内容，所以它保留了下来，找得到的文件也放回了原处；其中%2的文件找不到了，没有保留。</translation>
    </message>
    <message>
        <source>%1：另一边删除了它，但你改过它或它里面的内容，所以它保留了下来；其中%2的文件找不到了，没有保留。</source>
        <translation>%1：另一边删除了它，但你改过它或它里面的内容，所以它保留了下来；其中%2的文件找不到了，没有保留。</translation>
    </message>
</context>
<context>
    <name>CourseOpener</name>
    <message>
        <source>The course %1 held a record of an interrupted save that does not match its files, so it was not followed.
The record was put aside and nothing in the course was changed.</source>
        <translation>课程 %1 中有一份中断保存的记录，与课程的文件对不上，因此没有照它执行。
这份记录已被放到一旁，课程中的文件都没有改动。</translation>
    </message>
    <message>
        <source>The course files of %1 could not be checked before the course opens.
%2</source>
        <translation>打开课程前没能检查课程%1的课程文件。
%2</translation>
    </message>
    <message>
        <source>上次保存课程%1的课程文件时被中断，课程文件没能恢复完整：恢复之前，这门课程不能打开、发布或打包。
%2</source>
        <translation>上次保存课程%1的课程文件时被中断，课程文件没能恢复完整：恢复之前，这门课程不能打开、发布或打包。
%2</translation>
    </message>
</context>
<context>
    <name>CourseSaver</name>
    <message>
        <source>课程文件没有全部保存成功：%1
%2</source>
        <translation>课程文件没有全部保存成功：%1
%2</translation>
    </message>
    <message>
        <source>课程“%1”没有保存：课程文件夹已经不在了（被删除、移走或改了名），修改只在屏幕上。要留下这些修改，请先把页面上的内容复制出来（例如粘贴到记事本里），再把课程文件夹放回原处，重新打开课程。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请等它保存完，或在那边关闭这门课程，然后再保存。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请等它保存完，或在那边关闭这门课程，然后再打开。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程“%1”的课程文件现在不能保存：它们的锁文件属于用户 %2，你既不能使用也不能替换它，所以无法知道 %2 是不是正在保存。请过一会儿再保存；如果一直这样，请让 %2 或管理员删除这个锁文件（它在这台电脑上的位置写在当天的日志里），或者允许你在课程文件夹里写入。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程“%1”的课程文件现在不能检查：它们的锁文件属于用户 %2，你既不能使用也不能替换它，所以无法知道 %2 是不是正在保存。请过一会儿再打开课程；如果一直这样，请让 %2 或管理员删除这个锁文件（它在这台电脑上的位置写在当天的日志里），或者允许你在课程文件夹里写入。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程“%1”的课程文件正由另一个程序保存。%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你打开课程“%1”以后，另一个程序保存了它的课程文件。用你的覆盖它们（那边加上或改过的课文、栏目和页面会丢失），还是保留那边的，重新读入课程（你此后对课文、栏目和页面的修改会丢失）？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用我的覆盖</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保留那边的</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保留找得到的部分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除它</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程“%1”的课程文件由用户 %2 在电脑 %3 上的 %4 占用，但它已经 %5 秒没有动静（那台电脑可能关机了，或者程序已经退出）。请在 %6 以后再保存。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程“%1”的课程文件由用户 %2 在电脑 %3 上的 %4 占用，但它已经 %5 秒没有动静（那台电脑可能关机了，或者程序已经退出）。请在 %6 以后再打开这门课程。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程“%1”的课程文件正由用户 %4 在电脑 %5 上的 %2（进程 %3）保存。%6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程“%1”没有保存，你的修改还在屏幕上。
%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CourseTemplateCopy</name>
    <message>
        <source>源文件损坏,请重新安装</source>
        <translation>源文件损坏,请重新安装</translation>
    </message>
    <message>
        <source>课程名称或项目路径不能用作文件夹：%1</source>
        <translation>课程名称或项目路径不能用作文件夹：%1</translation>
    </message>
</context>
<context>
    <name>CourseTreeFolders</name>
    <message>
        <source>%1没有删除：%2是一个链接，指向课程以外的地方，删除会删掉那里的文件。请先删除这个链接（它在课程文件夹里的位置写在当天的日志里），或把它换成真正的文件夹，再删除。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有复制：%1是一个链接，指向课程以外的地方，复制出的文件会写到那里。请先删除这个链接（它在课程文件夹里的位置写在当天的日志里），或把它换成真正的文件夹，再复制。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有新建：%1是一个链接，指向课程以外的地方，新建的栏目和页面会写到那里。请先删除这个链接（它在课程文件夹里的位置写在当天的日志里），或把它换成真正的文件夹，再新建。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1没有删除，课程里仍保留着它。%2</source>
        <translation>%1没有删除，课程里仍保留着它。%2</translation>
    </message>
    <message>
        <source>%1没有删除，课程里仍保留着它，但它的文件现在放不回原处，还在课程文件夹里存放删除内容的地方。等课程所在的地方又能写入时（下次保存或重新打开这门课程时），它们会自动放回原处；在那之前，它的页面打不开。</source>
        <translation>%1没有删除，课程里仍保留着它，但它的文件现在放不回原处，还在课程文件夹里存放删除内容的地方。等课程所在的地方又能写入时（下次保存或重新打开这门课程时），它们会自动放回原处；在那之前，它的页面打不开。</translation>
    </message>
</context>
<context>
    <name>HostSlots</name>
    <message>
        <source>图片 (*.png *.jpg *.jpeg *.bmp *.gif)</source>
        <translation>图片 (*.png *.jpg *.jpeg *.bmp *.gif)</translation>
    </message>
    <message>
        <source>视频 (*.mp4 *.webm *.flv *.avi)</source>
        <translation>视频 (*.mp4 *.webm *.flv *.avi)</translation>
    </message>
    <message>
        <source>音频 (*.mp3 *.wav *.ogg)</source>
        <translation>音频 (*.mp3 *.wav *.ogg)</translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation>选择文件</translation>
    </message>
</context>
<context>
    <name>HostStrips</name>
    <message>
        <source>栏目“%1”</source>
        <translation>栏目“%1”</translation>
    </message>
    <message>
        <source>页面“%1”</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LessonCopy</name>
    <message>
        <source>课文已复制，但有 %1 个页面的文件没能全部复制（磁盘可能已满，或者没有写入权限）。请腾出磁盘空间或取得写入权限后，删除这份复制，再复制一次。</source>
        <translation>课文已复制，但有 %1 个页面的文件没能全部复制（磁盘可能已满，或者没有写入权限）。请腾出磁盘空间或取得写入权限后，删除这份复制，再复制一次。</translation>
    </message>
    <message>
        <source>课文已复制，但下面这些是指向课程以外的链接，没有复制，复制出的页面里缺少它们。需要它们时，请把链接换成真正的文件夹或文件（它们在课程文件夹里的位置写在当天的日志里），删除这份复制，再复制一次：
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有复制课文“%1”：它的页面文件已经不在课程文件夹里了，可能另一个程序删除了它。复制出的页面会是空的，所以什么也没有复制。请先保存课程，看两边的修改合在一起以后的样子；它还在的话，再复制一次。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课文“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有复制单元“%1”：其中%2的页面文件已经不在课程文件夹里了，可能另一个程序删除了它们。复制出的页面会是空的，所以什么也没有复制。请先保存课程，看两边的修改合在一起以后的样子；它们还在的话，再复制一次。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>、</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MediaImport</name>
    <message>
        <source>文件名不能用作文件：%1</source>
        <translation>文件名不能用作文件：%1</translation>
    </message>
    <message>
        <source>这个页面放不下这个文件：%1</source>
        <translation>这个页面放不下这个文件：%1</translation>
    </message>
    <message>
        <source>视频上传失败</source>
        <translation>视频上传失败</translation>
    </message>
    <message>
        <source>文件导入失败：%1</source>
        <translation>文件导入失败：%1</translation>
    </message>
    <message>
        <source>文件下载失败：%1</source>
        <translation>文件下载失败：%1</translation>
    </message>
    <message>
        <source>文件已经下载到页面的文件夹，但没能放进它的页面，请在页面上重新选择：%1</source>
        <translation>文件已经下载到页面的文件夹，但没能放进它的页面，请在页面上重新选择：%1</translation>
    </message>
    <message>
        <source>文件已经下载到页面的文件夹，但页面在下载期间改过，没有放进去，请在页面上重新选择：%1</source>
        <translation>文件已经下载到页面的文件夹，但页面在下载期间改过，没有放进去，请在页面上重新选择：%1</translation>
    </message>
    <message>
        <source>文件还在下载</source>
        <translation>文件还在下载</translation>
    </message>
    <message>
        <source>不等了，离开</source>
        <translation>不等了，离开</translation>
    </message>
    <message>
        <source>还有 %1 个文件在下载，下载完就放进它们的页面：
%2</source>
        <translation>还有 %1 个文件在下载，下载完就放进它们的页面：
%2</translation>
    </message>
    <message>
        <source>没有等下载完成，这些文件没有放进页面，请以后在页面上重新选择：
%1</source>
        <translation>没有等下载完成，这些文件没有放进页面，请以后在页面上重新选择：
%1</translation>
    </message>
    <message>
        <source>“%1”没有放进页面：%2是一个指向课程以外的链接，文件会写到别的课程里去。请删除这个链接（它在课程文件夹里的位置写在当天的日志里），或把它换成真正的文件夹，再选一次。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageCopy</name>
    <message>
        <source>%1（副本）</source>
        <translation>%1（副本）</translation>
    </message>
    <message>
        <source>%1（副本%2）</source>
        <translation>%1（副本%2）</translation>
    </message>
</context>
<context>
    <name>PageOnDisk</name>
    <message>
        <source>这一页在你上次打开以后，又被%1保存过，现在显示的是保存后的内容。</source>
        <translation>这一页在你上次打开以后，又被%1保存过，现在显示的是保存后的内容。</translation>
    </message>
    <message>
        <source>这一页又被%1保存过。你正在编辑的地方在保存后的内容里找不到，这一页还是你看到的样子；保存时会问你留哪一份。</source>
        <translation>这一页又被%1保存过。你正在编辑的地方在保存后的内容里找不到，这一页还是你看到的样子；保存时会问你留哪一份。</translation>
    </message>
    <message>
        <source>这一页又被%1保存过。你在它重新读入之前点了这一页，所以这一页还是你看到的样子；保存时会问你留哪一份。</source>
        <translation>这一页又被%1保存过。你在它重新读入之前点了这一页，所以这一页还是你看到的样子；保存时会问你留哪一份。</translation>
    </message>
</context>
<context>
    <name>StripEditing</name>
    <message>
        <source>重命名</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>是否删除该栏目？%1</source>
        <translation>是否删除该栏目？%1</translation>
    </message>
    <message>
        <source>是否删除该内容？</source>
        <translation>是否删除该内容？</translation>
    </message>
</context>
<context>
    <name>TemplatePageMaker</name>
    <message>
        <source>平台上模板“%1”的设置有误（文件夹名称无效）。请联系平台的管理员。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平台上模板“%1”的设置有误（页面地址无效），这一页没有建成。请联系平台的管理员。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平台上没有找到这种页面的模板（平台可能没有回应），这一页没有建成。请稍后再试；如果仍然这样，请联系平台的管理员。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WorkingWord</name>
    <message>
        <source>正在保存……</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在打开课程……</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
