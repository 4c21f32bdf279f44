#pragma once

#include <QString>

// Who writes a work file of a moment (a temporary, a lock file under a private name): this
// process, as a text that goes into the file's name, so that a sweep can tell for certain
// whether the writer is gone. A lock taken on the file cannot tell it where one folder is seen
// through two views (a FUSE mount of it, such as bindfs, and the folder below): each view keeps
// locks of its own, and a file locked in one is free in the other. The text names the boot of
// the computer, this process's pid namespace, its number and its start time
// ("<boot>-<namespace>-<pid>-<start>"); a field the system does not tell is "x".
namespace WorkFileWriter {

// This process.
QString thisProcess();
// What a writer's text looks like (a regular expression without groups), for names holding one.
QString pattern();

// Whether the writer of a work file in the folder (an open descriptor of it) is gone for
// certain: a process of this boot and pid namespace that no longer runs (its number free, taken
// by another process since, or a zombie), or a writer of an earlier boot or another computer
// where the folder's file system is one no other computer writes to while it is mounted here (a
// disk, a stick). Anything else may still be writing: a process of another pid namespace, a
// writer on a share or behind a FUSE mount that another computer may be writing through, a
// field that was not told.
bool isGone(const QString &writer, int folderFd);

// Whether the folder lies on a file system that other computers may write to at the same time,
// or about which nobody here can tell (a network share, a cluster file system, a FUSE mount).
bool mayBeShared(int folderFd);

} // namespace WorkFileWriter
