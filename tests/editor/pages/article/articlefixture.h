#pragma once
// What the tests of the text appreciation, article, writing-practice and good-words editors
// share: the open page of a small course on disk, presses and drags as the editors see them,
// modal boxes answered by a script, files read and written, pictures, screenshots.

#include "../../host/commonfixture.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "frmmessageboxdialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTextCursor>
#include <QTextEdit>
#include <QWidget>

#include <functional>

namespace articlefixture {

// Typed by a hostile teacher into every field.
inline QString hostile()
{
    return QStringLiteral("<img src=x onerror=alert(1)> \"q\" \\b </script> style class");
}

inline void mouse(QObject *target, QEvent::Type type, const QPoint &pos = QPoint(2, 2),
                  Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent event(type, pos, button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

inline void press(QObject *target)
{
    mouse(target, QEvent::MouseButtonPress);
}

// The box takes the focus as when the teacher clicks into it.
inline void focus(QTextEdit *box)
{
    box->setFocus();
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(box, &in);
}

// Selects characters from..to of the box (as a teacher's drag) with the focus in the box.
inline void select(QTextEdit *box, int from, int to)
{
    focus(box);
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
}

// Puts the cursor of the box at pos (as a click or the arrow keys).
inline void cursorTo(QTextEdit *box, int pos)
{
    focus(box);
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(pos);
    box->setTextCursor(cursor);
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

// The open page: lesson 11, column 22, page folder part 1 and part 2 below root (a PC course
// unless mobile). Returns the page's data file.
inline QString openPage(const QString &root, const QString &part1, const QString &part2, int muBanType = 1)
{
    return CommonFixture::openPageFolder(root, part1, part2, muBanType) + QStringLiteral("js/json.js");
}

inline QString columnFolder(const QString &root)
{
    return root + QStringLiteral("/vemoyw/html/11/22/");
}

using CommonFixture::shoot;
using CommonFixture::writePicture;

// The texts a teacher sees in a widget: of its visible labels, boxes and buttons.
inline QStringList shownTexts(QWidget *widget)
{
    QStringList texts;
    for (QWidget *w : widget->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(widget))
            continue;
        QString text;
        if (auto *l = qobject_cast<QLabel *>(w))
            text = l->text();
        else if (auto *t = qobject_cast<QTextEdit *>(w))
            text = t->toPlainText();
        else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
            text = p->toPlainText();
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            text = e->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            text = b->text();
        if (!text.isEmpty())
            texts << text;
    }
    return texts;
}

// The widget as a screenshot shows it (kept under VEMO_SCREENSHOT_DIR when that is set).
inline QImage screenshot(QWidget *widget, const QString &name)
{
    shoot(widget, name);
    QCoreApplication::processEvents();
    return widget->grab().toImage();
}

// The screenshot's size in the widget's own units.
inline QSize shotSize(const QImage &shot)
{
    return shot.size() / shot.devicePixelRatio();
}

// Whether the screenshot has anything on it besides one colour.
inline bool hasContent(const QImage &shot)
{
    const QRgb first = shot.pixel(0, 0);
    for (int y = 0; y < shot.height(); y += 3) {
        for (int x = 0; x < shot.width(); x += 3) {
            if (shot.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

// Runs modal dialogs by a script instead of an event loop: notices are kept, confirm boxes are
// answered okBoxes, any other dialog goes to the script (which may press its labels).
class Boxes
{
public:
    QStringList notices;
    QStringList shown;
    bool okBoxes = false;
    std::function<void(QDialog *)> script;

    void install()
    {
        DialogRunner::setRunner([this](QDialog *dialog) {
            shown << QString::fromLatin1(dialog->metaObject()->className());
            if (auto *box = qobject_cast<FrmMessageBoxDialog *>(dialog)) {
                notices << box->findChild<QWidget *>(QStringLiteral("label_message"))->property("text").toString();
                if (okBoxes) {
                    if (auto *ok = box->findChild<QPushButton *>(QStringLiteral("pushButton_ok")))
                        ok->click();
                }
                return 0;
            }
            if (script)
                script(dialog);
            return 0;
        });
    }
    Boxes() { install(); }
    ~Boxes() { DialogRunner::setRunner({}); }
};

} // namespace articlefixture
