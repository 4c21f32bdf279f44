#pragma once

// The editor window on the strip fixture's course, with the stand-in editors registered and a
// runner that answers boxes, the rename dialog and the link picker the way a teacher would.

#include "stripfixture.h"

#include "cdianzishumaindialog.h"
#include "characterstrip.h"
#include "crenameitemdialog.h"
#include "ctreewidget.h"
#include "editorglobals.h"
#include "flowlayout.h"
#include "frmmessageboxdialog.h"
#include "pageeditortable.h"
#include "servicesettings.h"
#include "stripediting.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace StripFixture {

class WindowFixture
{
public:
    QTemporaryDir dir;
    QString project;
    CDianZiShuMainDialog *window = nullptr;
    QStringList messages;       // texts of the boxes run
    bool answerOk = false;
    QString renameTo;           // typed into the rename dialog
    QStringList menuChoices;    // texts of the menu actions chosen
    QString menuChoice;         // the action a menu run chooses
    std::function<void(QDialog *)> otherDialog;   // any other dialog run

    static void registerEditors()
    {
        for (const char *cls : {"CWenZhangDialog", "CTianKongTwoDialog", "CLianYiLianDialog", "CYdTeachTargetDialog",
                                "CShengZiCiYuTwoDialog", "CShengZiCiYuThreeDialog"})
            PageEditorTable::setTestFactory(cls, [cls] { return new TextEditor(cls); });
        PageEditorTable::setTestFactory("CShengZiRenShiDialog", [] { return new CardEditor(); });
        PageEditorTable::setTestFactory("CPinYinZiCiDialog", [] { return new WordsEditor(); });
        PageEditorTable::setTestFactory("CShengZiShiZiBiaoDialog", [] { return new CharacterTableEditor(); });
    }

    void installRunners()
    {
        DialogRunner::setRunner([this](QDialog *dialog) {
            if (auto *box = qobject_cast<FrmMessageBoxDialog *>(dialog)) {
                if (auto *label = box->findChild<QLabel *>("label_message"))
                    messages << label->text();
                if (answerOk) {
                    if (auto *ok = box->findChild<QPushButton *>("pushButton_ok"))
                        ok->click();
                }
            } else if (qobject_cast<CRenameItemDialog *>(dialog)) {
                dialog->findChild<QLineEdit *>("lineEdit")->setText(renameTo);
                dialog->findChild<QPushButton *>("pushButton_queren")->click();
            } else if (otherDialog) {
                otherDialog(dialog);
            }
            return 0;
        });
        DialogRunner::setMenuRunner([this](QMenu *menu, const QPoint &) {
            for (QAction *action : menu->actions()) {
                if (action->text() == menuChoice) {
                    menuChoices << action->text();
                    action->trigger();
                }
            }
        });
    }

    static void removeRunners()
    {
        DialogRunner::setRunner({});
        DialogRunner::setMenuRunner({});
    }

    bool open(const QString &name)
    {
        messages.clear();
        answerOk = false;
        project = dir.path() + "/" + name;
        if (!write(project))
            return false;
        strCurProjectPath = project;
        iMuBanType = 1;
        bOpenOrAdd = true;
        projectCourse = struProjectCourse();
        projectCourse.name = "测试课程";
        projectCourse.project_id = 4242;
        window = new CDianZiShuMainDialog();
        window->resize(1230, 672);
        window->show();
        if (!window->openCurrentOpenFileInfoSlot())
            return false;
        window->lastSaveTime -= 10;
        return true;
    }

    void close()
    {
        delete window;
        window = nullptr;
    }

    // ---- what the window shows

    static QList<QLabel *> labelsOf(QLayout *layout)
    {
        QList<QLabel *> labels;
        for (int i = 0; i < layout->count(); ++i) {
            if (auto *label = qobject_cast<QLabel *>(layout->itemAt(i)->widget()))
                labels << label;
        }
        return labels;
    }
    static QStringList textsOf(const QList<QLabel *> &labels)
    {
        QStringList texts;
        for (QLabel *label : labels)
            texts << label->text();
        return texts;
    }
    QList<QLabel *> columnLabels() const { return labelsOf(window->lanMuLayout()); }
    QList<QLabel *> pageLabels() const { return labelsOf(window->neiRongLayout()); }
    QList<QLabel *> characterLabels() const { return window->characterStrip()->labels(); }
    QLabel *columnLabel(int lanMuId) const
    {
        for (QLabel *label : columnLabels()) {
            if (label->objectName().endsWith("_" + QString::number(lanMuId)))
                return label;
        }
        return nullptr;
    }
    QLabel *pageLabel(const QString &key) const
    {
        for (QLabel *label : pageLabels()) {
            if (label->objectName().startsWith("label_tupian_" + key + "_"))
                return label;
        }
        return nullptr;
    }
    QLabel *characterLabel(const QString &text) const
    {
        for (QLabel *label : characterLabels()) {
            if (label->text() == text)
                return label;
        }
        return nullptr;
    }
    template <typename T = QWidget>
    T *child(const char *name) const
    {
        return window->findChild<T *>(QLatin1String(name));
    }
    CTreeWidget *tree() const { return child<CTreeWidget>("treeWidget"); }
    template <typename T = TextEditor>
    T *editor(const QString &key) const
    {
        return dynamic_cast<T *>(window->editorForKey(key));
    }

    // ---- what the teacher does

    void openLesson(int unit, int lesson)
    {
        tree()->itemPressedSlot(tree()->topLevelItem(unit)->child(lesson), 0);
        QCoreApplication::processEvents();
    }
    void openPage(int lanMuId, const QString &key)
    {
        press(columnLabel(lanMuId));
        press(pageLabel(key));
        QCoreApplication::processEvents();
    }
    // A right press on a label, then the menu's action of that text.
    void menu(QLabel *label, const QString &choice)
    {
        press(label, Qt::RightButton);
        menuChoice = choice;
        QMetaObject::invokeMethod(label, "customContextMenuRequested", Q_ARG(QPoint, QPoint(5, 5)));
    }

    // The columns of a lesson as the course model holds them, "name/id".
    static QStringList columnsOf(int keWenId)
    {
        QStringList list;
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
