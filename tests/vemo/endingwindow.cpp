// The program's window as vemo runs it, with the editor on a copy of the stand-in's demo course
// 5001, ended from outside: the ending on signals is wired as vemo's main wires it. A teacher's
// typing goes into the text page's first field; then "ready <page data file>" is printed and the
// program waits to be ended.
//
// Arguments: <folder for the course> <text to type> <what is on screen when the signal comes:
// "page", "box" (a notice box waiting for its OK), "stuck" (the window busy and never back)>
// [<deadline in ms>]

#include "application.h"
#include "cdianzishumaindialog.h"
#include "cdzscourselayoutdialog.h"
#include "cdzswebpagedialog.h"
#include "coursesaver.h"
#include "democourse.h"
#include "dialogrunner.h"
#include "endsignals.h"
#include "mainwindowfixture.h"
#include "servicesettings.h"
#include "vemomainwindow.h"

#include <QFileInfo>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace {

// The window with its page calls kept instead of run in a browser.
class QuietMainWindow : public VEMOMainWindow
{
protected:
    void executePageScript(const QString &) override {}
};

int fail(const char *what)
{
    std::fprintf(stderr, "endingwindow: %s\n", what);
    return 2;
}

void say(const QByteArray &line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

// The editor on the course's first lesson, its text page open; the page's first field.
QTextEdit *openTextPage(QuietMainWindow &window)
{
    CDzsWebPageDialog *home = window.ydjgWidget();
    home->show();
    emit home->courseLayoutDialog()->showDzsMainSignal();
    MainWindowFixture::Base editor;
    editor.window = qobject_cast<CDianZiShuMainDialog *>(home->dianZiShuMainDialog());
    if (!home->isEditorShown() || !editor.window)
        return nullptr;
    editor.window->lastSaveTime -= 10;
    editor.tree()->itemPressedSlot(editor.tree()->topLevelItem(0)->child(0), 0);
    if (!QTest::qWaitFor([&] { return editor.pageLabels().size() == 5; }, 20000))
        return nullptr;
    MainWindowFixture::sendPress(editor.columnLabels().first());
    QLabel *text = editor.pageLabels().last();
    if (!text->objectName().contains("_wenzhang_"))
        return nullptr;
    MainWindowFixture::sendPress(text);
    QWidget *page = editor.window->currentPage();
    for (QTextEdit *field : page ? page->findChildren<QTextEdit *>() : QList<QTextEdit *>()) {
        if (field->isVisible() && !field->isReadOnly())
            return field;
    }
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return fail("arguments: <folder> <text> <page|box|stuck> [<deadline ms>]");
    EndSignals ending(args.size() > 4 ? args.at(4).toInt() : EndSignals::defaultDeadlineMs);

    ServiceSettings::instance().reload();
    const QString project = DemoCourse::copy(5001, args.at(1));
    if (project.isEmpty())
        return fail("no demo course 5001 (VEMO_STANDIN_DIR)");
    strCurProjectPath = project;
    MainWindowFixture::setCourse(QFileInfo(project).fileName(), 5001);
    iMuBanType = 1;
    bOpenOrAdd = true;
    g_isNewCourse = 0;

    QuietMainWindow window;
    ending.setWindow(&window);
    window.resize(1600, 900);
    window.show();
    QTextEdit *field = openTextPage(window);
    if (!field)
        return fail("the text page did not open");
    field->setFocus();
    QTest::keyClicks(field, args.at(2));
    const QByteArray ready = "ready " + CourseSaver::pageDataFile(curKeWenNeiRongInfo).toLocal8Bit();

    const QString onScreen = args.at(3);
    if (onScreen == QLatin1String("box")) {
        // Ready once the box waits in its own loop.
        auto *poll = new QTimer(&app);
        QObject::connect(poll, &QTimer::timeout, [poll, ready] {
            if (QApplication::activeModalWidget()) {
                poll->stop();
                say(ready);
            }
        });
        poll->start(20);
        QTimer::singleShot(0, [] { DialogRunner::showNotice(QStringLiteral("保存成功")); });
    } else if (onScreen == QLatin1String("stuck")) {
        QTimer::singleShot(0, [ready] {
            say(ready);
            for (;;)
                ::pause();
        });
    } else {
        say(ready);
    }
    return app.exec();
}
