#pragma once

#include "coursepackageversion.h"
#include "courserecords.h"
#include "platformpackage.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class ProjectUnpacker;
class QFtpTool;

// One fetch of a course's package from the platform into its folder on this computer, in its
// steps, with no window of its own (what the teacher sees of it is the caller's, by the signals,
// the words she reads with them):
// - the look: what the server holds before the fetch; a course's own package is not fetched where
//   the server does not answer or holds none;
// - the fetch: one FTP download beside the folder, with its bar;
// - the causes: a fetch that failed is told by what is found on the spot: this computer's folder
//   or disk first (localCause), then what the server holds now, then how it ended;
// - the unpack: the package must open, and comes out so that a failure leaves the folder as it
//   was (ProjectUnpacker);
// - what is recorded: the copy's record names the version fetched where the server held the same
//   package before and after (a template's: nothing of the new course is published yet), and
//   forgets what it was made from otherwise.
// The package goes once it has come out, or failed.
class CourseDownload : public QObject
{
    Q_OBJECT
public:
    explicit CourseDownload(QObject *parent = nullptr);
    ~CourseDownload() override;

    // Fetches course's package into folder, its project folder; with a template, the template's
    // package, which becomes the new course in folder.
    void start(const struProjectCourse &course, const QString &folder,
               const std::optional<struProjectCourse> &fromTemplate = std::nullopt);
    bool isRunning() const { return m_running; }
    bool isTemplate() const { return m_template; }
    // The course fetched, and the folder it is in once fetched.
    const struProjectCourse &course() const { return m_course; }
    QString projectDir() const { return m_projectDir; }

    // One FTP download of remoteFile to localFile, its end the fetch's.
    int startFtp(const QString &host, quint16 port, const QString &user, const QString &password,
                 const QString &remoteFile, const QString &localFile);

    // Why a package could not be written to localFile, found on the spot after its download
    // failed: the system's cause of opening it for writing, or ENOSPC when its disk has less room
    // left than the rest of a package of size bytes; 0 when neither stood in the way.
    static int localCause(const QString &localFile, qint64 size);

signals:
    void progress(int percent);
    // The package is here whole: its unpack is about to start, and starts.
    void preparing();
    void unpacking();
    // The course is in its folder, its record written.
    void fetched();
    // Nothing came: why, and what to do.
    void failed(const QString &text);

private:
    void downloaded(bool failed, const QString &message);
    void unpack();
    void unpacked();
    void fail(const QString &why, const QString &text);
    // Why the download under way failed, found when it did: what the teacher is told.
    QString whyNotFetched();
    static QString noFolderText();
    QString noPackageText() const;
    // What to do about a fetched package that is broken, by whether it came as the server holds it.
    QString brokenPackageAdvice() const;

    bool m_running = false;
    // The course, whether it brings a template course's package, the package's id on the server,
    // the folder it becomes, the folder the package holds.
    struProjectCourse m_course;
    bool m_template = false;
    int m_packageId = 0;
    QString m_folder;
    QString m_topName;
    QString m_zipPath;
    QString m_projectDir;
    QFtpTool *m_tool = nullptr;
    bool m_serverSilent = false;   // the server fell silent during the download
    // What the server held as the download began; the version fetched once that is known.
    PlatformPackage::Look m_platformBefore;
    std::optional<CoursePackageVersion> m_version;
    QPointer<ProjectUnpacker> m_unpacker;
};
