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
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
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
