#pragma once

#include <QFile>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThread>

#include <sys/stat.h>

class QuaZip;

// Unpacks a package into a folder on a worker thread. A package with an entry that would
// land outside the folder is refused as a whole. Existing files are replaced by new ones,
// never written into; on a failure everything written is removed and the files that were
// there before are put back. What it makes takes the group and the rights of the folder it lands
// in (GroupRights): the owner's part of a mode comes from the package, the rest from the folder.
class ZipExtractDirThread : public QThread
{
    Q_OBJECT
public:
    ZipExtractDirThread(const QString &zipFilePath, const QString &destDirPath, QObject *parent = nullptr);

    QString m_zipFilePath;
    QString m_destDirPath;
    int m_result = 0;    // 0 all written, 1 package not readable, 3 empty, unsafe or failed
    int m_cause = 0;     // the system's cause (errno) where writing failed; 0 where the package did
    int m_total = 0;
    int m_finished = 0;

    // The bytes of one entry name and whether its UTF-8 flag is set.
    struct RawEntryName {
        QByteArray bytes;
        bool utf8Flag = false;
    };

    // Entry names as the packer meant them. Flagged names are UTF-8. The unflagged ones
    // share one codec: GBK (packages made on Chinese Windows) as soon as one of them is
    // not valid UTF-8, else UTF-8.
    static QStringList decodeEntryNames(const QList<RawEntryName> &names);

    // What the teacher is told of a run into folder that failed (by its cause): what stood in
    // the way, that what was there is as it was, and what to do.
    static QString failureText(int cause, const QString &folder);

signals:
    void extractProgress(int finished, int total);

protected:
    void run() override;

private:
    int unzipAll(QuaZip &zip, const QString &destDirPath);
    bool unzipCurrentEntry(QuaZip &zip, const QString &targetPath);
    bool makeFolders(const QString &folderPath);
    bool setAside(const QString &targetPath);
    bool writeFailed();
    void rollBack();
    void commit();
    static bool removeFileList(const QStringList &paths);

    // What this run has changed, to undo it on a failure or finish it on success.
    QStringList m_writtenFiles;
    QSet<QString> m_writtenSet;
    QList<QPair<QString, QString>> m_setAside;     // (file, its old content's temporary name)
    QStringList m_createdFolders;                  // parents before children
    QStringList m_listedFolders;                   // folder entries of the package
    QHash<QString, struct stat> m_folders;         // folders known to be there, as stat found them
};
