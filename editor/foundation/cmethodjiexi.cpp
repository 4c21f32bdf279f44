#include "cmethodjiexi.h"

#include "editorglobals.h"
#include "grouprights.h"

#include <QAtomicInt>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace {

// One writer at a time: lines from several threads never interleave.
QMutex g_logMutex;
QAtomicInt g_logReportsFailure(1);

void appendLogLine(const QDateTime &now, const QString &text, bool reportFailure)
{
    // Substituted in one pass, so a "%1" inside the text stays as it is.
    const QString line = QStringLiteral("[%1] %2%3")
                             .arg(now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), text,
                                  QStringLiteral("\r\n"));

    QMutexLocker locker(&g_logMutex);
    QDir current = QDir::current();
    if (!QFileInfo(current.filePath(QStringLiteral("system_log"))).isDir()
        && !current.mkpath(QStringLiteral("system_log"))) {
        locker.unlock();
        if (reportFailure)
            appendLogLine(now, QStringLiteral("创建systemlog文件夹失败"), false);
        return;
    }
    QFile file(current.filePath(CMethodJieXi::systemLogFileName(now.date())));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(line.toLocal8Bit());
    file.flush();
    file.close();
}

// Removes a folder's files and sub-folders, then the folder. Hidden entries are not listed, so a
// folder holding one stays. A link is removed itself; following it would empty a folder outside
// the tree.
void removeTree(const QString &path)
{
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() || !entry.isDir())
            QFile::remove(entry.absoluteFilePath());
        else
            removeTree(entry.absoluteFilePath());
    }
    QDir().rmdir(path);
}

} // namespace

void CMethodJieXi::writeSystemLog(QString text)
{
    writeSystemLogAt(QDateTime::currentDateTime(), text);
}

void CMethodJieXi::writeSystemLogAt(const QDateTime &now, const QString &text)
{
    appendLogLine(now, text, g_logReportsFailure.loadAcquire() != 0);
}

void CMethodJieXi::setSystemLogReportsFailure(bool on)
{
    g_logReportsFailure.storeRelease(on ? 1 : 0);
}

QString CMethodJieXi::systemLogFileName(const QDate &date)
{
    return QStringLiteral("system_log/")
           + QString::asprintf("%d-%2d-%2d.log", date.year(), date.month(), date.day());
}

bool CMethodJieXi::createDirPath(QString path)
{
    QDir dir(path);
    if (dir.exists())
        return false;
    // Folders made in a course shared by a group stay usable by that group.
    return GroupRights::makePath(path);
}

bool CMethodJieXi::deleteDir(const QString &path, const QString &keepFolder)
{
    if (path.isEmpty())
        return false;
    QDir dir(path);
    if (!dir.exists())
        return true;

    const QString absolute = QDir::cleanPath(dir.absolutePath());
    // Taken before the tree goes: the real folder above it, links resolved.
    const QString parent = QFileInfo(QFileInfo(absolute).path()).canonicalFilePath();
    removeTree(absolute);

    // Parents left empty go too, up to the folder the caller works in, which stays, as does
    // everything above or beside it: a course or project removed last must not take the
    // program's own folder, or the teacher's, with it.
    const QFileInfo keepInfo(keepFolder.isEmpty() ? QDir::currentPath() : keepFolder);
    const QString keep = keepInfo.canonicalFilePath().isEmpty() ? QDir::cleanPath(keepInfo.absoluteFilePath())
                                                              : keepInfo.canonicalFilePath();
    QString folder = parent;
    while (!keep.isEmpty() && !folder.isEmpty() && folder.startsWith(keep + QLatin1Char('/'))
           && folder.size() > keep.size() + 1) {
        if (!QDir().rmdir(folder))
            break;
        folder = QFileInfo(folder).path();
    }
    return !QFileInfo::exists(absolute);
}

bool CMethodJieXi::removeFile(QString path)
{
    if (!QFile::exists(path))
        return false;
    QFile::remove(path);
    return true;
}

QList<QFileInfo> CMethodJieXi::listFilesRecursive(QString srcDir, QString dstDir, bool skipHtml)
{
    QDir dir(srcDir);
    QList<QFileInfo> result =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);

    // Linked folders are not followed: a link loop would never end.
    const QFileInfoList folders =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo &folder : folders) {
        const QString oldPath = folder.absoluteFilePath();
        QString newPath = oldPath;
        newPath.replace(srcDir, dstDir);
        qDebug() << "dddddd111:" << newPath;
        if (!skipHtml) {
            createDirPath(newPath);
            qDebug() << "html---1:" << oldPath << newPath;
            result += listFilesRecursive(oldPath, newPath, false);
        } else if (folder.fileName() != QLatin1String("html")) {
            createDirPath(newPath);
            qDebug() << "strOldPath:" << oldPath << newPath;
            result += listFilesRecursive(oldPath, newPath, true);
        } else {
            qDebug() << "delete empty name:" << newPath;
            writeSystemLog(QStringLiteral("delete empty name5:%1 %2").arg(newPath, oldPath));
            const QList<QFileInfo> sub = listFilesRecursive(oldPath, newPath, true);
            for (const QFileInfo &file : sub) {
                if (file.absoluteFilePath().contains(QLatin1String("font_src"))) {
                    createDirPath(newPath);
                    result.append(file);
                }
            }
        }
    }
    return result;
}

QString CMethodJieXi::getLastOpenDir()
{
    // Never the program's own folder: the user's home until a file was chosen.
    return g_lastOpenDir.isEmpty() ? QDir::homePath() : g_lastOpenDir;
}

void CMethodJieXi::setLastOpenDir(QString filePath)
{
    const int slash = filePath.lastIndexOf(QLatin1Char('/'));
    g_lastOpenDir = slash < 0 ? filePath : filePath.left(slash);
}

QString CMethodJieXi::getUrlFileName(QString styleSheet)
{
    const int slash = styleSheet.lastIndexOf(QLatin1Char('/'));
    const int bracket = styleSheet.lastIndexOf(QLatin1Char(')'));
    // A negative length (no ")" after the last "/") runs to the end.
    const QString name = styleSheet.mid(slash + 1, bracket - slash - 1);
    qDebug() << name;
    return name;
}

QFont CMethodJieXi::getFont(int pixelSize)
{
    QFont font;
    font.setFamily(QStringLiteral("微软雅黑"));
    font.setPixelSize(pixelSize);
    return font;
}

void CMethodJieXi::removeLineBreak(QString text, QString &out)
{
    out = text.remove(QLatin1Char('\n'));
}

QStringList CMethodJieXi::getBlockTextList(QString html)
{
    html.remove(QStringLiteral("</body></html>"));
    QStringList lines = html.split(QLatin1Char('\n'));

    int bodyIndex = 0;
    for (int i = 0; i < lines.size(); ++i) {
        qDebug() << "strValue;" << lines.at(i);
        if (lines.at(i).contains(QLatin1String("<body"))) {
            bodyIndex = i;
            break;
        }
    }
    qDebug() << "iIndex:" << bodyIndex;
    lines = lines.mid(bodyIndex + 1);

    for (QString &line : lines) {
        const int open = line.indexOf(QLatin1String("<p"));
        if (open < 0)
            continue;
        const int close = line.indexOf(QLatin1Char('>'), open);
        const QString tag = line.mid(open, close < 0 ? -1 : close - open + 1);
        line.remove(tag);
        line.remove(QStringLiteral("</p>"));
        line.remove(QStringLiteral("<br />"));
        qDebug() << "strBlockText:" << line;
    }
    return lines;
}

QString CMethodJieXi::getPageKey(const QString &objName)
{
    const int last = objName.lastIndexOf(QLatin1Char('_'));
    return objName.mid(13, last - 13);
}
