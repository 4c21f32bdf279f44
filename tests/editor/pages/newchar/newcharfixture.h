#pragma once

// What the tests of the new-character editors share: an open page of a project on disk (the
// window's globals set as the window sets them), file helpers, a runner that keeps the text of
// every box it runs, and presses as the editors' event filters see them.

#include "../../host/commonfixture.h"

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

using CommonFixture::readFile;
using CommonFixture::writeFile;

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

using Boxes = CommonFixture::Boxes;

// A press and release as an event filter sees them.
inline void press(QObject *target, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), button, button, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &up);
}

using CommonFixture::shoot;

} // namespace NewCharFixture
