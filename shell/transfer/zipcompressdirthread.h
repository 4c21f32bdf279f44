#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QThread>

// Packs a folder into a course package on a worker thread. Entries begin with the
// folder's own name; folders first, then files, then sub-folders, each in name order.
// Every file that is there is packed, dot-files and names that are not UTF-8 included
// (those go without the UTF-8 flag, as their bytes), but for the program's own work files of
// a moment and what it set aside, where it makes them (OwnWorkFiles: locks, journals,
// temporaries), which are left out. A link is followed only to what lies
// inside the folder and not back up into it; a link out of the folder, a link loop, a
// file that cannot be read or is no plain file, a folder whose entries cannot be listed whole,
// and a name holding a backslash (unpackers read it as a folder separator, ours refuses the
// package) is not packed but listed in m_skipped, and the packing then fails with 4 (no package
// is left): a package is made only with every file of the folder in it.
class ZipCompressDirThread : public QThread
{
    Q_OBJECT
public:
    ZipCompressDirThread(const QString &srcDirPath, const QString &zipFilePath, QObject *parent = nullptr);

    enum SkipReason { LinkOutside, LinkLoop, Unreadable, NotAFile, BackslashInName, Unlistable };
    struct Skipped {
        QString path;          // relative to the folder packed, beginning with its name
        SkipReason reason;
    };

    QString m_srcDirPath;
    QString m_zipFilePath;
    // The package's comment (at most 65,535 bytes), after its last record.
    QByteArray m_comment;
    // 0 written, 1 no such folder, 2 package not created, 3 write failed,
    // 4 something could not be packed (m_skipped)
    int m_result = 0;
    int m_total = 0;
    int m_finished = 0;
    QList<Skipped> m_skipped;

signals:
    void compressProgress(int finished, int total);

protected:
    void run() override;

private:
    struct Node;
    class Writer;

    void collect(const QByteArray &absDir, const QByteArray &relDir, QList<QPair<quint64, quint64>> &chain,
                 QList<Node> &out);
    void skip(const QByteArray &rel, SkipReason reason);
    QByteArray m_rootReal;     // the folder's real path, with a trailing "/"
    QByteArray m_packagePath;  // the package's absolute path
};
