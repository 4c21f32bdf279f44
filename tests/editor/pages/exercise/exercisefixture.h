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
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The open page: lesson 11, column 22, page folder "<key>33/" + sub-path, below root.
// Returns the page folder (ending in "/").
inline QString openPage(const QString &root, const QString &folderPart, const QString &subPath)
{
    strCurProjectPath = root;
    iMuBanType = 1;
    iCurKeWenId = 11;
    iCurLanMuId = 22;
    curKeWenNeiRongInfo = struKeWenNeiRongInfo();
    curKeWenNeiRongInfo.strHtmlDir = folderPart;
    curKeWenNeiRongInfo.strHtmlSubDir = subPath;
    const QString folder = root + QStringLiteral("/vemoyw/html/11/22/") + folderPart + subPath;
    QDir().mkpath(folder + QStringLiteral("js"));
    return folder;
}

// A small picture (a sun over a meadow) as a PNG file.
inline bool writePicture(const QString &path)
{
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(QColor(200, 230, 255));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(120, 200, 90));
    p.setPen(Qt::NoPen);
    p.drawRect(0, 80, 160, 40);
    p.setBrush(QColor(255, 200, 40));
    p.drawEllipse(QPointF(120, 35), 18, 18);
    p.end();
    return image.save(path, "PNG");
}

// Saves what the widget shows as <name>.png when VEMO_SCREENSHOT_DIR names a folder.
inline void shoot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("VEMO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QCoreApplication::processEvents();
    widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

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
