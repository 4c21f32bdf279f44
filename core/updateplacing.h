#pragma once

#include "insidefolder.h"
#include "renameset.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class FileLock;

// Puts the files of one update into the updater's folder whole or not at all, also across a
// kill at any moment: a RenameSet over the folder, whose journal is ".vemoUpdate.placing".
//
// The files wait, whole, in the staging folder (".vemoUpdate.staging") of the folder; each old
// file gets a second name there while the new one is renamed over it. A rename that fails takes
// back what was placed, so that the folder holds the old version again.
//
// The next start (recover()) finishes a placing whose journal it finds, or takes it back; a file
// is moved or removed only when it is the one the journal names, and a journal is trusted only
// when it names what a placing makes: plain names of the folder (never one of its programs),
// staged files inside the staging folder and their asides beside them. A journal that cannot be
// trusted is set aside with the staging folder (both kept for a repair) and the next update
// places its files with a journal of its own. Staged files that no journal names are left-overs
// of downloads and go. The staging folder is reached beneath the folder, never through a link:
// a link at its name is removed as a link, never followed.
class UpdatePlacing
{
public:
    struct Entry
    {
        QString name;      // the file's name in the folder
        QString staged;    // its name in the staging folder
        qint64 size = -1;
        QString sha256;    // of the downloaded bytes, hex in lower case
        // The installed file it replaces, as readInstalled() found it; place() reads it again
        // unless it is still that file.
        qint64 oldSize = -1;
        QString oldSha256;
        RenameSet::Identity oldIdentity;
    };
    enum class Outcome {
        Nothing,    // no placing was cut off
        Finished,   // a cut-off placing is finished: the folder holds the new version
        Undone,     // it was taken back: the folder holds the old version
        SetAside,   // its journal could not be trusted: set aside with the staging folder, the
                    // folder may hold files of two versions until the next update
        Failed      // neither worked; the journal stays for the next start
    };

    explicit UpdatePlacing(const QString &folder);

    QString folder() const { return m_folder; }
    QString stagingFolder() const;
    QString stagedPath(const QString &stagedName) const;
    QString journalPath() const;

    // The lock that keeps two updaters of one folder apart; taken when isLocked() says so. A lock
    // no running process holds is taken over whatever its file says; a live one's is never timed
    // out (its holder keeps it fresh); another computer's is judged as a save's is (FileLock).
    static std::unique_ptr<FileLock> lockFolder(const QString &folder);

    // A real folder at the staging folder's name (anything else there goes first).
    bool makeStagingFolder(QString *error = nullptr) const;
    // A new file in the staging folder, opened for writing (O_WRONLY, close-on-exec): whatever
    // lay at that name goes first. -1 when it cannot be made.
    int createStaged(const QString &stagedName, QString *error = nullptr) const;
    void removeStaged(const QString &stagedName) const;
    // The staging folder goes with whatever lies in it, unless a journal still needs it.
    void discardStaging() const;

    // Reads the installed file of entry's name into its old* members, ahead of place() (while
    // the download runs): false, with nothing set, when there is none or it cannot be trusted
    // later (RenameSet::readAhead()). Safe to call from any thread.
    bool readInstalled(Entry *entry) const;

    // True when every entry took its name. Otherwise the folder holds what it held before and
    // error says why (when even the taking back failed, the journal stays for the next start).
    // Refused while an earlier placing waits to be finished.
    bool place(const QList<Entry> &entries, QString *error = nullptr);
    // The journal of a placing and nothing more: what a placing cut off at once leaves.
    bool begin(const QList<Entry> &entries, QString *error = nullptr);
    // Finishes or takes back what a cut-off placing left; placed gets the entries of a finished one.
    Outcome recover(QString *error = nullptr, QList<Entry> *placed = nullptr);

    // A name that stays inside the folder: no separator, no leading dot, no NUL.
    static bool isPlainFileName(const QString &name);
    // The main program's and the updater's own file names, in their Windows and local spellings,
    // without regard to case: no placing names them (they change only through the swaps).
    static bool isProgramFile(const QString &name);
    // The file has that size and, when sha256 is not empty, that SHA-256 (hex).
    static bool fileMatches(const QString &path, qint64 size, const QString &sha256);

    // Called after each step that changes the folder, with a word on the step (tests stop a run
    // there); none by default.
    static void setStepHook(std::function<void(const QString &step)> hook);

private:
    RenameSet renameSet() const;
    bool checkEntries(const QList<Entry> &entries, QList<RenameSet::File> *files, QString *error) const;
    bool prepare(const QList<Entry> &entries, RenameSet &set, QList<RenameSet::File> *files, QString *error) const;

    QString m_folder;
};
