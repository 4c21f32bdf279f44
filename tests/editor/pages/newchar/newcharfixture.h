#pragma once

// What the tests of the new-character editors share: an open page of a project on disk (the
// window's globals set as the window sets them), file helpers, a runner that keeps the text of
// every box it runs, and presses as the editors' event filters see them.

#include "dialogrunner.h"
#include "editorglobals.h"
#include "frmmessageboxdialog.h"

#include <QApplication>
#include <QDialog>
#include <QPixmap>
#include <QWidget>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>

namespace NewCharFixture {

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One page of a project: lesson 1001, column 2002, folder parts part1 and part2.
struct Page
{
    QTemporaryDir dir;
    QString project;

    void open(const QString &part1, const QString &part2, int muBanType = 1)
    {
        project = dir.path() + QStringLiteral("/course");
        // Every test starts from an empty project.
        QDir(project).removeRecursively();
        QDir().mkpath(project + QStringLiteral("/vemoyw/html"));
        strCurProjectPath = project;
        iCurKeWenId = 1001;
        iCurLanMuId = 2002;
        iMuBanType = muBanType;
        curKeWenNeiRongInfo = struKeWenNeiRongInfo();
        curKeWenNeiRongInfo.strHtmlDir = part1;
        curKeWenNeiRongInfo.strHtmlSubDir = part2;
        curKeWenNeiRongInfo.iKeWenId = 1001;
        curKeWenNeiRongInfo.iLanMuId = 2002;
    }
    QString html() const { return project + QStringLiteral("/vemoyw/html"); }
    QString column() const { return html() + QStringLiteral("/1001/2002/"); }
    QString folder() const { return column() + curKeWenNeiRongInfo.strHtmlDir + curKeWenNeiRongInfo.strHtmlSubDir; }
    QString dataFile() const { return folder() + QStringLiteral("js/json.js"); }
};

// Runs every box and dialog without an event loop: a box's text is kept and OK pressed when
// answerOk; any other dialog goes to other.
struct Boxes
{
    QStringList messages;
    bool answerOk = false;
    std::function<void(QDialog *)> other;

    void install()
    {
        DialogRunner::setRunner([this](QDialog *dialog) {
            if (auto *box = qobject_cast<FrmMessageBoxDialog *>(dialog)) {
                if (auto *label = box->findChild<QLabel *>(QStringLiteral("label_message")))
                    messages << label->text();
                if (answerOk) {
                    if (auto *ok = box->findChild<QPushButton *>(QStringLiteral("pushButton_ok")))
                        ok->click();
                }
            } else if (other) {
                other(dialog);
            }
            return 0;
        });
    }
    static void uninstall() { DialogRunner::setRunner({}); }
};

// A press and release as an event filter sees them.
inline void press(QObject *target, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), button, button, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &up);
}

// Saves what a widget shows as <VEMO_SCREENSHOT_DIR>/<name>.png when that folder is set.
inline void shoot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("VEMO_SCREENSHOT_DIR");
    if (folder.isEmpty() || !widget)
        return;
    QDir().mkpath(folder);
    QCoreApplication::processEvents();
    widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace NewCharFixture
