#pragma once

#include <QObject>
#include <QString>

#include <memory>

class FileLock;
class ZipProgressDialog;

// Unpacks a course package so that a failure leaves the project folder as it was: the
// package goes through the shell's unzip thread (its checks refuse unsafe entries) into a
// fresh folder beside the project folder, and only when everything came out is the
// package's folder put in the project folder's place. Nothing outside the folder that
// holds the project folder is touched. The unpack folders (".vemo-unpack-XXXXXX") of unpacks
// that were killed are removed by the next unpack into the same folder, after a course one of
// them held between two renames has its name back.
class ProjectUnpacker : public QObject
{
    Q_OBJECT
public:
    explicit ProjectUnpacker(QObject *parent = nullptr);
    ~ProjectUnpacker() override;

    // Unpacks zipPath, whose entries lie under topName, and puts that folder in place of
    // parentFolder/folderName. Both names must be single folder names and the parent an
    // absolute folder other than a root, so only a folder inside parentFolder can be
    // replaced. With keepTargetFiles the files of the old folder that the package does
    // not hold stay (a new course's cover put there before its template arrives). Ends
    // with finished(); g_zipSucceeded is false then on every failure.
    void start(const QString &zipPath, const QString &parentFolder, const QString &folderName,
               const QString &topName, bool keepTargetFiles = false);

    // Why the last unpack failed: the package (broken, cut short, not the course's), the disk
    // the course lies on (the system's cause in failureCause()), or a course name that cannot
    // name a folder.
    enum class Failure { None, Package, Disk, Name };
    Failure failure() const { return m_failure; }
    int failureCause() const { return m_cause; }
    // What the teacher is told of the last failure: what stood in the way and what to do, with
    // again (how to do it once more, the caller's words) where the package was at fault. The
    // folder the package was for is as it was: the caller says what that means to her.
    QString failureText(const QString &again) const;

    // Puts newFolder in target's place in one step (FolderSwap); the old target is removed
    // only once the new one is there. On failure target is as it was and error says why. A
    // root folder, or a target that holds newFolder, is refused.
    static bool replaceFolder(const QString &newFolder, const QString &target, bool keepTargetFiles,
                              QString *error = nullptr);
    // Opens a package for reading, a bounded number of times, logging each failure.
    static bool openWithRetries(const QString &path, int attempts = 5, int waitMs = 200);

signals:
    void finished(bool ok);

private slots:
    void onExtracted();

private:
    void fail(const QString &why, Failure failure, int cause = 0);

    ZipProgressDialog *m_dialog = nullptr;
    QString m_zipPath;
    QString m_target;
    QString m_topName;
    QString m_unpackDir;
    std::unique_ptr<FileLock> m_unpackLock;
    bool m_keep = false;
    Failure m_failure = Failure::None;
    int m_cause = 0;
};
