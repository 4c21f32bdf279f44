#pragma once

#include "courserecords.h"
#include "courseversioncheck.h"
#include "platformpackage.h"

#include <QList>
#include <QObject>
#include <QString>

class QFtpTool;

// One publication of a teacher's course copy on the platform, in its steps, with no window of its
// own (what the teacher sees of it is the caller's, by the signals, the words she reads with them):
// - the look: what the server holds of the course, before anything is packed. A version the copy
//   was not made from is replaced only on the teacher's word (CourseVersionCheck asks); a server
//   that does not answer publishes nothing;
// - the pack: the copy's folder (a cut-off save repaired first) in a package that names its own
//   publication (PackagePublication);
// - the send: the package goes up to take the package's name on the server only over the version
//   looked at. Where someone published meanwhile it does not take it and is gone: the look and the
//   question come again, and hers is sent again only when she chooses it;
// - what is recorded: once hers lies there, the copy's record names the version the server holds
//   (what it holds then is not known: the record is forgotten);
// - the platform's part: the course row marked unpublished, the published folder replaced from the
//   package (asked twice), the row marked published again.
// The packages made here go once the server has one or will not get it.
class CoursePublication : public QObject
{
    Q_OBJECT
public:
    explicit CoursePublication(QObject *parent = nullptr);
    ~CoursePublication() override;

    // Publishes course from its project folder. Nothing starts while a publication is under way.
    void start(const struProjectCourse &course, const QString &folder);
    // From the look to the platform's answer, but for the packing.
    bool isPending() const { return m_pending; }
    const struProjectCourse &course() const { return m_course; }
    const QList<QFtpTool *> &ftpTools() const { return m_ftpTools; }

    // The send of the package folder, one FTP upload each; its end comes as uploadDirFinished().
    void uploadCourseDir(const QString &localDir, const QString &remoteDir);
    int startUpload(const QString &host, quint16 port, const QString &user, const QString &password,
                    const QString &localDir, const QString &remoteDir);
    // The platform's part, once the package is up.
    void requestServerUnzip();
    void deleteServerCourseFolder();
    // Replaces the published folder from the uploaded package, asking a second time when the
    // first unpack fails. True once the platform answered that it unpacked it.
    bool unpackOnServer();

signals:
    // The platform's version is looked at: first, or again after someone published meanwhile.
    void looking(CourseVersionCheck::When when);
    void lookEnded();
    // The package is on its way up, from the start; how far, in percent of the whole publication
    // (the upload fills nine tenths: the rest is the platform's answer).
    void sending();
    void progress(int percent);
    void uploadDirFinished();
    // The package is up; the platform is putting the course in place.
    void uploaded();
    // The platform has answered that the course is in place, and marks it published.
    void published();
    // Nothing was published, the platform's version kept, as the teacher chose: her words.
    void kept(const QString &text);
    // Nothing was started (no folder, a copy kept aside): what she reads.
    void refused(const QString &text);
    // The publication did not end in place: what she reads. unpublished() before it when the
    // course row was marked unpublished meanwhile.
    void failed(const QString &text);
    void unpublished();

private:
    void packed();
    void uploadFinished();
    // The platform's version changed while the copy was packed and sent, so the package did not
    // take its name: she is asked again; hers is sent again only when she chooses it.
    void publishedMeanwhile();
    // The package is up (or the upload ended): the copy's record says what the platform now holds.
    void recordPublishedVersion();
    // The platform's version could not be seen, so nothing was published.
    void versionUnseen(const QString &source);
    void publishFailed(const QString &why);
    void tellFailed(const QString &text);
    static QString keptPlatformText();

    QList<QFtpTool *> m_ftpTools;
    bool m_pending = false;
    // 3 while the package is sent, 0 once the publication has ended or failed: only then is the
    // platform asked to put it in place.
    int m_uploadPurpose = 0;
    // The publication under way: the course and its project folder as it started.
    struProjectCourse m_course;
    QString m_source;
    bool m_uploadFailed = false;
    // What the server held as the copy was judged (the package takes the platform's name only
    // over that), the size of the package that went up and the publication it names.
    PlatformPackage::Look m_platformBefore;
    qint64 m_packageSize = -1;
    QString m_publicationId;
    bool m_targetChanged = false;
};
