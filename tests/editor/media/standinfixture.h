#pragma once

// What the media tests against the platform stand-in share: its test entry for rows of a
// test's own, its FTP folder, its request log, and waiting for a condition while the event
// loop runs (the dialogs are run by a test runner from inside the window's calls).

#include "../standinweb.h"
#include "cdatainterface.h"
#include "servicesettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QTimer>

#include <functional>

namespace StandinFixture {

using StandinWeb::httpGet;

// Runs a statement of the test's own on the stand-in's database (its web API runs only the
// request codes' statements; the test entry runs any).
inline bool runStatement(const QString &sql, const QString &library = QStringLiteral("2"))
{
    CDataInterface::Statement st;
    st.sql = sql;
    st.library = library;
    st.type = QStringLiteral("1");
    QUrl url = CDataInterface::requestUrl(st, ServiceSettings::instance().apiBase());
    url.setPath(QStringLiteral("/_sql"));
    QString note;
    const QString reply = CDataInterface::unwrapReply(httpGet(url), &note);
    return !reply.isEmpty() && note.isEmpty();
}

// The stand-in's FTP root on disk.
inline QString ftpRoot()
{
    return QString::fromLocal8Bit(qgetenv("VEMO_STANDIN_DIR")) + QStringLiteral("/ftp");
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Path and bytes of every file below root (hidden ones too), leaving out the folders given.
inline QMap<QString, QByteArray> snapshot(const QString &root, const QStringList &leaveOut = {})
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        bool left = false;
        for (const QString &folder : leaveOut)
            left = left || path.startsWith(folder);
        if (!left)
            files.insert(path, readFile(path));
    }
    return files;
}

// The paths that differ between two snapshots (changed, gone or new).
inline QStringList changed(const QMap<QString, QByteArray> &a, const QMap<QString, QByteArray> &b)
{
    QStringList paths;
    for (auto it = a.begin(); it != a.end(); ++it) {
        if (!b.contains(it.key()) || b.value(it.key()) != it.value())
            paths << it.key();
    }
    for (auto it = b.begin(); it != b.end(); ++it) {
        if (!a.contains(it.key()))
            paths << it.key();
    }
    return paths;
}

// The web API requests the stand-in logged whose statement contains the text.
inline QList<QJsonObject> loggedStatements(const QString &containing)
{
    QList<QJsonObject> found;
    const QJsonArray log = StandinWeb::requestLog();
    for (const QJsonValue &v : log) {
        const QJsonObject entry = v.toObject();
        if (entry.value(QStringLiteral("sql")).toString().contains(containing))
            found << entry;
    }
    return found;
}

// Runs the event loop until the condition holds or the time is up; whether it holds. The
// limit is reached only when the condition never comes, however busy the machine is.
inline bool waitFor(const std::function<bool()> &condition, int ms = 60000)
{
    return QTest::qWaitFor(condition, ms);
}

} // namespace StandinFixture
