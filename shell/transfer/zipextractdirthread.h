#pragma once

#include <QString>
#include <QStringList>
#include <QThread>

class QuaZip;

// Unpacks a package into a folder on a worker thread. Entries that would land outside
// the folder are skipped; on a failure every file written so far is removed.
class ZipExtractDirThread : public QThread
{
    Q_OBJECT
public:
    ZipExtractDirThread(const QString &zipFilePath, const QString &destDirPath, QObject *parent = nullptr);

    QString m_zipFilePath;
    QString m_destDirPath;
    int m_result = 0;    // 0 all written, 1 package not readable, 3 empty or failed
    int m_total = 0;
    int m_finished = 0;

    // Entry name as the packer meant it: flagged UTF-8, else UTF-8 when the bytes are
    // valid UTF-8, else GBK (packages made on Chinese Windows).
    static QString decodeEntryName(const QByteArray &rawName, bool utf8Flag);

signals:
    void extractProgress(int finished, int total);

protected:
    void run() override;

private:
    int unzipAll(QuaZip &zip, const QString &destDirPath);
    bool unzipCurrentEntry(QuaZip &zip, const QString &targetPath);
    static bool removeFileList(const QStringList &paths);
};
