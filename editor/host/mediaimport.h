#pragma once

#include "medialibrarydialog.h"
#include "mediatargettable.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CDianZiShuMainDialog;
class CPageEditorBase;
class MediaAnswer;
class QDialog;
class QFtpTool;

// Media files for the open page, by the media target table (mediatargettable.h): the window's
// uploadResourceFileSlot (the media library dialog, from the library or the local disk, or a
// pick on the local disk while that dialog's family is not built).
// It keeps, per target key, the object that answers it (the editors' mediaTargets()), places
// every chosen file into the key's folder (a taken name gets a time-stamp name that is itself
// free), and answers before the request returns; a key whose answerer is not made answers
// nothing and says so in the log. A file that must be downloaded is named in its page only
// once it has arrived: on screen through the page's editor; for a page left meanwhile, the
// editor's answer is taken while it still holds the page (before it loads another, or when
// the file arrives) and only what that answer changed is written into the page's file, after
// a backup, when the file is still as it was left (otherwise the teacher is told). A failed
// copy or download is answered with importFileFailed (on screen) and told to the teacher while
// the program's window is shown; it leaves no half file. Leaving the course waits for its
// downloads (waitForDownloads), so none arrives for a course no longer open.
class MediaImport
{
public:
    explicit MediaImport(CDianZiShuMainDialog *host);
    ~MediaImport();

    // The target keys of an editor the window has just made.
    void addTargets(CPageEditorBase *editor);
    // The object that answers a key; null when none is made.
    QObject *answerer(const QString &key) const;

    // A request of an editor: the media library dialog (or, while it is not built, the local
    // disk), and what the teacher chose in it placed.
    void uploadResourceFile(const QString &key, int mediaKind, int iType);
    // Files of the local disk (their whole paths in path) placed for a key.
    void uploadLocalResource(const QList<struChosenResource> &files, const QString &key, int mediaKind);

    // A download into localFile (through a file beside it, renamed into place when whole);
    // done(ok, error) when it ended.
    // The tool that downloads (it deletes itself when the download ended).
    QFtpTool *startDownload(const QString &host, int port, const QString &user, const QString &password,
                            const QString &remoteFile, const QString &localFile, const QString &key,
                            const std::function<void(bool ok, const QString &error)> &done = {});
    void downloadProgress(const QString &key, qlonglong value, qlonglong total);
    // Downloads still on their way to the pages of the open course.
    int pendingDownloads() const;
    // The course is being left: waits for its downloads, which go into their pages as they
    // arrive, with their progress shown. The teacher may leave without them: they are then
    // stopped, and the teacher is told which files did not go into their pages.
    void waitForDownloads();
    // The editor is about to load another page: files still on their way to the page it holds
    // are answered now, and what they change kept for the page's file.
    void editorLoading(CPageEditorBase *editor);

    // ---- test seams
    // The local pick while the media library dialog is not built: the files chosen (several
    // only when several is true); none when cancelled.
    using Chooser = std::function<QStringList(const QString &key, int mediaKind, bool several)>;
    void setChooser(const Chooser &chooser) { m_chooser = chooser; }
    // The clock of the time-stamp names.
    using Clock = std::function<QDateTime()>;
    void setClock(const Clock &clock) { m_clock = clock; }
    // A library file's download: remote file, local file, key, done.
    using Downloader = std::function<void(const QString &remote, const QString &local, const QString &key,
                                          const std::function<void(bool, const QString &)> &done)>;
    void setDownloader(const Downloader &downloader) { m_downloader = downloader; }

private:
    QDialog *libraryDialog();
    QStringList chooseLocalFiles(const QString &key, int mediaKind, bool several);
    class Placer;
    void place(const QList<struChosenResource> &records, const QString &key, int mediaKind, bool local);
    void failed(MediaAnswer *answer, const QString &reason, const QString &teacherText);
    // What a placed file answers, kept until a download has brought the file.
    struct Answered
    {
        MediaTargetTable::Answer answer = MediaTargetTable::AnswerPathAndName;
        QString key;
        QString path;
        QString name;
        int index = 0;
        bool emptyPath = false;
        QPointer<QObject> answerer;
        MediaTargetTable::Place page;   // the page it was asked for
        // The editor that showed the page, the page's data file and key, and the asking
        // widget's tag (g_currentUploadTag) when the file was asked for.
        QPointer<CPageEditorBase> editor;
        QString dataFile;
        QString pageKey;
        QString uploadTag;
        QByteArray fileAtRequest;   // the page's data file then
    };
    // A download on its way; once its page was left, the page's files as built without and with
    // the answer.
    struct Late
    {
        Answered answered;
        bool taken = false;
        QMap<QString, QByteArray> without;
        QMap<QString, QByteArray> with;
        QMap<QString, QByteArray> written;   // the page as last written, by the editor's account
        QMap<QString, QByteArray> onDisk;    // the files as they were then
        qint64 received = 0;                 // bytes so far, of total when known
        qint64 total = 0;
        std::function<void()> stop;          // stops the transfer, when it can be stopped
        bool abandoned = false;              // the course was left without it
    };
    QList<std::shared_ptr<Late>> pending() const;
    void answerWith(const Answered &answered);
    // The window still shows the page the file was asked for.
    bool stillOpen(const Answered &answered) const;
    void download(const QString &remote, const Answered &answered);
    // The answer goes into the page's editor (it still holds the page): the page as built
    // before and after it is kept.
    void takeAnswer(Late &late);
    // The editor still holds the page of an answer that belongs to the page alone.
    static bool heldBy(const Answered &answered, const CPageEditorBase *editor);
    // A file arrived for a page that was left: what its answer changed goes into the page's file.
    void writeLate(const Late &late);
    // A download that cannot be named in its page: told while the window is shown.
    void tellNotPlaced(const Answered &answered, const QString &reason, const QString &teacherText);
    bool windowShown() const;

    CDianZiShuMainDialog *m_host;
    QHash<QString, QPointer<QObject>> m_answerers;
    QDialog *m_libraryDialog = nullptr;
    bool m_libraryLooked = false;
    Chooser m_chooser;
    Clock m_clock;
    Downloader m_downloader;
    QList<std::shared_ptr<Late>> m_late;
};
