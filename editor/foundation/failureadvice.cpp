#include "failureadvice.h"

#include "mountabilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Kind = FailureAdvice::Kind;

// text: about a course that is there; placing: about a folder a course is being put into (a
// download, an unpack), where nothing is there yet to copy elsewhere; share: about a course on a
// share of the file server (null: the same words).
struct Words
{
    Kind kind;
    const char *text;
    const char *placing;
    const char *share;
};

const Words kWords[] = {
    {Kind::ReadOnlyMedium,
     QT_TRANSLATE_NOOP("FailureAdvice", "课程所在的位置不能写入（光盘、写保护的U盘，或以只读方式打开的共享文件夹）。请把课程文件夹复制到你可以写入的文件夹，再从那里打开。"),
     QT_TRANSLATE_NOOP("FailureAdvice", "所选的文件夹在不能写入的位置（光盘、写保护的U盘，或以只读方式打开的共享文件夹）。请选择一个你可以写入的文件夹，再试一次。"),
     QT_TRANSLATE_NOOP("FailureAdvice", "课程所在的共享文件夹（学校的文件服务器上）只许读取，不能写入。请管理员允许你写入这个共享文件夹，或者把课程文件夹复制到你可以写入的文件夹，再从那里打开。")},
    {Kind::NoRights,
     QT_TRANSLATE_NOOP("FailureAdvice", "你不能修改课程文件夹的这一部分（它被设为只读，或属于其他用户）。请让文件夹的所有者允许你写入，或者把课程文件夹复制到你自己的文件夹，再从那里打开。"),
     QT_TRANSLATE_NOOP("FailureAdvice", "你不能在所选的文件夹里写入（它被设为只读，或属于其他用户）。请让文件夹的所有者允许你写入，或者选择一个你自己的文件夹，再试一次。"),
     QT_TRANSLATE_NOOP("FailureAdvice", "文件服务器不许你修改共享文件夹里课程的这一部分（它被设为只读，或你的账户没有写入的权限）。请管理员允许你写入这个共享文件夹，或者把课程文件夹复制到你自己的文件夹，再从那里打开。")},
    {Kind::DiskFull,
     QT_TRANSLATE_NOOP("FailureAdvice", "课程所在的磁盘已满。请在磁盘上腾出空间，或者把课程文件夹复制到另一个磁盘，然后重试。"),
     QT_TRANSLATE_NOOP("FailureAdvice", "所选文件夹所在的磁盘已满。请在磁盘上腾出空间，或者选择另一个磁盘上的文件夹，再试一次。"),
     QT_TRANSLATE_NOOP("FailureAdvice", "课程所在的共享文件夹（学校的文件服务器上）已满，或者你在服务器上的空间用完了。请管理员在服务器上腾出空间，或者把课程文件夹复制到这台电脑上，然后重试。")},
    {Kind::Link,
     QT_TRANSLATE_NOOP("FailureAdvice", "课程中的一个文件夹是指向别处的链接，或者应是文件夹的地方是一个文件。为了不改动其他课程，程序不会通过它读写。请删除这个链接，换成真正的文件夹，然后重试。"),
     QT_TRANSLATE_NOOP("FailureAdvice", "所选文件夹的路径上有一个指向别处的链接，或者应是文件夹的地方是一个文件。请选择另一个文件夹，再试一次。"),
     nullptr},
    {Kind::Gone,
     QT_TRANSLATE_NOOP("FailureAdvice", "课程的一个文件或文件夹已经不在了（被删除或移走）。请重新打开课程；如果课程不完整，请重新下载。"),
     QT_TRANSLATE_NOOP("FailureAdvice", "所选的文件夹已经不在了（被删除或移走）。请重新选择一个文件夹，再试一次。"),
     nullptr},
    {Kind::TakenAway,
     QT_TRANSLATE_NOOP("FailureAdvice", "程序正在使用的一个课程文件被别的程序或别的电脑删掉了（可能另一台电脑上也有人正在同一个共享文件夹里编辑这门课程）。请再试一次，例如再保存一次；如果一再发生，请和同事约好，同一时间只在一台电脑上编辑这门课程。"),
     nullptr, nullptr},
    {Kind::InUse,
     QT_TRANSLATE_NOOP("FailureAdvice", "课程的一个文件正被别的程序使用，暂时不能替换或删除。请稍后再试一次。"),
     nullptr,
     QT_TRANSLATE_NOOP("FailureAdvice", "课程的一个文件正被另一台电脑打开，学校的文件服务器暂时不许替换或删除它（可能同事正在同一个共享文件夹里打开这门课程）。请稍后再试一次；如果一再发生，请同事关闭这门课程，然后再试。")},
    {Kind::Unsupported,
     QT_TRANSLATE_NOOP("FailureAdvice", "课程所在的文件系统不支持程序要做的这一步。请把课程文件夹复制到这台电脑的磁盘上，再从那里打开。"),
     QT_TRANSLATE_NOOP("FailureAdvice", "所选文件夹所在的文件系统不支持程序要做的这一步。请选择这台电脑磁盘上的一个文件夹，再试一次。"),
     QT_TRANSLATE_NOOP("FailureAdvice", "课程所在的共享文件夹（学校的文件服务器上）不支持程序要做的这一步。请把课程文件夹复制到这台电脑上编辑，编辑完再复制回去；或者请管理员检查这个共享文件夹的设置。")},
    {Kind::NoAnswer,
     QT_TRANSLATE_NOOP("FailureAdvice", "课程所在的位置没有回答（它在网络上，这台电脑和它的连接可能断了）。请稍等一会儿，再试一次（例如再保存一次）；如果一直这样，请检查网络连接。"),
     QT_TRANSLATE_NOOP("FailureAdvice", "所选文件夹所在的位置没有回答（它在网络上，这台电脑和它的连接可能断了）。请稍等一会儿，再试一次；如果一直这样，请检查网络连接，或者选择这台电脑上的一个文件夹。"),
     QT_TRANSLATE_NOOP("FailureAdvice", "学校的文件服务器没有回答（这台电脑和服务器的连接可能断了，或者服务器没有在运行）。请稍等一会儿，再试一次（例如再保存一次）；如果一直这样，请检查网络连接，或者请管理员看看文件服务器。")},
    // On a share, a step its client fails otherwise (EIO) is the connection's, told as NoAnswer.
    {Kind::Other,
     QT_TRANSLATE_NOOP("FailureAdvice", "系统拒绝读写课程的文件。请检查磁盘或U盘，或者把课程文件夹复制到别的位置，然后重试。"), nullptr,
     nullptr},
};

const Words &wordsOf(Kind kind)
{
    for (const Words &told : kWords) {
        if (told.kind == kind)
            return told;
    }
    return kWords[std::size(kWords) - 1];
}

} // namespace

FailureAdvice::Kind FailureAdvice::kindOf(int cause)
{
    return LocalCause::of(cause);
}

bool FailureAdvice::onShare(const QString &path)
{
    if (path.isEmpty())
        return false;
    // By the table of mounts first: a share whose server does not answer lets nothing on it be
    // opened, not even the folder its mount shows.
    if (MountAbilities::placeOf(path) == MountAbilities::Place::Share)
        return true;
    // The nearest folder that is there: a file may be gone, a folder not made yet.
    QString folder = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    for (;;) {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_PATH | O_CLOEXEC);
        if (fd >= 0) {
            const bool share = MountAbilities::place(fd) == MountAbilities::Place::Share;
            ::close(fd);
            return share;
        }
        const QString up = QFileInfo(folder).path();
        if (up == folder)
            return false;
        folder = up;
    }
}

QString FailureAdvice::words(int cause, const QString &path)
{
    return words(kindOf(cause), onShare(path));
}

QString FailureAdvice::wordsAt(int cause, const QString &where, const QString &path)
{
    if (where.isEmpty() || kindOf(cause) != Kind::Link)
        return words(cause, path);
    return tr("%1是一个指向别处的链接，或者是一个文件而不是文件夹。为了不改动其他课程，程序不会通过它读写。"
              "请删除这个链接，换成真正的文件夹（它在课程文件夹里的位置写在当天的日志里），然后重试。")
        .arg(where);
}

FailureAdvice::Kind FailureAdvice::kindOf(int cause, bool share)
{
    const Kind kind = LocalCause::of(cause);
    return share && kind == Kind::Other ? Kind::NoAnswer : kind;
}

QString FailureAdvice::words(Kind kind, bool share)
{
    const Words &told = wordsOf(share && kind == Kind::Other ? Kind::NoAnswer : kind);
    return tr(share && told.share ? told.share : told.text);
}

QString FailureAdvice::placingWords(int cause, const QString &path)
{
    const bool share = onShare(path);
    const Words &told = wordsOf(kindOf(cause, share));
    if (share && told.share)
        return tr(told.share);
    return tr(told.placing ? told.placing : told.text);
}
