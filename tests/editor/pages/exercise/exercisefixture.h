#pragma once
// What the exercise editors' tests share: a press as the editors see it, a page folder of an
// open course, boxes answered without an event loop, and reading files.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QMouseEvent>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "../../host/commonfixture.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "frmmessageboxdialog.h"

#include <functional>

namespace exercisefixture {

// A left press as the editors' event filters take it.
inline void press(QObject *target)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

template <typename T>
T *child(QObject *parent, const QString &name)
{
    return parent->findChild<T *>(name);
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    return CommonFixture::writeFile(path, bytes);
}

// The open page: lesson 11, column 22, page folder "<key>33/" + sub-path, below root.
// Returns the page folder (ending in "/").
inline QString openPage(const QString &root, const QString &folderPart, const QString &subPath)
{
    return CommonFixture::openPageFolder(root, folderPart, subPath);
}

using CommonFixture::shoot;
using CommonFixture::writePicture;

// Runs modal dialogs by a script instead of an event loop; notices are recorded.
class Boxes
{
public:
    QStringList notices;
    std::function<void(QDialog *)> script;

    void install()
    {
        DialogRunner::setRunner([this](QDialog *dialog) {
            if (auto *box = qobject_cast<FrmMessageBoxDialog *>(dialog)) {
                notices << box->findChild<QWidget *>(QStringLiteral("label_message"))->property("text").toString();
                return 0;
            }
            if (script)
                script(dialog);
            return 0;
        });
    }
    ~Boxes() { DialogRunner::setRunner({}); }
};

} // namespace exercisefixture
