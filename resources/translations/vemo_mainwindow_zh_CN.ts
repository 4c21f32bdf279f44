<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>VEMOMainWindow</name>
    <message>
        <source>%1 File(*.%1)</source>
        <translation>%1 文件(*.%1)</translation>
    </message>
    <message>
        <source>VEMOMainWindow</source>
        <translation>岚溪堂</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Window Title</source>
        <translation>窗口标题</translation>
    </message>
    <message>
        <source>test_about</source>
        <translation>test_about</translation>
    </message>
    <message>
        <source>test_flash</source>
        <translation>test_flash</translation>
    </message>
    <message>
        <source>test</source>
        <translation>test</translation>
    </message>
    <message>
        <source>openurl</source>
        <translation>openurl</translation>
    </message>
    <message>
        <source>showMyWidget</source>
        <translation>showMyWidget</translation>
    </message>
    <message>
        <source>showWindowMask</source>
        <translation>showWindowMask</translation>
    </message>
    <message>
        <source>showDialog</source>
        <translation>showDialog</translation>
    </message>
    <message>
        <source>captureScreen</source>
        <translation>captureScreen</translation>
    </message>
    <message>
        <source>Lan Xi Tang School Edition</source>
        <translation>岚溪堂 学校版</translation>
    </message>
    <message>
        <source>Lan Xi Tang Personal Edition</source>
        <translation>岚溪堂 个人版</translation>
    </message>
    <message>
        <source>The screen resolution is too low,
Please use screens with a resolution higher than 1024*768!</source>
        <translation>屏幕分辨率过低，
请使用分辨率高于1024*768的屏幕！</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Lan Xi Tang</source>
        <translation>岚溪堂</translation>
    </message>
    <message>
        <source>The address is not on the course server!</source>
        <translation>该地址不在课程服务器上！</translation>
    </message>
    <message>
        <source>An error ocurred when download file!</source>
        <translation>下载文件时出错！</translation>
    </message>
    <message>
        <source>Download file finished!</source>
        <translation>文件下载完成！</translation>
    </message>
    <message>
        <source>An error ocurred when upload head picture!</source>
        <translation>上传头像时出错！</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Parse Json Error!</source>
        <translation>用户数据解析错误！</translation>
    </message>
    <message>
        <source>This course program cannot run on this computer!</source>
        <translation>该课程程序无法在本电脑上运行！</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>更新文件丢失，请重新安装软件</source>
        <translation>更新文件丢失，请重新安装软件</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>“%1”没有下载：磁盘已满。请在磁盘上腾出空间，或另选一个磁盘上的文件夹，再下载一次。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”没有下载：选中的名称是一个文件夹。请换一个文件名，再下载一次。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”没有下载：选中的文件夹不能写入（它可能是只读的，或者你没有写入权限）。请另选一个你能写入的文件夹（例如“下载”或桌面），再下载一次。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”没有下载：文件不能保存到选中的位置。请另选一个文件夹（例如“下载”或桌面），再下载一次。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
