#pragma once

// What the tests of the picture, media, goal and evaluation pages share: a course folder with
// one open page (the window's globals set as the window sets them), file helpers, a runner that
// answers the editor's boxes and dialogs the way a teacher would, and mouse presses as an
// editor's event filter sees them.

#include "../../host/commonfixture.h"

#include "cpageeditorbase.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "frmmessageboxdialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>

namespace PictureFixture {

using CommonFixture::readFile;
using CommonFixture::writeFile;

// The course of a test: lesson 1001, column 2001, the open page's folder parts as given.
struct Course
{
    QTemporaryDir dir;
    QString project;

    explicit Course(const QString &name = QStringLiteral("课程"))
    {
        project = dir.path() + QLatin1Char('/') + name;
        QDir().mkpath(project + QStringLiteral("/vemoyw/images"));
        strCurProjectPath = project;
        iCurKeWenId = 1001;
        iCurLanMuId = 2001;
        iMuBanType = 1;
    }
    // Opens the page p1 + p2 (p2 ends with "/") and gives its data file.
    QString openPage(const QString &p1, const QString &p2, const QString &key)
    {
        curKeWenNeiRongInfo = struKeWenNeiRongInfo();
        curKeWenNeiRongInfo.strHtmlDir = p1;
        curKeWenNeiRongInfo.strHtmlSubDir = p2;
        curKeWenNeiRongInfo.strLeiXing = key;
        curKeWenNeiRongInfo.strObjName = QStringLiteral("label_tupian_%1_1").arg(key);
        const QString folder = columnFolder() + p1 + p2;
        QDir().mkpath(folder + QStringLiteral("js"));
        return folder + QStringLiteral("js/json.js");
    }
    QString columnFolder() const { return project + QStringLiteral("/vemoyw/html/1001/2001/"); }
};

using Boxes = CommonFixture::Boxes;

// A mouse event as an editor's event filter sees it on a widget.
inline void mouse(QWidget *widget, QEvent::Type type, const QPoint &pos = QPoint(5, 5),
                  Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), type == QEvent::MouseMove ? Qt::NoButton : button,
                      buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

inline void press(QWidget *widget, Qt::MouseButton button = Qt::LeftButton)
{
    mouse(widget, QEvent::MouseButtonPress, QPoint(5, 5), button);
    mouse(widget, QEvent::MouseButtonRelease, QPoint(5, 5), button);
}

// A drag on a handle: press, one move, release at the given point (relative to the handle).
inline void drag(QWidget *handle, const QPoint &release, Qt::MouseButton button = Qt::LeftButton)
{
    mouse(handle, QEvent::MouseButtonPress, QPoint(5, 5), button);
    mouse(handle, QEvent::MouseMove, release, button);
    mouse(handle, QEvent::MouseButtonRelease, release, button);
}

// Lets the deferred deletions run.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The first child of the type whose name starts with prefix.
template <typename T>
T *child(QWidget *parent, const QString &prefix)
{
    for (T *w : parent->findChildren<T *>()) {
        if (w->objectName().startsWith(prefix))
            return w;
    }
    return nullptr;
}

// The object names of widgets, in order.
template <typename T>
QStringList names(const QList<T *> &widgets)
{
    QStringList list;
    for (T *w : widgets)
        list << w->objectName();
    return list;
}

} // namespace PictureFixture
