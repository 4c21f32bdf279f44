#pragma once

#include "ftpworker.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// The end of an upload. An upload is written to a name of its own beside its target
// ("dir/name.<hex>.part") and then renamed onto the target, so that the target others fetch
// is always the old file or the new one, whole. Placing keeps the old file until the new one
// holds its name: where a server refuses to rename onto a file that exists, the old file
// goes aside ("dir/name.<hex>.old") first and comes back when the new one cannot take its
// name. After a put, what earlier uploads of the same target left behind (a kill or a lost
// server in the middle) is removed once it is clearly older than that put.
// Runs on the worker's thread, with the worker's session.
class FtpPlacing
{
public:
    explicit FtpPlacing(FtpWorker &worker) : m_worker(worker) {}

    static QByteArray stagedName(const QByteArray &target);
    static QByteArray asideName(const QByteArray &target);
    // True for a name an upload of targetName leaves while it runs (staged or aside).
    static bool isLeftoverOf(const QString &name, const QString &targetName);

    // Renames staged onto target. With size >= 0 the target must then hold that many bytes:
    // a server that answers a rename without renaming is caught here.
    FtpWorker::Outcome place(const QByteArray &staged, const QByteArray &target, qint64 size);
    // After a put placed target, removes the leftovers of that target that are older than
    // the put, which started elapsedMs ago. Never fails the put.
    void sweep(const QByteArray &target, qint64 elapsedMs);
    // A new session: folders are listed again.
    void reset() { m_leftovers.clear(); }

private:
    static QString refusal(const QString &what, const QByteArray &reply);
    // Whether path names a file: a "213" reply to its SIZE says so, else its folder's listing.
    bool isFile(const QByteArray &path, const QByteArray &sizeReply);
    FtpWorker::Outcome checkPlaced(const QByteArray &target, qint64 size, const QByteArray &sizeReply);
    QStringList staleLeftovers(const QByteArray &folder, const QString &placedName, qint64 elapsedMs);

    FtpWorker &m_worker;
    // Per folder of this session: the stale leftovers its listing showed, not yet removed.
    // Each folder is listed once, so that a folder upload does not list at every file.
    QHash<QByteArray, QStringList> m_leftovers;
};
