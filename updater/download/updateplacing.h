#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class FileLock;

// Puts the files of one update into the updater's folder whole or not at all, also across a
// kill at any moment.
//
// The files wait, whole, in the staging folder (".vemoUpdate.staging") of the folder. Before the
// first rename, the list of what is placed goes down in one atomic write (the journal,
// ".vemoUpdate.placing"); then each old file steps aside into the staging folder and the new one
// takes its name. A rename that fails takes back what was placed (the journal says so first), so
// that the folder holds the old version again. The journal goes last.
//
// The next start (recover()) finishes a placing whose journal it finds, or takes it back when a
// staged file is no longer the one downloaded or a rename fails; staged files that no journal
// names are left-overs of downloads and go.
class UpdatePlacing
{
public:
    struct Entry
    {
        QString name;      // the file's name in the folder
        QString staged;    // its name in the staging folder
        qint64 size = -1;
        QString sha256;    // of the downloaded bytes, hex in lower case
    };
    enum class Outcome {
        Nothing,    // no placing was cut off
        Finished,   // a cut-off placing is finished: the folder holds the new version
        Undone,     // it was taken back: the folder holds the old version
        Failed      // neither worked; the journal stays for the next start
    };

    explicit UpdatePlacing(const QString &folder);

    QString folder() const { return m_folder; }
    QString stagingFolder() const;
    QString stagedPath(const QString &stagedName) const;
    QString journalPath() const;

    // The lock that keeps two updaters of one folder apart; taken when isLocked() says so. A lock
    // no running process holds is taken over whatever its file says; a live one's is never timed
    // out.
    static std::unique_ptr<FileLock> lockFolder(const QString &folder);

    bool makeStagingFolder(QString *error = nullptr) const;
    // The staging folder goes with whatever lies in it, unless a journal still needs it.
    void discardStaging() const;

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
    // The file has that size and, when sha256 is not empty, that SHA-256 (hex).
    static bool fileMatches(const QString &path, qint64 size, const QString &sha256);

    // Called after each step that changes the folder, with a word on the step (tests stop a run
    // there); none by default.
    static void setStepHook(std::function<void(const QString &step)> hook);

private:
    struct Record
    {
        Entry entry;
        bool hadOld = false;   // a file of that name lay in the folder when the journal was written
    };
    enum class State { Place, Undo };

    QString finalPath(const Record &record) const;
    QString asidePath(const Record &record) const;
    bool writeJournal(State state, const QList<Record> &records, QString *error) const;
    bool readJournal(State *state, QList<Record> *records, QString *error) const;
    bool startJournal(const QList<Entry> &entries, QList<Record> *records, QString *error);
    bool forward(const QList<Record> &records, QString *error) const;
    bool back(const QList<Record> &records, QString *error) const;
    // The staging folder and then the journal go: the placing is over.
    bool close(QString *error) const;

    QString m_folder;
};
