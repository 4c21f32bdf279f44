#pragma once

#include <QList>
#include <QString>

#include <functional>

// A set of files put in place whole or not at all, also across a kill or a power cut at any
// moment. Each new file waits whole under its staged name; before the first rename, the journal
// (one atomic write) names every file with the size and SHA-256 of the new file and of the old
// one it replaces. Then each old file steps aside and the new one takes its name; the folders
// are synced once; the old files and then the journal go.
//
// The next start (recover()) finishes a set whose journal it finds, or takes it back, and it
// moves or removes a file only once it has checked that the file is the one the journal names:
// files changed since by another writer are left as they are. A journal that cannot be read is
// set aside (renamed, never trusted) and its files are left for a look.
//
// Names in the journal are relative to the folder, never leave it, and are checked again when
// the journal is read (whoever wrote it).
class RenameSet
{
public:
    struct File
    {
        QString name;     // the file put in place
        QString staged;   // the new file, whole, until it takes the name
        QString aside;    // the old file, until the set is whole
        qint64 size = -1;
        QString sha256;   // of the new file, hex; begin() reads the staged file when empty
        // Set by begin(): the file the new one replaces.
        bool hadOld = false;
        qint64 oldSize = -1;
        QString oldSha256;
    };
    enum class Outcome {
        Nothing,    // no set was cut off
        Finished,   // the cut-off set is in place now
        Undone,     // it was taken back: the old files are in place
        SetAside,   // its journal could not be read and was moved aside (setAsidePath())
        Failed      // neither worked; the journal stays for the next start
    };

    RenameSet(const QString &folder, const QString &journalName);

    QString folder() const { return m_folder; }
    QString journalPath() const;
    QString path(const QString &name) const;
    bool pending() const;   // a journal is there

    // Journals the files and puts them in place. False, with the folder as it was, when a file
    // cannot be put in place (when even the taking back failed, the journal stays).
    bool place(QList<File> files, QString *error = nullptr);
    // The journal and nothing more: what a set cut off at once leaves.
    bool begin(QList<File> *files, QString *error = nullptr);
    // Finishes or takes back what a cut-off set left; placed gets the files of a finished one.
    Outcome recover(QString *error = nullptr, QList<File> *placed = nullptr);
    // Where recover() moved an unreadable journal.
    QString setAsidePath() const { return m_setAside; }

    // Called after each step that changes the folder, with a word on the step (tests stop a run
    // there); before the journal goes, cleanUp runs (the caller's own left-overs).
    void setStepHook(std::function<void(const QString &step)> hook) { m_step = std::move(hook); }
    void setCleanUp(std::function<void()> cleanUp) { m_cleanUp = std::move(cleanUp); }

    // A relative name that stays inside the folder: no "..", no leading "/", no NUL, no "\".
    static bool isInsideName(const QString &name);
    // The file at path has that size and SHA-256 (hex).
    static bool fileMatches(const QString &path, qint64 size, const QString &sha256);
    static QString sha256Of(const QString &path, qint64 *size = nullptr);

private:
    enum class State { Place, Undo };
    bool writeJournal(State state, const QList<File> &files, QString *error) const;
    bool readJournal(State *state, QList<File> *files, QString *error) const;
    bool checkForward(const QList<File> &files, QString *error) const;
    bool forward(const QList<File> &files, QString *error) const;
    bool back(const QList<File> &files, QString *error) const;
    bool syncFolders(const QList<File> &files, QString *error) const;
    bool close(const QList<File> &files, QString *error) const;
    void step(const QString &what) const;

    QString m_folder;
    QString m_journalName;
    QString m_setAside;
    std::function<void(const QString &)> m_step;
    std::function<void()> m_cleanUp;
};
