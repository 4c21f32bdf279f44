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
        <source>请选择课程文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>该保存路径下已有同名课件，请更换课程名称或保存路径</source>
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
    <message>
        <source>请再导出一次。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出没有完成，课程和导出位置原有的文件都没有改动。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请确认要导入的课程文件夹完整，再导入一次。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导入没有完成，课程原来的文件没有改动。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本机旧副本</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本机旧副本（%1 份）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取回平台上的版本时，本机原来的那份改了名留在课程文件夹旁边（“%1（本机旧副本 …）”）。点这里打开它查看。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 留下的旧副本</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  这门课程的本机旧副本已经不在课程文件夹旁边了。</source>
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
        <source>已上架</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上架成功</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  正在准备解压  </source>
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
        <source>新课程没有建成：课程模板没有下载成功。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程没有下载成功。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你本机的这份课程保留不变。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平台上的版本没有取回，本机这份保留为“%1”。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开的是本机旧副本“%1”，不是课程本身；它不能发布。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>从平台下载的课程“%1”不完整：课程包里没有%2，打不开。再下载一次也一样：请告诉学校的平台管理员或负责这门课程的老师，请他们重新发布这门课程。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本机旧副本“%1”不完整：%2不在了或已损坏，打不开。课程本身不受影响：要编辑这门课程，请在课程列表中点它的“课程设计”。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程“%1”在这台电脑上的这一份不完整：%2不在了或已损坏，打不开。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平台的课程服务器没有回应，现在不能从平台重新下载。请检查网络，再点一次“课程设计”。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平台上没有这门课程的课程包，不能从平台重新下载。请把一份完整的课程文件夹（备份或U盘里的，或者同事那里的）复制过来，替换这一份。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

要从平台重新下载这门课程吗？本机这份不会删除，会改名为“%1”留在同一个文件夹里，以后可以在课程列表中点这门课程的“本机旧副本”打开它。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重新下载</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不下载</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没能把本机这份改名留着，所以没有重新下载；本机这份没有改动。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在查看平台上这门课程的版本…</source>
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
        <source>课程“%1”打不开：课程文件夹不在了（被删除、移走或改了名）。请把课程文件夹放回原处，或回到课程列表用“课程设计”重新下载这门课程。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程：%1

这里还不能编辑课程：课件编辑器尚未提供。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CourseDownload</name>
    <message>
        <source>平台的课程服务器没有回应，没能下载课程包。请检查网络，再点一次“课程设计”；如果一直这样，请联系平台的管理员。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下载到的课程包打不开。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没能把课程包存到这台电脑上。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下载时平台的课程服务器停止了回应，课程包没有下载完。请稍后再点一次“课程设计”；如果一直这样，请联系平台的管理员。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下载时和平台的连接断开了，课程包没有下载完。请检查网络，再点一次“课程设计”；如果一直这样，请联系平台的管理员。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下载到的课程包和平台上的一样，是平台上的课程包本身坏了，再下载也一样。请告诉学校的平台管理员或负责这门课程的老师，请他们重新发布这门课程。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请再点一次“课程设计”重新下载；下载完仍然这样，说明平台上的课程包本身坏了，请告诉学校的平台管理员或负责这门课程的老师，请他们重新发布这门课程。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平台上没有这个课程模板的课程包，没有可以下载的。请告诉学校的平台管理员，请他把这个课程模板重新放到平台上；也可以先选别的模板新建课程。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平台上没有这门课程的课程包，没有可以下载的。请告诉学校的平台管理员或负责这门课程的老师，请他们把这门课程重新发布到平台上。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这门课程在这台电脑上没有可以存放的文件夹。请回到课程列表重新选择存放课程的文件夹，再点一次“课程设计”。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CoursePublication</name>
    <message>
        <source>发布的文件夹不存在.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有发布，平台上的版本保留不变。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没能连上平台的课程服务器，看不到平台上这门课程的版本，所以没有发布，平台上的版本保留不变。请检查网络后再上传；一直这样，请联系管理员。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上架失败，请重试</source>
        <translation type="unfinished"></translation>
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
    <name>CourseRow</name>
    <message>
        <source>新课程未能登记到平台：平台没有接受这门课程的登记（它的回答已记在日志里），课程列表中不会有它。请告诉学校的平台管理员。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程信息未能保存到平台：平台没有接受这次修改（它的回答已记在日志里）。请告诉学校的平台管理员。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程详情</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程封面</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>所属年级</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>学期</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>所选科目</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（空）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程信息未能保存到平台：平台上已经没有这门课程了。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1：现在是%2，您打开时是%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用我的设置替换</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保留对方的修改</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>在您打开这门课程的设置之后，有人在平台上修改了它：
%1

您的修改还没有保存。
“保留对方的修改”：平台上留着对方的版本，设置框里换上对方改过的项，您改过的项仍在框里，再按“确认”才保存。
“用我的设置替换”：用框里您的全部设置替换对方的版本。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新课程未能登记到平台：课程详情太长，平台一次最多收下%1个字，它有%2个字。请删减课程详情后再试。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程信息没有保存到平台：课程详情太长，平台一次最多收下%1个字，它有%2个字。请删减课程详情后再按“确认”。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新课程可能没有登记到平台：平台没有回应，课程列表中可能没有它。请检查网络后再试。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程信息可能没有保存到平台：平台没有回应。请检查网络后再修改一次。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程信息没有保存到平台：平台没有回应，上一次的修改是否已经保存还不知道，所以这次没有写入。请检查网络后再按“确认”。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CourseVersionCheck</name>
    <message>
        <source>本机这份取得时，平台上还没有发布过这门课程</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本机这份是按 %1 发布的版本取得或发布的</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取回平台版本</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开本机这份</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没能把本机这份改名保留，所以没有取回平台上的版本；课程按本机这份打开。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>仍然发布</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保留平台版本</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1（本机旧副本 %2）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本机这份没有版本记录（它是在开始记录版本之前取得的，或是复制、导入来的）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平台上已经发布过这门课程</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平台上这门课程的版本是 %1 发布的</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1，比本机这份新：%2。

发布会用本机这份替换平台上的版本，那次发布的修改会从平台上消失。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1；%2，无法确定它是否包含平台上的版本。

发布会用本机这份替换平台上的版本，平台上版本中本机没有的修改会从平台上消失。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本机这份是按平台上较早的一次发布取得或发布的</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平台上这门课程有另一次发布</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平台上有这门课程更新的版本</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平台上有这门课程更新的版本（%1 发布）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1，比本机这份新：%2。

要取回平台上的版本吗？本机这份不会删除，会改名为“%3”留在同一个文件夹里，以后可以在课程列表中点这门课程的“本机旧副本”打开它。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>就在这次打包、上传的时候，有人发布了这门课程，本机这份还没有替换它。
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这是这门课程的本机旧副本“%1”，不是课程本身。在这里做的修改只保存在这份旧副本里：课程本身没有这些修改，平台上也没有，旧副本也不能上传。

要把修改放进课程：在旧副本里选中要用的内容复制（在课程列表中点这门课程的“本机旧副本”可以再打开它），再点这门课程的“课程设计”打开课程本身，粘贴到相应的页面里，保存后上传。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProjectUnpacker</name>
    <message>
        <source>课程包没能解压到这台电脑上。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这门课程的名称或存放的位置不能用作文件夹，课程包没有解压。请给课程换一个不含 / \ : * ? &quot; &lt; &gt; | 这些符号的名称，然后再试；如果仍然这样，请联系平台的管理员。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程包不完整或已损坏，没能解压。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
