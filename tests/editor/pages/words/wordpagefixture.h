#pragma once

// What the word editors' tests share: a page of a course on disk (the editor window's globals
// set for it), the course templates in the working folder for template switches, a runner that
// keeps the notices the editor shows, and the window's media answer: a request is answered by
// copying a file into the folder the window would use and calling the editor's answer before
// the request returns, or kept to be answered later.

#include "../../host/commonfixture.h"
#include "cpageeditorbase.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "pageeditorcontract.h"
#include "wordmedia.h"

#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace WordPageFixture {

using CommonFixture::readFile;
using CommonFixture::writeFile;

// A left press (and release) as the editors' event filters see it.
inline void press(QWidget *widget, const QPoint &at = QPoint(3, 3))
{
    QVERIFY2(widget, "nothing to press");
    QMouseEvent down(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &up);
}

// A drag by a handle: pressed at its middle, moved, released at a point given in the handle's
// own coordinates.
inline void drag(QWidget *handle, const QPoint &release)
{
    const QPoint middle(handle->width() / 2, handle->height() / 2);
    QMouseEvent down(QEvent::MouseButtonPress, middle, handle->mapToGlobal(middle), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &down);
    QMouseEvent move(QEvent::MouseMove, release, handle->mapToGlobal(release), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &move);
    QMouseEvent up(QEvent::MouseButtonRelease, release, handle->mapToGlobal(release), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &up);
}

template <typename T = QWidget>
T *child(QObject *parent, const QString &prefix)
{
    for (T *w : parent->findChildren<T *>()) {
        if (w->objectName().startsWith(prefix))
            return w;
    }
    return nullptr;
}

// Every child of parent whose name starts with prefix, in creation order.
template <typename T = QWidget>
QList<T *> children(QObject *parent, const QString &prefix)
{
    QList<T *> found;
    for (T *w : parent->findChildren<T *>()) {
        if (w->objectName().startsWith(prefix))
            found << w;
    }
    return found;
}

// The course templates beside the test, so that template switches fill page folders.
inline bool installTemplates(const QString &workFolder)
{
    for (const char *name : {"sorla", "ydsorla"}) {
        const QString from = QStringLiteral(VEMO_SOURCE_DIR "/resources/templates/") + name;
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = workFolder + "/" + name + file.mid(from.size());
            QDir().mkpath(QFileInfo(target).absolutePath());
            if (!QFile::exists(target) && !QFile::copy(file, target))
                return false;
        }
    }
    return QDir::setCurrent(workFolder);
}

// One page of a course: its record, its data file and its folders.
struct Page
{
    QString project;
    QString key;
    QString htmlDir;   // page folder part 1
    QString subDir;    // page folder part 2

    void open(int muBanType = 1) const
    {
        strCurProjectPath = project;
        iCurKeWenId = 1001;
        iCurLanMuId = 2001;
        iMuBanType = muBanType;
        curKeWenNeiRongInfo = struKeWenNeiRongInfo();
        curKeWenNeiRongInfo.strHtmlDir = htmlDir;
        curKeWenNeiRongInfo.strHtmlSubDir = subDir;
        curKeWenNeiRongInfo.strObjName = QStringLiteral("label_tupian_%1_3001").arg(key);
    }
    QString root() const { return project + "/vemoyw/html/1001/2001/" + htmlDir; }
    QString dataFile() const { return root() + subDir + "js/json.js"; }
    QString dataFileIn(const QString &sub) const { return root() + sub + "js/json.js"; }
    bool write(const QString &text) const { return writeFile(dataFile(), text.toUtf8()); }
    QString text() const { return QString::fromUtf8(readFile(dataFile())); }
    // A media file of the page in the folder the window uses for the key and kind.
    QString media(const QString &targetKey, int kind, const QString &name) const
    {
        const QString path = WordMedia::folder(targetKey, kind) + name;
        writeFile(path, "media");
        return path;
    }
};

// The editor's notices and the window's answers to media requests.
struct Window
{
    QStringList notices;
    QStringList requests;              // "key|kind|tag"
    QString nextName = "new.png";      // the file the teacher chooses next ("" cancels)
    bool answerLater = false;
    std::function<void()> pending;     // a request kept to be answered later

    void install()
    {
        DialogRunner::setRunner([this](QDialog *box) {
            if (auto *label = box->findChild<QLabel *>("label_message"))
                notices << label->text();
            return 0;
        });
    }
    static void uninstall() { DialogRunner::setRunner({}); }

    // Wires the editor's requests to this window.
    void serve(CPageEditorBase *editor)
    {
        QObject::connect(editor, &CPageEditorBase::uploadResourceFileSignal, editor,
                         [this, editor](QString key, int kind, int) {
                             requests << QStringLiteral("%1|%2|%3").arg(key).arg(kind).arg(g_currentUploadTag);
                             if (nextName.isEmpty())
                                 return;
                             const QString folder = WordMedia::folder(key, kind);
                             const QString name = nextName;
                             const QString path = folder + name;
                             auto answer = [editor, path, name] {
                                 writeFile(path, "media");
                                 editor->importFileSucceed(path, name);
                             };
                             if (answerLater)
                                 pending = answer;
                             else
                                 answer();
                         });
    }
};

} // namespace WordPageFixture
