#pragma once

// What the host tests share: a page editor of one text field (what a page editor does with
// the kit), file helpers and a runner that answers every box and keeps its message.

#include "commonfixture.h"

#include "cpageeditorbase.h"
#include "dialogrunner.h"
#include "pagedatafile.h"
#include "pageliteralwriter.h"
#include "scriptdatareader.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include <cerrno>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace HostFixture {

// Sets or clears the immutable attribute of a folder (nothing is added to it or removed from it,
// not even by root); false with errno where the file system keeps no such attribute.
inline bool setImmutable(const QString &folder, bool on)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    const int cause = errno;
    ::close(fd);
    errno = cause;
    return ok;
}

using CommonFixture::readFile;
using CommonFixture::writeFile;

// Keeps the message of every box run and answers OK (answerOk) or closes it; or (pressEnter) runs
// it as on screen and presses Enter where the keyboard is.
struct BoxAnswers
{
    QStringList messages;
    bool answerOk = false;
    bool pressEnter = false;
    QString pressButton;   // else the button of this text is clicked, where the box has one

    void install()
    {
        DialogRunner::setRunner([this](QDialog *box) {
            if (auto *label = box->findChild<QLabel *>("label_message"))
                messages << label->text();
            CommonFixture::shootBox(box);
            if (pressEnter) {
                QTimer::singleShot(0, box, [box] {
                    QWidget *keys = QApplication::focusWidget();
                    QTest::keyClick(keys && keys->window() == box ? keys : box, Qt::Key_Return);
                    if (box->isVisible())
                        box->reject();
                });
                box->exec();
                return 0;
            }
            if (!pressButton.isEmpty()) {
                for (QPushButton *button : box->findChildren<QPushButton *>()) {
                    if (button->text() == pressButton && button->isVisibleTo(box))
                        QMetaObject::invokeMethod(button, "click");
                }
                return 0;
            }
            if (answerOk) {
                if (auto *ok = box->findChild<QWidget *>("pushButton_ok"))
                    QMetaObject::invokeMethod(ok, "click");
            }
            return 0;
        });
    }
};

// Page editor of one field, "title"; its class name stands for the key's editor class.
class TitleEditor : public CPageEditorBase
{
public:
    explicit TitleEditor(const QString &className)
    {
        setObjectName(className);
    }
    QString title;
    QStringList loadedKeys;
    QStringList savedKeys;
    TextTools textTools() const override { return {}; }

protected:
    void resetPage() override { title.clear(); }
    void loadPage(const QString &pageKey, const QString &dataFile) override
    {
        loadedKeys << pageKey;
        title = ScriptDataReader::str(readPageData(dataFile), QStringLiteral("title"));
    }
    void savePage(const QString &pageKey, const QString &dataFile) override
    {
        savedKeys << pageKey;
        PageLiteralWriter w(dataVariable(pageKey));
        w.beginObject().member(QStringLiteral("title"), title).endObject();
        writePageData(dataFile, w);
    }
};

} // namespace HostFixture
