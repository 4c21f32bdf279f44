#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

// Static helpers every editor window uses: the system log, folder and file functions,
// the remembered file-dialog folder and small text functions.
class CMethodJieXi
{
public:
    // Appends "[yyyy-MM-dd hh:mm:ss] text\r\n" to "system_log/<y>-<m>-<d>.log" below the
    // current folder (month and day padded with spaces). Safe to call from any thread.
    static void writeSystemLog(QString text);
    // The same with the clock reading given; writeSystemLog passes the current time.
    static void writeSystemLogAt(const QDateTime &now, const QString &text);
    // Whether a folder that cannot be made is reported once through the log itself.
    // On by default; the web shell and the updater turn it off.
    static void setSystemLogReportsFailure(bool on);
    // The log file's path relative to the current folder for the given day.
    static QString systemLogFileName(const QDate &date);

    static bool createDirPath(QString path);
    // Deletes a folder tree and the parents it leaves empty, up to but never including
    // keepFolder (the current folder when none is given); nothing above or outside that folder
    // is touched. True when the folder is gone (or was not there); false for an empty path.
    static bool deleteDir(const QString &path, const QString &keepFolder = QString());
    static bool removeFile(QString path);
    static QList<QFileInfo> listFilesRecursive(QString srcDir, QString dstDir, bool skipHtml);

    // The folder of the last file chosen in this session, else the user's home (pictures are
    // picked through PictureBox).
    static QString getLastOpenDir();
    static void setLastOpenDir(QString filePath);

    static QString getUrlFileName(QString styleSheet);
    static QFont getFont(int pixelSize);
    static void removeLineBreak(QString text, QString &out);
    static QStringList getBlockTextList(QString html);

    // Page key of a page label name: the text after "label_tupian_" up to the last "_".
    static QString getPageKey(const QString &objName);
};
