/*
 * Shows the editor window on a course written into a temporary folder, replays the presses that
 * open lessons and pages, and reads back the course model and the files on disk. The editor
 * factories and the dialog runner are set through static calls, so they outlive a single window
 * and removeRunners() has to end what installRunners() began. A test then calls open() and goes
 * from a lesson to a page to its editor.
 */
#pragma once

// The editor window on the strip fixture's course, with the stand-in editors registered and a
// runner that answers boxes, the rename dialog and the link picker the way a teacher would.

#include "mainwindowfixture.h"
#include "stripfixture.h"

#include "crenameitemdialog.h"
#include "pageeditortable.h"
#include "servicesettings.h"
#include "stripediting.h"

#include <QLineEdit>
#include <QPushButton>

namespace StripFixture {

class WindowFixture : public MainWindowFixture::Base, public MainWindowFixture::Answers
{
public:
    QTemporaryDir dir;
    QString renameTo;           // typed into the rename dialog

    static void registerEditors()
    {
        // The lambda copies only the pointer; the class names are string literals, so it stays
        // valid after the loop.
        for (const char *cls : {"CWenZhangDialog", "CTianKongTwoDialog", "CLianYiLianDialog", "CYdTeachTargetDialog",
                                "CShengZiCiYuTwoDialog", "CShengZiCiYuThreeDialog"})
            PageEditorTable::setTestFactory(cls, [cls] { return new TextEditor(cls); });
        PageEditorTable::setTestFactory("CShengZiRenShiDialog", [] { return new CardEditor(); });
        PageEditorTable::setTestFactory("CPinYinZiCiDialog", [] { return new WordsEditor(); });
        PageEditorTable::setTestFactory("CShengZiShiZiBiaoDialog", [] { return new CharacterTableEditor(); });
    }

    void installRunners()
    {
        // renameTo is read when the dialog appears, so a test may change it after installing.
        // False means the dialog was not answered here.
        install([this](QDialog *dialog) {
            if (!qobject_cast<CRenameItemDialog *>(dialog))
                return false;
            dialog->findChild<QLineEdit *>("lineEdit")->setText(renameTo);
            dialog->findChild<QPushButton *>("pushButton_queren")->click();
            return true;
        });
    }
    static void removeRunners() { uninstall(); }

    bool open(const QString &name)
    {
        messages.clear();
        answerOk = false;
        project = dir.path() + "/" + name;
        // The course must be on disk before the window is shown on it.
        if (!write(project))
            return false;
        MainWindowFixture::setCourse("测试课程", 4242);
        return show(1, QSize(1230, 672));
    }

    template <typename T = TextEditor>
    T *editor(const QString &key) const
    {
        // Null when the key's editor is of another type than T.
        return dynamic_cast<T *>(window->editorForKey(key));
    }

    // ---- what the teacher does

    void openLesson(int unit, int lesson)
    {
        // unit and lesson are row positions in the tree, not ids.
        tree()->itemPressedSlot(tree()->topLevelItem(unit)->child(lesson), 0);
        QCoreApplication::processEvents();
    }
    void openPage(int lanMuId, const QString &key)
    {
        // The column goes first, because its press lists the pages whose label is looked up next.
        press(columnLabel(lanMuId));
        press(pageLabel(key));
        QCoreApplication::processEvents();
    }

    // The columns of a lesson as the course model holds them, "name/id".
    static QStringList columnsOf(int keWenId)
    {
        QStringList list;
        // qAsConst keeps the loop from detaching the shared global list.
        for (const struKeWenNeiRong &keWen : qAsConst(keWenNeiRongList)) {
            if (keWen.iKeWenId != keWenId)
                continue;
            for (const struKeWenLanMu &lanMu : keWen.lanMuList)
                list << lanMu.strLanMuText + "/" + QString::number(lanMu.iLanMuId);
        }
        return list;
    }
    static QStringList pagesOf(int keWenId, int lanMuId)
    {
        QStringList list;
        for (const struKeWenNeiRong &keWen : qAsConst(keWenNeiRongList)) {
            if (keWen.iKeWenId != keWenId)
                continue;
            for (const struKeWenLanMu &lanMu : keWen.lanMuList) {
                if (lanMu.iLanMuId != lanMuId)
                    continue;
                for (const struKeWenNeiRongInfo &page : lanMu.neiRongList)
                    list << page.strNeiRongText;
            }
        }
        return list;
    }
    QString file(const QString &relative) const
    {
        return QString::fromUtf8(HostFixture::readFile(project + "/" + relative));
    }
};

} // namespace StripFixture
