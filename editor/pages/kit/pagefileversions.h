#pragma once

#include "pagedatafile.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// The versions of page files one reader holds (a page editor, a box that edits a page's file):
// each file as it read it or wrote it last, by its SHA-256. A page file two teachers may both
// have open is written only over that version (PageDataFile::writeBytes with a check), so a save
// never replaces unseen what someone else saved since. A reader keeps one of these for its life:
// a page opened again is compared with the version it held before.
class PageFileVersions
{
public:
    // The file as read (PageDataFile::read): its version, or none there.
    void noteRead(const QString &path, const PageDataFile::Content &content);
    // The file as it is on disk now (one the reader did not read through PageDataFile::read).
    void noteOnDisk(const QString &path);
    // The file as written (bytes).
    void noteWritten(const QString &path, const QByteArray &bytes);
    bool knows(const QString &path) const;
    // The version held: a SHA-256 (hex), "" for a file that was not there.
    QByteArray of(const QString &path) const;
    // The file on disk is another version than the one held; false for a file not held, and for
    // one that is gone (it holds nothing of anyone's).
    bool changedOnDisk(const QString &path) const;

    // Writes bytes over the version held (a file not held is taken as it is now); as
    // PageDataFile::writeBytes, with Failure::Changed where someone else saved it since. The
    // version written is held from then on. *held: the file held these bytes already, nothing
    // was written.
    bool write(const QString &path, const QByteArray &bytes, QString *error = nullptr,
               PageDataFile::Failure *failure = nullptr, int *cause = nullptr, bool *held = nullptr);

    // A version of a file saved at the same moment as two others, that a write found and set
    // aside beside the file (the file's name holds one of them: AtomicFile::Check::setAside).
    struct SetAside
    {
        QString file;             // the file it is a version of
        QString path;             // where it lies
        QByteArray bytes;         // what it holds ("" where it could not be read)
        SavedBy::Writer writer;   // who saved it
    };
    // What this reader's writes set aside since the last call, for the caller to keep where the
    // teacher sees it; until then it lies where it is (the log names it).
    QList<SetAside> takeSetAside();
    // The version is kept elsewhere now: its file goes, where it still holds that version.
    static void drop(const SetAside &aside);

private:
    static QString key(const QString &path);
    QHash<QString, QByteArray> m_versions;
    QList<SetAside> m_setAside;
};
