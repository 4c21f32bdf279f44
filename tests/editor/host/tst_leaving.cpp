// Leaving a page or the course, through the real window with probe editors: every way off a
// page whose edit cannot be written asks whether to keep editing, and keeping it changes
// nothing; leaving the course waits for the pictures still on their way from the library.

#include "pagewindowfixture.h"

#include "../../platform/system/desktopapplications.h"

#include "cmubanxuanzedialog.h"
#include "medialibrarydialog.h"
#include "pagedatafile.h"
#include "recordingprogramlauncher.h"
#include "servicesettings.h"
#include "testftpserver.h"

#include <QDirIterator>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>

using namespace PageWindowFixture;

namespace {

const QStringList kProbeClasses = {"CLianYiLianDialog", "CWenZhangDialog", "CTianKongTwoDialog"};

// The media library dialog of a family not built here: what the teacher chose is set by the
// test's runner.
class LibraryDialog : public QDialog, public MediaLibraryDialog
{
    Q_OBJECT
public:
    LibraryDialog() { setObjectName("CImportResourceDialog"); }
    MediaChoice chosen;
    void InitDialog(const QString &, int, int) override { chosen = MediaChoice(); }
    MediaChoice choice() const override { return chosen; }
    void clearDragState() override {}
};

} // namespace

class TstLeaving : public QObject
{
    Q_OBJECT

private:
    Window f;
    QTemporaryDir m_program;
    QString m_working;
    QStringList m_previews;
    QString m_menuChoice;   // the action a strip menu's run chooses

    // A label's menu as the keyboard's menu key opens it (no press before it), or after the
    // right press of a mouse; its action m_menuChoice.
    void menu(QLabel *label, const QString &choice, bool rightPress)
    {
        if (rightPress)
            QTest::mouseClick(label, Qt::RightButton, {}, QPoint(5, 5));
        m_menuChoice = choice;
        QMetaObject::invokeMethod(label, "customContextMenuRequested", Q_ARG(QPoint, QPoint(5, 5)));
        m_menuChoice.clear();
    }
    // A drag of a strip label onto another's place, as the window's filter sees it.
    static void drag(QLabel *label, QWidget *strip, QLabel *onto)
    {
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
        const QPoint end = label->mapFrom(strip, onto->geometry().center());
        QMouseEvent move(QEvent::MouseMove, end, label->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(label, &move);
        QTest::mouseRelease(label, Qt::LeftButton, {}, end);
    }
    // The lesson's columns and a column's pages as the course records hold them.
    static QStringList columnRecords()
    {
        QStringList texts;
        for (const struKeWenNeiRong &keWen : qAsConst(keWenNeiRongList)) {
            if (keWen.iKeWenId == 1001) {
                for (const struKeWenLanMu &lanMu : keWen.lanMuList)
                    texts << lanMu.strLanMuText;
            }
        }
        return texts;
    }
    static QStringList pageRecords(int lanMuId)
    {
        QStringList texts;
        for (const struKeWenNeiRong &keWen : qAsConst(keWenNeiRongList)) {
            for (const struKeWenLanMu &lanMu : keWen.lanMuList) {
                if (keWen.iKeWenId == 1001 && lanMu.iLanMuId == lanMuId) {
                    for (const struKeWenNeiRongInfo &page : lanMu.neiRongList)
                        texts << page.strNeiRongText;
                }
            }
        }
        return texts;
    }

    void pressItem(QTreeWidgetItem *item)
    {
        f.tree()->scrollToItem(item);
        const QPoint at = f.tree()->visualItemRect(item).center();
        QTest::mousePress(f.tree()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(f.tree()->viewport(), Qt::LeftButton, {}, at);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_program.isValid());
        QVERIFY(f.installWithTemplates(m_program.path(), &m_working, kProbeClasses));
        PageEditorTable::setTestDialogFactory("CImportResourceDialog", []() -> QDialog * { return nullptr; });
        chooseFromMenus(&m_menuChoice);
    }
    void cleanupTestCase()
    {
        DialogRunner::setMenuRunner({});
        Window::uninstall();
        Window::unregister(kProbeClasses);
        PageEditorTable::setTestDialogFactory("CImportResourceDialog", {});
        QDir::setCurrent(m_working);
    }
    void init()
    {
        probeAnswers().clear();
        m_previews.clear();
        f.dialogs.answerBox = nullptr;
        f.dialogs.name.clear();
        QVERIFY(f.open(QTest::currentTestFunction() + QString(QTest::currentDataTag()).replace(' ', '_')));
        f.window->setPreviewOpener([this](const QString &url) { m_previews << url; });
        f.dialogs.other = [](QDialog *dialog) {
            if (auto *chooser = qobject_cast<CMuBanXuanZeDialog *>(dialog))
                chooseArticle(chooser);
        };
    }
    void cleanup()
    {
        f.close();
        f.dialogs.other = nullptr;
    }

    // Every way off a page whose file cannot be written: the teacher is told (the file by its
    // path within the course) and asked; keeping the edit leaves everything as it was, with the
    // edit on screen; going on drops it (a page left) or keeps it on screen (the files used as
    // they are on disk). A rename leaves nothing and asks nothing.
    void failedSaveStopsEveryWayOffThePage_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("leaves");   // "page", "files" (the files on disk are used), "course" or ""
        QTest::addColumn<bool>("goOn");        // the teacher goes on without saving
        const QList<QPair<const char *, const char *>> ways = {
            {"page press", "page"},
            {"column press", "page"},
            {"lesson press", "page"},
            {"new column", "page"},
            {"new page", "page"},
            {"another page deleted", "page"},
            {"preview", "files"},
            {"open folder", "files"},
            {"publish", "files"},
            {"hand in", "files"},
            {"home", "course"},
            {"another course", "course"},
            {"page renamed", ""},
            {"column renamed", ""},
        };
        for (const auto &way : ways) {
            for (const bool goOn : {false, true}) {
                if (!*way.second && goOn)
                    continue;
                QTest::addRow("%s, %s", way.first, goOn ? "went on" : "kept editing") << way.first << way.second << goOn;
            }
        }
    }
    void failedSaveStopsEveryWayOffThePage()
    {
        QFETCH(QString, way);
        QFETCH(QString, leaves);
        QFETCH(bool, goOn);
        f.openPage("lianyilian");
        const QString file = f.dataFile(0);
        const QByteArray original = HostFixture::readFile(file);
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        ProbeEditor *editor = f.editor("lianyilian");
        editor->edit->setPlainText("改不了");
        f.dialogs.messages.clear();
        f.dialogs.shown.clear();
        f.dialogs.answerOk = goOn;
        // The desktop's file manager for 打开: its start is recorded, not run.
        const DesktopApplications apps;
        apps.installFileManager("files.desktop");
        RecordingProgramLauncher launcher;
        QSignalSpy home(f.window, SIGNAL(dzsWebPageHomeSignal()));
        QSignalSpy publish(f.window, SIGNAL(shangChuanKeChengSignal()));
        QSignalSpy handIn(f.window, SIGNAL(tijiaoKeChengSignal()));
        const int pages = f.pageLabels().size();

        bool left = false;
        if (way == "page press") {
            Window::press(f.pageLabel("wenzhang"));
        } else if (way == "column press") {
            Window::press(f.columnLabel(2002));
        } else if (way == "lesson press") {
            pressItem(f.tree()->topLevelItem(0)->child(1));
        } else if (way == "new column") {
            Window::press(f.child("label_new"));
        } else if (way == "new page") {
            Window::press(f.child("label_add_neirong"));
        } else if (way == "another page deleted") {
            // Its menu from the keyboard: only the deletion asks to leave; 删除 is confirmed.
            f.dialogs.answerBox = [goOn](const QString &message) { return message == "是否删除该内容？" || goOn; };
            menu(f.pageLabel("wenzhang"), "删除", false);
        } else if (way == "preview") {
            Window::press(f.child("label_yulan"));
        } else if (way == "open folder") {
            Window::press(f.child("label_dakai"));
        } else if (way == "publish") {
            Window::press(f.child("label_manager_tijiao"));
        } else if (way == "hand in") {
            Window::press(f.child("label_tijiao"));
        } else if (way == "home") {
            Window::press(f.child("label_zhuye"));
        } else if (way == "another course") {
            left = f.window->leaveCourse();
        } else if (way == "page renamed") {
            f.dialogs.name = QStringLiteral("新名字");
            menu(f.pageLabel("lianyilian"), "重命名", false);
        } else {
            f.dialogs.name = QStringLiteral("新名字");
            menu(f.columnLabel(2001), "重命名", false);
        }
        // What the way was to do, done or not.
        bool done = false;
        if (way == "page press")
            done = curKeWenNeiRongInfo.strLeiXing == "wenzhang";
        else if (way == "column press")
            done = iCurLanMuId == 2002;
        else if (way == "lesson press")
            done = iCurKeWenId == 1002;
        else if (way == "new column")
            done = MainWindowFixture::textsOf(f.columnLabels()).contains(QStringLiteral("新栏目"));
        else if (way == "new page")
            done = f.pageLabels().size() == pages + 1;
        else if (way == "another page deleted")
            done = !f.pageLabel("wenzhang");
        else if (way == "preview")
            done = m_previews.size() == 1;
        else if (way == "open folder")
            done = launcher.starts.size() == 1;
        else if (way == "publish")
            done = publish.size() == 1;
        else if (way == "hand in")
            done = handIn.size() == 1;
        else if (way == "home")
            done = home.size() == 1;
        else if (way == "another course")
            done = left;
        else
            done = MainWindowFixture::textsOf(way == "page renamed" ? f.pageLabels() : f.columnLabels()).contains(QStringLiteral("新名字"));
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                        | QFileDevice::ReadOther);
        QCOMPARE(HostFixture::readFile(file), original);

        if (leaves.isEmpty()) {
            QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(f.dialogs.messages.join("|")));
            QVERIFY(done);
            QCOMPARE(f.window->currentPage(), editor);
            QCOMPARE(editor->edit->toPlainText(), QStringLiteral("改不了"));
            return;
        }
        QStringList told = f.dialogs.messages;
        if (way == "another page deleted") {
            // The deletion was confirmed before the page was left.
            QVERIFY2(!told.isEmpty() && told.first() == "是否删除该内容？", qPrintable(told.join("|")));
            told.removeFirst();
        }
        QVERIFY2(told.size() >= 2, qPrintable(told.join("|")));
        // The page as the teacher knows it (its lesson, column and name), not the machine's path.
        QVERIFY2(told.at(0).startsWith(PageDataFile::nameInCourse(file) + "没有保存成功"), qPrintable(told.at(0)));
        QVERIFY2(told.at(0).startsWith("课文“"), qPrintable(told.at(0)));
        QVERIFY2(!told.at(0).contains(f.project) && !told.at(0).contains("vemoyw"), qPrintable(told.at(0)));
        QVERIFY2(told.at(1).startsWith("有修改没有保存成功"), qPrintable(told.at(1)));
        QCOMPARE(done, goOn);
        if (!goOn) {
            QCOMPARE(told.size(), 2);
            QVERIFY(!f.dialogs.shown.contains("CMuBanXuanZeDialog"));
            QCOMPARE(f.window->currentPage(), editor);
            QCOMPARE(editor->edit->toPlainText(), QStringLiteral("改不了"));
            QCOMPARE(curKeWenNeiRongInfo.strLeiXing, QStringLiteral("lianyilian"));
            QCOMPARE(iCurKeWenId, 1001);
            QCOMPARE(iCurLanMuId, 2001);
            QVERIFY(f.pageLabel("lianyilian") && f.pageLabel("wenzhang"));
            // Once the file can be written, the next save writes the edit kept.
            QVERIFY(f.window->saveFunctionContent(true));
            QCOMPARE(HostFixture::readFile(file), QByteArray("lineData = {title:\"改不了\"}"));
            return;
        }
        if (leaves == "files") {
            // Nothing was left: the edit is still on screen, to be written later.
            QCOMPARE(f.window->currentPage(), editor);
            QCOMPARE(editor->edit->toPlainText(), QStringLiteral("改不了"));
            return;
        }
        if (leaves == "course")
            return;
        // The page was let go: no later save writes the edit, and opened again it shows its file.
        QVERIFY(curKeWenNeiRongInfo.strLeiXing != "lianyilian");
        QVERIFY(f.window->saveFunctionContent(true));
        QCOMPARE(HostFixture::readFile(file), original);
        if (way == "page press" || way == "another page deleted") {
            Window::press(f.pageLabel("lianyilian"));
            QCOMPARE(f.window->currentPage(), editor);
            QCOMPARE(editor->edit->toPlainText(), QStringLiteral("连线"));
        }
    }
    // After a failed save the teacher right-clicks another tab (or column), or drags it: the
    // press asks to leave the page on screen, and whatever the answer, the menu's action or the
    // drag acts on the tab pointed at, never on the page being edited. Deleting another tab
    // leaves the page on screen first: kept, nothing is deleted.
    void aTabsMenuActsOnTheTabItWasOpenedOn_data()
    {
        QTest::addColumn<QString>("strip");         // "page" (tab 课文) or "column" (课堂练习)
        QTest::addColumn<QString>("action");        // "删除", "重命名" or "move" (a drag to the front)
        QTest::addColumn<QStringList>("answers");   // to the leaving boxes in turn, the last repeated
        const QList<QPair<const char *, QStringList>> answers = {
            {"kept editing", {"keep"}},
            {"kept editing, then let go", {"keep", "go"}},
            {"went on", {"go"}},
        };
        for (const char *strip : {"page", "column"}) {
            for (const char *action : {"删除", "重命名", "move"}) {
                // A rename and a column's move ask nothing more after the press.
                const bool asksAgain = QByteArray(action) == "删除" || (QByteArray(strip) == "page" && QByteArray(action) == "move");
                for (const auto &answer : answers) {
                    if (answer.second.size() > 1 && !asksAgain)
                        continue;
                    QTest::addRow("%s %s, %s", strip, action, answer.first) << strip << action << answer.second;
                }
            }
        }
    }
    void aTabsMenuActsOnTheTabItWasOpenedOn()
    {
        QFETCH(QString, strip);
        QFETCH(QString, action);
        QFETCH(QStringList, answers);
        const bool page = strip == "page";
        f.openPage("lianyilian");
        const QString file = f.dataFile(0);
        const QByteArray original = HostFixture::readFile(file);
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        auto writable = qScopeGuard([&file] {
            QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                            | QFileDevice::ReadOther);
        });
        ProbeEditor *editor = f.editor("lianyilian");
        editor->edit->setPlainText("改不了");
        f.dialogs.messages.clear();
        f.dialogs.name = QStringLiteral("新名字");
        int leavingBoxes = 0;
        f.dialogs.answerBox = [&](const QString &message) {
            if (!message.startsWith("有修改没有保存成功"))
                return true;   // the notices, and the deletion's confirm
            return answers.at(qMin(leavingBoxes++, answers.size() - 1)) == "go";
        };
        QLabel *target = page ? f.pageLabel("wenzhang") : f.columnLabel(2002);
        const QString targetText = target->text();
        QLabel *front = page ? f.pageLabel("lianyilian") : f.columnLabel(2001);
        QWidget *stripWidget = f.child(page ? "widget_neirong_info" : "widget_neirong");

        if (action == "move") {
            // A right press first, as for the menu: then the drag.
            QTest::mouseClick(target, Qt::RightButton, {}, QPoint(5, 5));
            drag(target, stripWidget, front);
        } else {
            menu(target, action, true);
        }
        QVERIFY(leavingBoxes >= 1);
        const bool letGo = answers.mid(0, leavingBoxes).contains("go");

        const QStringList labels = MainWindowFixture::textsOf(page ? f.pageLabels() : f.columnLabels());
        const QStringList records = page ? pageRecords(2001) : columnRecords();
        const QString openText = page ? QStringLiteral("连线") : QStringLiteral("课前预习");
        // What was edited is there under its own name, whatever happened to the other tab.
        QVERIFY2(labels.contains(openText), qPrintable(labels.join("|")));
        QVERIFY2(records.contains(openText), qPrintable(records.join("|")));
        QVERIFY(pageRecords(2001).contains(QStringLiteral("连线")));
        QCOMPARE(HostFixture::readFile(file), original);
        if (action == "删除") {
            const QString confirm = page ? QStringLiteral("是否删除该内容？") : QStringLiteral("是否删除该栏目？课堂练习");
            QVERIFY2(f.dialogs.messages.contains(confirm), qPrintable(f.dialogs.messages.join("|")));
            QCOMPARE(labels.contains(targetText), !letGo);
            QCOMPARE(records.contains(targetText), !letGo);
        } else if (action == "重命名") {
            QVERIFY2(labels.contains("新名字") && !labels.contains(targetText), qPrintable(labels.join("|")));
            QVERIFY2(records.contains("新名字") && !records.contains(targetText), qPrintable(records.join("|")));
        } else {
            QCOMPARE(labels.first(), targetText);
            QCOMPARE(records.first(), targetText);
            QCOMPARE(labels.indexOf(openText), 1);
        }
        if (!letGo) {
            // Kept at every box: the edit is still on screen, to be written later.
            QCOMPARE(f.window->currentPage(), editor);
            QCOMPARE(editor->edit->toPlainText(), QStringLiteral("改不了"));
            QCOMPARE(curKeWenNeiRongInfo.strLeiXing, QStringLiteral("lianyilian"));
            QCOMPARE(iCurLanMuId, 2001);
        }
    }

    // A library picture on a slow server, and the window closed 150 ms after it was chosen
    // (its page on screen, or just left for another page): the close waits for the picture,
    // showing how far it is, and the page opened again shows it; or the teacher leaves
    // without it, the download stops and the teacher hears which file did not go in.
    void closingWaitsForLibraryPictures_data()
    {
        QTest::addColumn<QString>("meanwhile");   // "" or "page switch"
        QTest::addColumn<QString>("way");         // "home" (主页) or "another course"
        QTest::addColumn<bool>("waits");
        QTest::newRow("home, page on screen") << "" << "home" << true;
        QTest::newRow("home, right after a page switch") << "page switch" << "home" << true;
        QTest::newRow("another course, page on screen") << "" << "another course" << true;
        QTest::newRow("home, left without waiting") << "" << "home" << false;
        QTest::newRow("another course after a page switch, left without waiting")
            << "page switch" << "another course" << false;
    }
    void closingWaitsForLibraryPictures()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, way);
        QFETCH(bool, waits);
        TestFtpServer server;
        server.setSlowPace(100);   // 16 KB each 100 ms: the picture takes about 0.6 s
        QVERIFY(server.start());
        const QByteArray bytes(96 * 1024, 'p');
        QVERIFY(HostFixture::writeFile(server.root() + "/spring/slowpic.png", bytes));
        qputenv("VEMO_FTP_HOST", "127.0.0.1");
        qputenv("VEMO_FTP_PORT", QByteArray::number(server.port()));
        qputenv("VEMO_FTP_USER", server.user().toUtf8());
        qputenv("VEMO_FTP_PASSWORD", server.password().toUtf8());
        ServiceSettings::instance().reload();
        auto restore = qScopeGuard([] {
            for (const char *name : {"VEMO_FTP_HOST", "VEMO_FTP_PORT", "VEMO_FTP_USER", "VEMO_FTP_PASSWORD"})
                qunsetenv(name);
            ServiceSettings::instance().reload();
            PageEditorTable::setTestDialogFactory("CImportResourceDialog", []() -> QDialog * { return nullptr; });
        });

        // The window opened again: it looks for the library dialog at its first request.
        PageEditorTable::setTestDialogFactory("CImportResourceDialog", [] { return new LibraryDialog(); });
        probeAnswers()["CLianYiLianDialog"].mediaKeys = QStringList{"lianyilian"};
        probeAnswers()["CLianYiLianDialog"].keepsPictures = true;
        QVERIFY(f.open(QString("closing_%1").arg(QTest::currentDataTag()).replace(' ', '_')));
        QString waitText;
        int waitRange = 0;
        f.dialogs.other = [&](QDialog *dialog) {
            if (auto *library = qobject_cast<LibraryDialog *>(dialog)) {
                library->chosen.source = MediaChoice::Library;
                library->chosen.files = {struChosenResource{"slowpic.png", "/spring/", 1}};
                library->accept();
                return;
            }
            if (dialog->objectName() != "PendingDownloadsDialog")
                return;
            waitText = dialog->findChild<QLabel *>("label_pending")->text();
            waitRange = dialog->findChild<QProgressBar *>()->maximum();
            if (waits)
                QVERIFY(QTest::qWaitFor([this] { return f.window->mediaImport()->pendingDownloads() == 0; }, 60000));
            else
                dialog->findChild<QPushButton *>("pushButton_leave")->click();
        };

        f.openPage("lianyilian");
        ProbeEditor *editor = f.editor("lianyilian");
        const QString dataFile = editor->loadedDataFile();
        g_currentUploadTag = "pic1";
        QMetaObject::invokeMethod(editor, "uploadResourceFileSignal", Q_ARG(QString, "lianyilian"), Q_ARG(int, 1),
                                  Q_ARG(int, 1));
        QCOMPARE(f.window->mediaImport()->pendingDownloads(), 1);
        if (meanwhile == "page switch")
            Window::press(f.pageLabel("wenzhang"));
        // The desktop's file manager for 打开: its start is recorded, not run.
        const DesktopApplications apps;
        apps.installFileManager("files.desktop");
        RecordingProgramLauncher launcher;
        QSignalSpy home(f.window, SIGNAL(dzsWebPageHomeSignal()));
        bool left = false;
        QTimer::singleShot(150, f.window, [&] {
            if (way == "home")
                Window::press(f.child("label_zhuye"));
            else
                left = f.window->leaveCourse();
        });
        QTRY_VERIFY_WITH_TIMEOUT(home.size() == 1 || left, 60000);
        QVERIFY2(waitText.contains("slowpic.png"), qPrintable(waitText));
        QCOMPARE(waitRange, 1000);
        QCOMPARE(f.window->mediaImport()->pendingDownloads(), 0);

        // The course opened again, and the page.
        strCurProjectPath = f.project;
        bOpenOrAdd = true;
        QVERIFY(f.window->openCurrentOpenFileInfoSlot());
        f.openPage("lianyilian");
        QCOMPARE(editor->loadedDataFile(), dataFile);
        const QString picture = f.project + "/vemoyw/html/1001/2001/line3001/line/images/slowpic.png";
        const QString notPlaced = "没有等下载完成，这些文件没有放进页面，请以后在页面上重新选择：\n"
                                  + PageDataFile::nameInCourse(picture);
        if (waits) {
            QCOMPARE(editor->pictures.value("pic1"), QStringLiteral("slowpic.png"));
            QCOMPARE(HostFixture::readFile(picture), bytes);
            QVERIFY2(!f.dialogs.messages.contains(notPlaced), qPrintable(f.dialogs.messages.join("|")));
            return;
        }
        QVERIFY(!editor->pictures.contains("pic1"));
        QCOMPARE(f.dialogs.messages.first(), notPlaced);
        // Nothing of the stopped download stays in the page's folder.
        const QDir images(QFileInfo(picture).absolutePath());
        QTRY_VERIFY_WITH_TIMEOUT(images.entryList(QDir::Files | QDir::Hidden).isEmpty(), 10000);
    }
};

QTEST_MAIN(TstLeaving)
#include "tst_leaving.moc"
