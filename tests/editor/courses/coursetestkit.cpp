/*
 * Writes and reads zip packages through QuaZip, turns folder trees into maps that can be compared,
 * and answers modal windows while the code under test is blocked in them. The file and package
 * helpers keep no state between calls and report failure as false or an empty result, so the
 * calling test has to check it. The window helpers work from timers and need a running event loop,
 * which a modal window's own loop supplies. They must therefore be started before the call that
 * opens the window.
 */
#include "coursetestkit.h"

#include "ownworkfiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

bool CourseTestKit::writeZip(const QString &path, const Entries &entries)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QuaZip zip(path);
    // Entry names are stored as UTF-8, so names such as 课程/ come back unchanged.
    zip.setUtf8Enabled(true);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    // Names are written exactly as given, without a check, which lets a test build entries such as
    // "../evil.txt".
    for (const auto &e : entries) {
        QuaZipFile f(&zip);
        if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(e.first)))
            return false;
        f.write(e.second);
        f.close();
    }
    zip.close();
    // The error is asked for after close, because closing writes the archive's central directory
    // and can itself fail.
    return zip.getZipError() == 0;
}

QStringList CourseTestKit::zipEntryNames(const QString &path)
{
    QStringList names;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return names;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile())
        names << zip.getCurrentFileName();
    return names;
}

QByteArray CourseTestKit::zipEntry(const QString &path, const QString &name)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(name))
        return QByteArray();
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray bytes = f.readAll();
    // An empty entry is there all the same.
    if (bytes.isNull())
        bytes = QByteArray("");
    return bytes;
}

bool CourseTestKit::writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

QByteArray CourseTestKit::readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The slash at the end of a folder's key keeps an empty folder "a/" apart from an empty file "a".
// A map sorts its keys, so two snapshots compare equal whatever order the file system lists the
// entries in.
QMap<QString, QByteArray> CourseTestKit::snapshot(const QString &folder, OwnFiles own)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir root(folder);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = root.relativeFilePath(path);
        const auto fileBeside = [&path](const QString &name) {
            const QFileInfo beside(QFileInfo(path).dir().filePath(name));
            return beside.isFile() && !beside.isSymLink();
        };
        if (own == OwnFilesLeftOut && !QFileInfo(path).isDir() && OwnWorkFiles::isOwn(rel, QFileInfo(path).isFile(), fileBeside))
            continue;
        if (QFileInfo(path).isDir())
            out.insert(rel + QLatin1Char('/'), QByteArray());
        else
            out.insert(rel, readFile(path));
    }
    return out;
}

QTimer *CourseTestKit::whenModal(std::function<bool(QWidget *)> test, std::function<void(QWidget *)> step)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, test, step]() {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !test(modal))
            return;
        // The timer stops before step runs: step may open a window with its own event loop, in
        // which a running timer would fire again and call step a second time.
        timer->stop();
        timer->deleteLater();
        step(modal);
    });
    timer->start();
    return timer;
}

CourseTestKit::BoxCloser::BoxCloser()
{
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Goes through all top-level windows rather than the active one, so a box behind another
        // window is found too.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (box && box->isVisible()) {
                seen << box->windowTitle() + QLatin1Char('|') + box->text();
                box->button(QMessageBox::Ok)->click();
            }
        }
    });
    m_timer.start(20);
}
