<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>FileDownloaderA</name>
    <message>
        <source>Unsupported address</source>
        <translation>不支持的地址</translation>
    </message>
    <message>
        <source>The server answered with another byte range.</source>
        <translation>服务器返回了其他字节范围。</translation>
    </message>
    <message>
        <source>The server answered with HTTP status %1.</source>
        <translation>服务器返回了HTTP状态%1。</translation>
    </message>
    <message>
        <source>The file on the server has changed.</source>
        <translation>服务器上的文件已更改。</translation>
    </message>
    <message>
        <source>The download ended after %1 of %2 bytes.</source>
        <translation>下载在%2字节中的%1字节处结束。</translation>
    </message>
    <message>
        <source>The server sent nothing for %1 s.</source>
        <translation>服务器已有%1秒没有发来任何数据。</translation>
    </message>
</context>
<context>
    <name>FileUploader</name>
    <message>
        <source>Unsupported address</source>
        <translation>不支持的地址</translation>
    </message>
    <message>
        <source>Network Error</source>
        <translation>网络错误</translation>
    </message>
</context>
<context>
    <name>PackageFailure</name>
    <message>
        <source>课程包没有下载：没能连上平台（网络不通，或者平台的服务器没有开）。已有的文件没有改动。请检查网络连接，再点一次下载。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程包没有下载完：下载时网络断开了。已经下载的部分留着，已有的文件没有改动。请检查网络，再点一次下载，会从断开的地方接着下载。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程包没有下载完：平台很久没有发来任何数据（网络太慢，或者平台太忙）。已经下载的部分留着，已有的文件没有改动。请稍后再点一次下载，会从断开的地方接着下载。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程包没有下载完：下载期间平台上的课程包换成了新的，已经下载的部分不能再用，已经删掉。已有的文件没有改动。请再点一次下载，会下载新的课程包。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程包没有下载：平台上没有这门课程的课程包（平台回答：文件不存在）。已有的文件没有改动。再点下载也不会成功：请告诉学校的平台管理员或负责这门课程的老师，请他们把这门课程重新发布到平台上。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程包没有下载：平台不允许下载这个课程包（平台回答：没有权限）。已有的文件没有改动。请退出后重新登录平台再试；仍然这样，请学校的平台管理员为你开通这门课程的下载。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程包没有下载：平台的服务器出了故障（平台回答：服务器错误）。已有的文件没有改动。请过几分钟再点一次下载；一直这样，请告诉学校的平台管理员。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程包没有下载：平台的回答里没有课程包。已有的文件没有改动。请再点一次下载；仍然这样，请告诉学校的平台管理员。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程包没有下载：存放课程包的文件夹“%1”在只读的磁盘上，写不进去。已有的文件没有改动。请让电脑的管理员把这个磁盘改为可以写入，或者把程序装到可以写入的位置，再点一次下载。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程包没有下载：你没有在存放课程包的文件夹“%1”里写入的权限（它是只读的，或者属于电脑上的其他用户）。已有的文件没有改动。请让电脑的管理员允许你写入这个文件夹，再点一次下载。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程包没有下载完：存放课程包的磁盘已满（文件夹“%1”所在的磁盘）。已经下载的部分留着，已有的文件没有改动。请在这个磁盘上腾出空间，再点一次下载，会从断开的地方接着下载。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程包没有下载：系统不让课程包写进存放它的文件夹“%1”。已有的文件没有改动。请检查这个磁盘，再点一次下载；仍然这样，请告诉电脑的管理员。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程包没能解压：要解压到的文件夹“%1”在只读的磁盘上。已有的文件没有改动。请让电脑的管理员把这个磁盘改为可以写入，或者把程序装到可以写入的位置，然后再试。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程包没能解压：你没有在文件夹“%1”里写入的权限（它是只读的，或者属于电脑上的其他用户）。已有的文件没有改动。请让电脑的管理员允许你写入这个文件夹，然后再试。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程包没能解压：磁盘已满（文件夹“%1”所在的磁盘）。已有的文件没有改动。请在这个磁盘上腾出空间，然后再试。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程包没能解压：系统不让解压出来的文件写进文件夹“%1”。已有的文件没有改动。请检查这个磁盘，然后再试；仍然这样，请告诉电脑的管理员。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>课程包不完整或已损坏，没能解压。已有的文件没有改动。请重新下载课程包；下载完仍然这样，说明平台上的课程包本身坏了，请告诉学校的平台管理员或负责这门课程的老师重新发布这门课程。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VEMOMainWindow</name>
    <message>
        <source>A download task is already running!</source>
        <translation>已有下载任务正在进行！</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Parse json error while download course zip.</source>
        <translation>下载课程包时课程数据解析错误。</translation>
    </message>
    <message>
        <source>An error ocurred when download file!</source>
        <translation>下载文件时出错！</translation>
    </message>
    <message>
        <source>This download task already exists, and it&apos;s finished!</source>
        <translation>该下载任务已存在，并且已经完成！</translation>
    </message>
    <message>
        <source>Free space of disk is not enough,
Please ensure that the hard disk has at least 500 MB of free space!</source>
        <translation>磁盘剩余空间不足，
请确保硬盘至少有500MB的剩余空间！</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>I Got It</source>
        <translation>我知道了</translation>
    </message>
    <message>
        <source>Download finished!</source>
        <translation>下载完成！</translation>
    </message>
    <message>
        <source>Extract file finished</source>
        <translation>解压完成</translation>
    </message>
    <message>
        <source>An error ocurred when extract file!</source>
        <translation>解压文件时出错！</translation>
    </message>
</context>
<context>
    <name>ZipProgressDialog</name>
    <message>
        <source>ZipProgressDialog</source>
        <translation>压缩进度</translation>
    </message>
    <message>
        <source>正在提取文件...</source>
        <translation>正在提取文件...</translation>
    </message>
    <message>
        <source>正在压缩...</source>
        <translation>正在压缩...</translation>
    </message>
    <message>
        <source>链接指向课件之外</source>
        <translation>链接指向课件之外</translation>
    </message>
    <message>
        <source>链接指向其上级文件夹</source>
        <translation>链接指向其上级文件夹</translation>
    </message>
    <message>
        <source>无法读取</source>
        <translation>无法读取</translation>
    </message>
    <message>
        <source>不是普通文件</source>
        <translation>不是普通文件</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>等%1项</source>
        <translation>等%1项</translation>
    </message>
    <message>
        <source>名称含有反斜杠</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>以下内容无法打包，课件包未生成：
%1
请删除这些链接或文件，或换成真正的文件夹和文件（它们在课程文件夹里的位置写在当天的日志里），然后再试。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没能打包：课程文件夹“%1”不在了（被删除、移走或改了名）。请把课程文件夹放回原处后再试。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没能打包：课程的文件读不出来，或者课程包写不进磁盘（磁盘可能已满）。请检查磁盘空间后再试。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>列不出里面的内容</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>以下文件夹列不出里面的内容，课件包未生成：
%1
课程所在的磁盘或网络位置不能完整列出文件夹的内容（例如用 davfs2 挂载的网盘）。请把课程复制到本机磁盘或学校的文件服务器上，然后再打包。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
