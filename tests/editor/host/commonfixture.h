#pragma once

// What the editor tests of every page family share: files written and read, a small picture,
// screenshots on request, and a runner that answers the boxes and dialogs an editor runs.

#include "dialogrunner.h"
#include "editorglobals.h"
#include "frmmessageboxdialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <functional>

namespace CommonFixture {

// The next line a child process writes, without its end; "" where it ended first.
inline QByteArray lineOf(QProcess &child)
{
    while (!child.canReadLine()) {
        if (!child.waitForReadyRead(120000))
            return QByteArray();
    }
    return child.readLine().trimmed();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Empty when the file is missing.
inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes part1 + part2 below lesson 11, column 22 of root the open page (a PC course unless
// mobile), as the window does before an editor shows it. Gives the page folder.
inline QString openPageFolder(const QString &root, const QString &part1, const QString &part2, int muBanType = 1)
{
    strCurProjectPath = root;
    iMuBanType = muBanType;
    iCurKeWenId = 11;
    iCurLanMuId = 22;
    curKeWenNeiRongInfo = struKeWenNeiRongInfo();
    curKeWenNeiRongInfo.strHtmlDir = part1;
    curKeWenNeiRongInfo.strHtmlSubDir = part2;
    const QString folder = root + QStringLiteral("/vemoyw/html/11/22/") + part1 + part2;
    QDir().mkpath(folder + QStringLiteral("js"));
    return folder;
}

// A small picture (a sun over a meadow) as a PNG file.
inline bool writePicture(const QString &path, const QColor &sky = QColor(200, 230, 255))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(sky);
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

// A box run by a test runner, as the teacher would see it: <VEMO_SCREENSHOT_DIR>/box-<test>-<row>-<n>.png.
inline void shootBox(QDialog *box)
{
    static int shots = 0;
    if (qEnvironmentVariableIsEmpty("VEMO_SCREENSHOT_DIR"))
        return;
    // Laid out as exec() would show it.
    box->show();
    const QString row = QString::fromUtf8(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("[^\\w]+")), QStringLiteral("_"));
    shoot(box, QStringLiteral("box-%1-%2-%3").arg(QString::fromLatin1(QTest::currentTestFunction()), row).arg(++shots));
    box->hide();
}

// Runs every box and dialog without an event loop: a box's text is kept and OK pressed when
// answerOk; any other dialog goes to other. shown keeps the object names of all run.
struct Boxes
{
    QStringList messages;
    bool answerOk = false;
    std::function<void(QDialog *)> other;
    QStringList shown;

    void install()
    {
        DialogRunner::setRunner([this](QDialog *dialog) {
            shown << dialog->objectName();
            if (auto *box = qobject_cast<FrmMessageBoxDialog *>(dialog)) {
                if (auto *label = box->findChild<QLabel *>(QStringLiteral("label_message")))
                    messages << label->text();
                shootBox(box);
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
    // Before each test: nothing kept, boxes closed, no other dialog answered.
    void reset()
    {
        messages.clear();
        shown.clear();
        answerOk = false;
        other = nullptr;
    }
};

} // namespace CommonFixture
