#pragma once

#include <QString>

// Who writes a work file of a moment (a temporary, a lock file under a private name): this
// process, as a text that goes into the file's name, so that a sweep can tell whether the writer
// is gone. A lock taken on the file cannot tell it where one folder is seen through two views (a
// FUSE mount of it, such as bindfs, and the folder below): each view keeps locks of its own, and
// a file locked in one is free in the other. The text names the computer, its boot, this
// process's pid namespace, its number and its start time
// ("<computer>-<boot>-<namespace>-<pid>-<start>"); a field the system does not tell is "x". The
// computer is a digest of its machine id and host name (the machine id is not to be shown, and
// computers copied from one disk image may share it); the boot is the first digits of the
// kernel's boot id, new at every start. Versions before wrote the text without the computer.
namespace WorkFileWriter {

// This process.
QString thisProcess();
// This computer, as a writer's text names it; "" where the system does not tell.
QString computer();
// What a writer's text looks like (a regular expression without groups), for names holding one;
// the text of versions before too.
QString pattern();

// How long a work file whose writer nobody here can tell about is kept after it was last written.
// A writer's own writes keep the time fresh, and what follows its last write (a sync, a rename)
// takes seconds even on a slow share; an hour also covers a computer whose clock is that far from
// the file server's. A writer that still loses its file (a clock further off) writes it again.
constexpr qint64 kUntoldAgeSecs = 3600;

// What this computer can tell of a writer: its process ended (or its boot is over), its process
// runs, or nothing (another computer's, another pid namespace's, a field not told).
enum class Known { Gone, Runs, Untold };
Known knownHere(const QString &writer);

// Whether the writer of the work file entry (a name in the folder, an open descriptor of it) is
// gone: writer is the text its name holds, "" where the name holds none (a version before named
// no writer). Only this computer can tell about its own: a writer of this boot is gone once its
// process ended (its number free, taken by another process since, or a zombie) and a writer of
// another boot of this computer is gone. Any other writer (another computer's, whatever kind of
// disk the folder lies on here; one of another pid namespace; one whose fields were not told) is
// gone once the file was last written more than kUntoldAgeSecs ago; a time ahead of this
// computer's clock is young.
bool isGone(const QString &writer, int folderFd, const QString &entry);

} // namespace WorkFileWriter
