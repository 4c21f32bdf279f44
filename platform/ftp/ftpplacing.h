#pragma once

#include "ftpworker.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class FtpUrlInfo;

// The end of an upload. An upload is written to a name of its own beside its target
// ("dir/name.<hex>.part") and then renamed onto the target, so that the target others fetch
// is always the old file or the new one, whole. Placing keeps the old file until the new one
// holds its name: where a server refuses to rename onto a file that exists, the old file
// goes aside ("dir/name.<hex>.old") first and comes back when the new one cannot take its
// name.
// A server's answer to a rename is not taken for the rename: one listing of the folder, once
// the files of a run of uploads into it are placed, proves each of them (its upload name is
// gone and its name holds its size). The same listing shows what earlier uploads left (a kill
// or a lost server in the middle): leftovers of the placed files that are clearly older than
// the run are removed, and an old file set aside for one of them whose name nothing holds any
// more is put back. Only names of the form this program makes ("<name>.<16 hex digits>.part"
// or ".old") of files uploaded in the run are touched: the folder may hold others' files.
// Runs on the worker's thread, with the worker's session.
class FtpPlacing
{
public:
    explicit FtpPlacing(FtpWorker &worker) : m_worker(worker) {}

    static QByteArray stagedName(const QByteArray &target);
    static QByteArray asideName(const QByteArray &target);

    // Renames staged onto target, to be proven by prove(). size is what the server must hold
    // under the target then (-1: any size). The put started elapsedMs ago.
    FtpWorker::Outcome place(const QByteArray &staged, const QByteArray &target, qint64 size, qint64 elapsedMs);
    bool hasUnproven() const { return !m_unproven.isEmpty(); }
    // Lists each folder with placed files once and proves them; fails naming those that are
    // not in place, after taking back what can be taken back. Removes leftovers and puts
    // lone old files back from the same listing.
    FtpWorker::Outcome prove();
    // Forgets the placed files not proven yet (a stop, a new session).
    void reset() { m_unproven.clear(); }

private:
    struct Placed
    {
        QString name;     // in its folder, wire bytes
        QString staged;
        QString aside;    // the old file while the new one is not proven; empty when none
        qint64 size = -1;
    };

    static QString refusal(const QString &what, const QByteArray &reply);
    // Whether path names a file: SIZE while the server answers it, else its folder's listing.
    bool isFile(const QByteArray &path);
    // Adds the placed files the listing does not show that SIZE finds (hidden names).
    void addHidden(const QByteArray &folder, const QList<Placed> &placed, QList<FtpUrlInfo> *entries);
    // The failures one listing of a folder shows, and the commands that tidy the folder:
    // restores are the indexes of the renames that put an old file back, restoredAsides the
    // names of this run's own old files among them ("" for others).
    QStringList proveFolder(const QByteArray &folder, const QList<Placed> &placed, const QList<FtpUrlInfo> &entries,
                            qint64 runMs, QList<QByteArray> *commands, QList<int> *restores,
                            QStringList *restoredAsides) const;

    FtpWorker &m_worker;
    // Per folder: the files placed and not proven yet, in order.
    QHash<QByteArray, QList<Placed>> m_unproven;
    QElapsedTimer m_runClock;   // since the first of them was placed
    qint64 m_runLeadMs = 0;     // how long its put had run by then
};
