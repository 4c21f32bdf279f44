#pragma once

#include <QString>
#include <QThread>

class QuaZip;

// Packs a folder into a course package on a worker thread. Entries begin with the
// folder's own name; folders first, then files, then sub-folders, each in name order.
class ZipCompressDirThread : public QThread
{
    Q_OBJECT
public:
    ZipCompressDirThread(const QString &srcDirPath, const QString &zipFilePath, QObject *parent = nullptr);

    QString m_srcDirPath;
    QString m_zipFilePath;
    int m_result = 0;    // 0 written, 1 no such folder, 2 package not created, 3 write failed
    int m_total = 0;
    int m_finished = 0;

signals:
    void compressProgress(int finished, int total);

protected:
    void run() override;

private:
    int zipFolder(QuaZip &zip, const QString &folderPath, const QString &topFolderPath, bool recursive);
    bool zipOneFile(QuaZip &zip, const QString &filePath, const QString &entryName);
    static void countFolderFiles(int &counter, const QString &folderPath, bool recursive);
};
