#pragma once

// A view of a folder for a test that counts the file calls a piece of work makes, as a share where
// every call is a round trip to the server stands for: a FUSE mount of the folder at a temporary
// mount point (the helper program countingviewfs, built beside the tests) that counts each call
// reaching it by kind and by the path it names, relative to the folder ("." is the folder itself).
// The kernel keeps nothing, so every look reaches the view. The kinds are the calls' own names:
// getattr (a lookup or a stat), access, open, create, read, write, flush, release, fsync,
// setattr (a mode, owner, size or time set), rename, link, unlink, symlink, readlink, mkdir,
// rmdir, mknod, opendir, readdir (a whole listing), releasedir, fsyncdir, statfs, getxattr,
// setxattr, listxattr, removexattr, fallocate, lseek, copy_file_range. A rename or a link counts
// under both its paths and once in total() and in byKind(); a call on an open file whose name was
// removed counts under "(removed)". The kernel sends release after close() has returned: wait for
// it (QTRY_*) where it matters. It can stand for a share whose server stopped answering: every
// call, still counted, then fails (stopAnswering(), answerAgain()), or for a file another computer
// holds at the server, whose opens fail (hold(), letGo()). Unmounted when the object goes.
//
// A test program that uses it is declared with COUNTING_VIEW (vemo_add_test), which builds the
// helper and tells this header where it is. Only root mounts it here (or a user fusermount3
// lets), where /dev/fuse is; elsewhere mount() is false with why().

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>

#include <cerrno>

#include <sys/mount.h>

#ifndef VEMO_COUNTING_VIEW_PROGRAM
#error "declare the test with COUNTING_VIEW (vemo_add_test) to use countingview.h"
#endif

class CountingView
{
public:
    // What the view counted between two moments.
    class Counts
    {
    public:
        int total() const { return m_total; }
        // Calls of each kind.
        QMap<QString, int> byKind() const { return m_byKind; }
        int ofKind(const QString &kind) const { return m_byKind.value(kind); }
        // Calls naming each path.
        QMap<QString, int> byPath() const
        {
            QMap<QString, int> paths;
            for (auto at = m_calls.cbegin(); at != m_calls.cend(); ++at)
                paths[at.key().first] += at.value();
            return paths;
        }
        // Calls naming path (of that kind, any where empty).
        int of(const QString &path, const QString &kind = QString()) const
        {
            int calls = 0;
            for (auto at = m_calls.cbegin(); at != m_calls.cend(); ++at) {
                if (at.key().first == path && (kind.isEmpty() || at.key().second == kind))
                    calls += at.value();
            }
            return calls;
        }
        // Calls naming folder or anything beneath it (of that kind, any where empty).
        int within(const QString &folder, const QString &kind = QString()) const
        {
            const QString beneath = folder == QLatin1String(".") ? QString() : folder + QLatin1Char('/');
            int calls = 0;
            for (auto at = m_calls.cbegin(); at != m_calls.cend(); ++at) {
                const QString &path = at.key().first;
                if ((path == folder || path.startsWith(beneath)) && (kind.isEmpty() || at.key().second == kind))
                    calls += at.value();
            }
            return calls;
        }
        // For a failing test's message: the total, the kinds, then each path with its kinds, the
        // most called first.
        QString dump() const
        {
            QStringList lines{QStringLiteral("%1 file calls").arg(m_total)};
            QStringList kinds;
            for (auto at = m_byKind.cbegin(); at != m_byKind.cend(); ++at)
                kinds << QStringLiteral("%1 %2").arg(at.key()).arg(at.value());
            lines << QStringLiteral("by kind: ") + kinds.join(QStringLiteral(", "));
            const QMap<QString, int> paths = byPath();
            QStringList order = paths.keys();
            std::stable_sort(order.begin(), order.end(), [&](const QString &a, const QString &b) { return paths[a] > paths[b]; });
            for (const QString &path : qAsConst(order)) {
                QStringList itsKinds;
                for (auto at = m_calls.cbegin(); at != m_calls.cend(); ++at) {
                    if (at.key().first == path)
                        itsKinds << QStringLiteral("%1 %2").arg(at.key().second).arg(at.value());
                }
                lines << QStringLiteral("%1 %2 (%3)").arg(paths[path], 5).arg(path, itsKinds.join(QStringLiteral(", ")));
            }
            return lines.join(QLatin1Char('\n'));
        }

    private:
        friend class CountingView;
        int m_total = 0;
        QMap<QString, int> m_byKind;
        QMap<QPair<QString, QString>, int> m_calls;   // (path, kind)
    };

    CountingView() = default;
    ~CountingView() { unmount(); }
    CountingView(const CountingView &) = delete;
    CountingView &operator=(const CountingView &) = delete;

    // Mounts a view of folder at path(), counting from zero. False with why() where it cannot.
    // Kept: the kernel keeps names and attributes a minute (as a share's client keeps them a while).
    enum Cache { NothingKept, Kept };
    bool mount(const QString &folder, Cache cache = NothingKept)
    {
        if (!m_mountPoint.isValid())
            return refuse(QStringLiteral("no temporary folder"));
        if (!QFile::exists(QStringLiteral("/dev/fuse")))
            return refuse(QStringLiteral("no /dev/fuse"));
        m_below = QFileInfo(folder).absoluteFilePath();
        m_helper.setProgram(QStringLiteral(VEMO_COUNTING_VIEW_PROGRAM));
        m_helper.setArguments(cache == Kept ? QStringList{m_below, m_mountPoint.path(), QStringLiteral("--kept")}
                                            : QStringList{m_below, m_mountPoint.path()});
        m_helper.setProcessChannelMode(QProcess::SeparateChannels);
        m_helper.start();
        if (!m_helper.waitForStarted(30000))
            return refuse(QStringLiteral("countingviewfs did not start: ") + m_helper.errorString());
        if (answer() != "ready") {
            const QString said = QString::fromLocal8Bit(m_helper.readAllStandardError()).trimmed();
            unmount();
            return refuse(QStringLiteral("countingviewfs did not mount ") + m_below + QStringLiteral(": ") + said);
        }
        return true;
    }

    // The folder through the view.
    QString path() const { return m_mountPoint.path(); }
    QString filePath(const QString &name) const { return path() + QLatin1Char('/') + name; }
    // The folder itself, reached without the view (nothing counted).
    QString below() const { return m_below; }
    QString why() const { return m_why; }

    // Counts from zero again.
    void reset()
    {
        ask("reset");
        answer();
    }

    // From now every call fails with cause (EIO: what a share's client answers while its server
    // does not), until answerAgain().
    void stopAnswering(int cause = EIO)
    {
        ask("fail " + QByteArray::number(cause));
        answer();
    }
    void answerAgain() { stopAnswering(0); }
    // The same from the first call naming path (relative to the folder, as counted) on: the server
    // stops as a piece of work reaches that file.
    void stopAnsweringAt(const QString &path, int cause = EIO)
    {
        ask("fail " + QByteArray::number(cause) + " at " + path.toUtf8());
        answer();
    }

    // From now every open of the file at path (relative to the folder, as counted) answers EBUSY,
    // as a share's server answers it while another computer holds the file (its save removes or
    // replaces it), until letGo().
    void hold(const QString &path)
    {
        ask("held " + path.toUtf8());
        answer();
    }
    void letGo()
    {
        ask("held");
        answer();
    }

    // What was counted since mount() or reset().
    Counts counts()
    {
        Counts counts;
        ask("counts");
        for (QByteArray line = answer(); !line.isEmpty() && line != "end"; line = answer()) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields.value(0) == "total" && fields.size() == 2)
                counts.m_total = fields.at(1).toInt();
            else if (fields.value(0) == "kind" && fields.size() == 3)
                counts.m_byKind.insert(QString::fromUtf8(fields.at(1)), fields.at(2).toInt());
            else if (fields.value(0) == "path" && fields.size() == 4)
                counts.m_calls.insert({unescaped(fields.at(1)), QString::fromUtf8(fields.at(2))}, fields.at(3).toInt());
        }
        return counts;
    }
    int total() { return counts().total(); }
    QString dump() { return counts().dump(); }

    // Unmounts the view: its program unmounts it once its input ends; it is detached here too
    // where that program does not end (killed, or hung).
    void unmount()
    {
        if (m_helper.state() == QProcess::NotRunning)
            return;
        m_helper.closeWriteChannel();
        if (!m_helper.waitForFinished(10000)) {
            ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
            if (!m_helper.waitForFinished(10000)) {
                m_helper.kill();
                m_helper.waitForFinished();
            }
        }
    }

private:
    void ask(const QByteArray &command)
    {
        m_helper.write(command + '\n');
        m_helper.waitForBytesWritten(30000);
    }

    // The helper's next line, "" where it said nothing within 30 s or ended.
    QByteArray answer()
    {
        while (!m_helper.canReadLine()) {
            if (m_helper.state() != QProcess::Running || !m_helper.waitForReadyRead(30000))
                return m_helper.canReadLine() ? m_helper.readLine().trimmed() : QByteArray();
        }
        return m_helper.readLine().chopped(1);
    }

    static QString unescaped(const QByteArray &text)
    {
        QByteArray out;
        for (int i = 0; i < text.size(); ++i) {
            if (text.at(i) == '\\' && i + 1 < text.size()) {
                const char next = text.at(++i);
                out += next == 't' ? '\t' : next == 'n' ? '\n' : next;
            } else {
                out += text.at(i);
            }
        }
        return QString::fromUtf8(out);
    }

    bool refuse(const QString &why)
    {
        m_why = why;
        return false;
    }

    QTemporaryDir m_mountPoint;
    QString m_below;
    QString m_why;
    QProcess m_helper;
};
