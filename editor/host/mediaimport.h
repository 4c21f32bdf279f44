#pragma once

#include "medialibrarydialog.h"
#include "mediatargettable.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class CDianZiShuMainDialog;
class CPageEditorBase;
class MediaAnswer;
class QDialog;

// Media files for the open page, by the media target table (mediatargettable.h): the window's
// uploadResourceFileSlot (the media library dialog, or a pick on the local disk while that
// dialog's family is not built) and uploadLocalResourceSlot (files chosen on the local disk).
// It keeps, per target key, the object that answers it (the editors' mediaTargets()), places
// every chosen file into the key's folder (a taken name gets a time-stamp name that is itself
// free), and answers before the request returns; a key whose answerer is not made answers
// nothing and says so in the log. A file that must be downloaded is answered when it has
// arrived, and only while the window still shows the page it was asked for (a page left
// meanwhile was saved without it). A failed copy or download is answered with
// importFileFailed and told to the teacher while the window is shown; it leaves no half file.
class MediaImport
{
public:
    explicit MediaImport(CDianZiShuMainDialog *host);
    ~MediaImport();

    // The target keys of an editor the window has just made.
    void addTargets(CPageEditorBase *editor);
    // The object that answers a key; null when none is made.
    QObject *answerer(const QString &key) const;

    void uploadResourceFile(const QString &key, int mediaKind, int iType);
    void uploadLocalResource(const QString &key, int mediaKind, int iType);

    // A download into localFile (through a file beside it, renamed into place when whole);
    // done(ok, error) when it ended.
    void startDownload(const QString &host, int port, const QString &user, const QString &password,
                       const QString &remoteFile, const QString &localFile, const QString &key,
                       const std::function<void(bool ok, const QString &error)> &done = {});
    void downloadProgress(const QString &key, qlonglong value, qlonglong total);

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
    };
    void answerWith(const Answered &answered);
    // The window still shows the page the file was asked for.
    bool stillOpen(const Answered &answered) const;
    void download(const QString &remote, const Answered &answered);

    CDianZiShuMainDialog *m_host;
    QHash<QString, QPointer<QObject>> m_answerers;
    QDialog *m_libraryDialog = nullptr;
    bool m_libraryLooked = false;
    Chooser m_chooser;
    Clock m_clock;
    Downloader m_downloader;
};
