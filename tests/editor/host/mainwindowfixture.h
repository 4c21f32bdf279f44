#pragma once

// What the tests of the editor window (CDianZiShuMainDialog) share, whatever course they open:
// the window shown on a project as the course list opens one, its strips' labels, and a runner
// that answers boxes and menus the way a teacher would.

#include "cdianzishumaindialog.h"
#include "characterstrip.h"
#include "commonfixture.h"
#include "ctreewidget.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "flowlayout.h"
#include "frmmessageboxdialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSize>
#include <QtTest>

#include <functional>

namespace MainWindowFixture {

inline QList<QLabel *> labelsOf(QLayout *layout)
{
    QList<QLabel *> labels;
    for (int i = 0; i < layout->count(); ++i) {
        if (auto *label = qobject_cast<QLabel *>(layout->itemAt(i)->widget()))
            labels << label;
    }
    return labels;
}

inline QStringList textsOf(const QList<QLabel *> &labels)
{
    QStringList texts;
    for (QLabel *label : labels)
        texts << label->text();
    return texts;
}

inline QLabel *labelWithText(const QList<QLabel *> &labels, const QString &text)
{
    for (QLabel *label : labels) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

// The window names a column label "..._<lanMuId>" and a page label "label_tupian_<key>_<n>".
inline QLabel *columnLabel(CDianZiShuMainDialog *window, int lanMuId)
{
    for (QLabel *label : labelsOf(window->lanMuLayout())) {
        if (label->objectName().endsWith("_" + QString::number(lanMuId)))
            return label;
    }
    return nullptr;
}

inline QLabel *pageLabel(CDianZiShuMainDialog *window, const QString &key)
{
    for (QLabel *label : labelsOf(window->neiRongLayout())) {
        if (label->objectName().startsWith("label_tupian_" + key + "_"))
            return label;
    }
    return nullptr;
}

// A left press as the window's event filter sees it (also on labels of a closed drop-down).
inline void sendPress(QWidget *widget)
{
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &up);
}

// The course record the course list hands the window.
inline void setCourse(const QString &name, int projectId)
{
    projectCourse = struProjectCourse();
    projectCourse.name = name;
    projectCourse.project_id = projectId;
}

// Builds and shows the window on project as the course list opens a course (variant 1 PC,
// 2 mobile); window is set even when opening fails, for the caller to delete.
inline bool showWindow(CDianZiShuMainDialog *&window, const QString &project, int muBanType, const QSize &size)
{
    strCurProjectPath = project;
    iMuBanType = muBanType;
    bOpenOrAdd = true;
    window = new CDianZiShuMainDialog();
    window->resize(size);
    window->show();
    if (!window->openCurrentOpenFileInfoSlot())
        return false;
    // The window was built just now: saves go ahead at once.
    window->lastSaveTime -= 10;
    return true;
}

// The window on the course at project.
class Base
{
public:
    QString project;
    CDianZiShuMainDialog *window = nullptr;

    // False when the window could not open the course.
    bool show(int muBanType, const QSize &size) { return showWindow(window, project, muBanType, size); }
    void close()
    {
        delete window;
        window = nullptr;
    }

    static QList<QLabel *> labelsOf(QLayout *layout) { return MainWindowFixture::labelsOf(layout); }
    static QStringList textsOf(const QList<QLabel *> &labels) { return MainWindowFixture::textsOf(labels); }
    CTreeWidget *tree() const { return window->findChild<CTreeWidget *>(QStringLiteral("treeWidget")); }
    template <typename T = QWidget>
    T *child(const char *name) const
    {
        return window->findChild<T *>(QLatin1String(name));
    }
    QList<QLabel *> columnLabels() const { return labelsOf(window->lanMuLayout()); }
    QList<QLabel *> pageLabels() const { return labelsOf(window->neiRongLayout()); }
    QList<QLabel *> characterLabels() const { return window->characterStrip()->labels(); }
    QLabel *columnLabel(int lanMuId) const { return MainWindowFixture::columnLabel(window, lanMuId); }
    QLabel *pageLabel(const QString &key) const { return MainWindowFixture::pageLabel(window, key); }
    QLabel *characterLabel(const QString &text) const { return labelWithText(characterLabels(), text); }
    QStringList stripTexts() const { return textsOf(characterLabels()); }
};

// Answers every box (keeping its message; OK when answerOk, or when answerBox says so for the
// message), runs the menu action named menuChoice, and hands any other dialog to otherDialog.
struct Answers
{
    QStringList messages;
    bool answerOk = false;
    std::function<bool(const QString &message)> answerBox;
    QStringList menuChoices;    // texts of the menu actions chosen
    QString menuChoice;         // the action a menu run chooses
    std::function<void(QDialog *)> otherDialog;

    // own: the dialogs a test family answers itself before otherDialog; true when it did.
    void install(const std::function<bool(QDialog *)> &own = {})
    {
        DialogRunner::setRunner([this, own](QDialog *dialog) {
            if (auto *box = qobject_cast<FrmMessageBoxDialog *>(dialog)) {
                QString message;
                if (auto *label = box->findChild<QLabel *>("label_message"))
                    messages << (message = label->text());
                CommonFixture::shootBox(box);
                if (answerBox ? answerBox(message) : answerOk) {
                    if (auto *ok = box->findChild<QPushButton *>("pushButton_ok"))
                        ok->click();
                }
            } else if (!(own && own(dialog)) && otherDialog) {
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
    static void uninstall()
    {
        DialogRunner::setRunner({});
        DialogRunner::setMenuRunner({});
    }

    // A right press on a label, then the menu's action of that text.
    void menu(QLabel *label, const QString &choice)
    {
        QTest::mouseClick(label, Qt::RightButton, {}, QPoint(5, 5));
        menuChoice = choice;
        QMetaObject::invokeMethod(label, "customContextMenuRequested", Q_ARG(QPoint, QPoint(5, 5)));
    }
};

} // namespace MainWindowFixture
