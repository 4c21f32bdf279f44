#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class InsideFolder;

// The folders of the items the window removes (a unit, a lesson, a column, a page) stay a while in
// the course folder, where a merge with a colleague's save can bring them back: in
// "vemoyw/removed", one of the program's own work folders (OwnWorkFiles: no package or
// publication carries it). One removal is one entry "<yyyyMMddHHmmss>-<random>" that holds each
// folder it took at its name below "vemoyw" ("html/<lesson>/<column>"). An entry goes at a
// removal once this computer first saw it kKeepDays ago by its own clock, as its record of the
// entries it saw says (in the user's data folder; never a time another computer gave: computers
// that share a course may have clocks days apart, a file server too). The record names the
// computer that wrote it and the looks that saw each entry come; a record that cannot be true
// (another computer's, copied with the user's folder; an entry seen before a look that did not
// find it there, or before the record watched the bin) counts the entry as seen now. Two
// programs writing the record at once may lose a line: that entry is then seen anew and kept
// longer, never shorter.
// Every name is reached beneath the course folder, never through a link; a link at an item's
// place is removed itself, as before.
class RemovedFolders
{
public:
    RemovedFolders() = delete;

    static constexpr int kKeepDays = 30;

    // Takes the folders at names (beneath the project folder, "vemoyw/html/…") into a new entry;
    // a name with nothing there is passed over. False, with the reason (and errno), where one was
    // not taken: those before it are taken.
    static bool put(const QString &projectPath, const QStringList &names, QString *error = nullptr);

    enum class Back {
        Missing,       // no entry holds it (nothing was taken there, or it is gone)
        BroughtBack,   // it is at its place again (into what lay there: that stays)
        Failed         // an entry holds it and it could not be moved back
    };
    // The folder at name as the newest entry holding it (or a folder it lay in) has it.
    static Back bringBack(const QString &projectPath, const QString &name, QString *error = nullptr);

    // Whether an entry holds the folder at name (or a folder it lay in).
    static bool holds(const QString &projectPath, const QString &name);
    // Where the newest entry holding it has the folder at name, on this computer ("" where none).
    static QString whereHeld(const QString &projectPath, const QString &name);

    // The entries this computer first saw kKeepDays before now or earlier go; those it sees for
    // the first time, or its record cannot tell truly when it saw, are noted at now (this
    // computer's clock).
    static void prune(const InsideFolder &project, const QDateTime &now);
    // The record of when this computer first saw the entries: a file of the tests' own in place
    // of the one in the user's data folder.
    static void setRecordForTests(const QString &path);
    // Runs step with a folder's name right before put() moves it (tests: another removal then).
    static void setBeforeMoveForTests(std::function<void(const QString &name)> step);

    // The folder of the entries, beneath the project folder.
    static QString folderName();
};
