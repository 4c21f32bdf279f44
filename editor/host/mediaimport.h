#pragma once

#include "medialibrarydialog.h"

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
// nothing and says so in the log. A failed copy or download is told to the teacher and
// answered with importFileFailed; it leaves no half file.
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
    void download(const QString &remote, const QString &target, const QString &key, const QPointer<QObject> &answerer);

    CDianZiShuMainDialog *m_host;
    QHash<QString, QPointer<QObject>> m_answerers;
    QDialog *m_libraryDialog = nullptr;
    bool m_libraryLooked = false;
    Chooser m_chooser;
    Clock m_clock;
    Downloader m_downloader;
};
