// The media library dialog in the editor window against the platform stand-in: the pictures of
// the stand-in's media library as tiles after the FTP download into the mirror, choices placed
// into the page folder of their key and answered by the editor (the matching page's own editor,
// and stand-in editors for keys whose editor is not built), the page backgrounds, a video, the
// server's hostile names, the FTP server gone, and a slow download followed by a cached list.

#include "../../classroom/support/craftedpng.h"
#include "libraryfixture.h"
#include "pagewindowfixture.h"
#include "standinfixture.h"

#include "mediafilecopy.h"
#include "picturelabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>

using namespace PageWindowFixture;
using namespace LibraryFixture;
using namespace StandinFixture;

namespace {

const QString kList = QStringLiteral("1/语文/2024/11/1/天地人/课文朗读/1");
const QString kCards = QStringLiteral("1/语文/2024/11/1/天地人/生字学习/1");
const QStringList kPictures = {"天地人插图.png", "田野.png", "小鸟.jpg", "太阳公公.png"};

QString mirror(const QString &sub)
{
    return MediaLibraryFolders::mirrorRoot() + sub + "/";
}

QString server(const QString &sub)
{
    return ftpRoot() + MediaLibraryFolders::serverRoot() + sub + "/";
}

} // namespace

class TstCImportResourceDialogStandin : public QObject
{
    Q_OBJECT

private:
    Window f;
    QString m_working;
    std::function<void(CImportResourceDialog *)> m_teacher;
    QStringList m_problems;

    void expect(bool ok, const QString &what)
    {
        if (!ok)
            m_problems << what;
    }
    static void choose(CImportResourceDialog *d, const QString &name)
    {
        for (QFrame *tile : tiles(d)) {
            if (choice(tile)->property("mediaName").toString() == name)
                choice(tile)->click();
        }
    }
    static void selectModule(CImportResourceDialog *d, const QString &module)
    {
        auto *combo = child<QComboBox>(d, "comboBox_module_name");
        combo->setCurrentIndex(combo->findText(module));
    }
    // Waits for the list's download, then for the tiles.
    bool fetchedList(CImportResourceDialog *d, const QStringList &names)
    {
        const bool ended = waitFor([d] { return !d->isFetching(); });
        expect(ended, "the download of the list ended");
        expect(tileNames(d) == names, "tiles " + tileNames(d).join(",") + " instead of " + names.join(","));
        return ended && tileNames(d) == names;
    }

private slots:
    void initTestCase()
    {
        ServiceSettings::instance().reload();
        QVERIFY(!ServiceSettings::instance().apiBase().isEmpty());
        QVERIFY(QFileInfo::exists(server(kList) + "田野.png"));
        QVERIFY(f.dir.isValid());
        m_working = QDir::currentPath();
        f.dialogs.install();
        // The fill-in pages of the course hold a title only: a probe shows them as they are.
        Window::registerProbes({"CWenZhangDialog", "CTianKongTwoDialog"});
    }
    void cleanupTestCase()
    {
        TreeEditFixture::Dialogs::uninstall();
        Window::unregister({"CWenZhangDialog", "CTianKongTwoDialog"});
        QDir::setCurrent(m_working);
    }
    void init()
    {
        // A working folder of its own: the mirror below it starts empty.
        const QString tag = QString(QTest::currentTestFunction()) + "_" + QString(QTest::currentDataTag()).replace(' ', '_');
        QVERIFY(QDir().mkpath(f.dir.path() + "/run_" + tag));
        QVERIFY(QDir::setCurrent(f.dir.path() + "/run_" + tag));
        probeAnswers().clear();
        m_problems.clear();
        m_teacher = {};
        QVERIFY(f.open(tag));
        projectCourse.nianji_id = 1;
        projectCourse.xueqi_id = 1;
        f.dialogs.other = [this](QDialog *dialog) {
            if (auto *library = qobject_cast<CImportResourceDialog *>(dialog)) {
                if (m_teacher)
                    m_teacher(library);
            }
        };
    }
    void cleanup()
    {
        f.close();
        iMuBanType = 1;
        setFtpPort(0);
        QDir::setCurrent(m_working);
    }

    // A picture for the matching page of a PC course: the stand-in's pictures as tiles once the
    // FTP download has put them under the mirror; the chosen one is copied into the page's
    // picture folder and the page's editor shows it and saves it.
    void pictureForTheMatchingPage()
    {
        f.openPage("lianyilian");
        CPageEditorBase *editor = f.window->editorForKey("lianyilian");
        QVERIFY(editor);
        QCOMPARE(QString(editor->metaObject()->className()), QString("CLianYiLianDialog"));
        QString listFolder;
        m_teacher = [this, &listFolder](CImportResourceDialog *d) {
            expect(d->isFetching(), "the list is fetched, it is not in the mirror yet");
            expect(tiles(d).isEmpty(), "no tiles before the download");
            if (!fetchedList(d, kPictures))
                return;
            for (QFrame *tile : tiles(d)) {
                expect(qobject_cast<QRadioButton *>(choice(tile)), "one picture: radio buttons");
                expect(waitFor([tile] { return !thumbnail(tile)->pixmap(Qt::ReturnByValue).isNull(); }), "a thumbnail");
            }
            for (const QString &name : kPictures)
                expect(readFile(mirror(kList) + name) == readFile(server(kList) + name), name + " in the mirror");
            expect(child<QComboBox>(d, "comboBox_media_type")->currentText() == "图片", "a picture list");
            choose(d, "田野.png");
            listFolder = d->listFolder();
            press(child(d, "label_queding"));
        };
        press(editor->findChild<QWidget *>("label_upload_tupian"));
        QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join("; ")));
        QCOMPARE(listFolder, MediaLibraryFolders::serverRoot() + kList + "/");

        const QString target = f.project + "/vemoyw/html/1001/2001/line3001/line/images/田野.png";
        QCOMPARE(readFile(target), readFile(server(kList) + "田野.png"));
        QVERIFY(PictureLabel::styleSheet(editor->findChild<QWidget *>("label_upload_tupian")).contains(target));
        Window::press(f.child("label_baocun"));
        QVERIFY(readFile(f.dataFile(0)).contains("田野.png"));
    }

    // Several pictures for the picture page (a stand-in editor): check boxes; the first goes to
    // the slot that asked, the second adds a picture row. The next request shows the list from
    // the mirror at once, and the same picture again gets a time-stamp name.
    void twoPicturesForThePicturePage()
    {
        probeAnswers()["CWenZhangDialog"].mediaKeys = QStringList{"tupian1"};
        f.openPage("wenzhang");
        ProbeEditor *editor = f.editor("wenzhang");
        QVERIFY(editor);
        f.window->mediaImport()->setClock([] { return QDateTime(QDate(2021, 3, 7), QTime(14, 5, 9)); });
        m_teacher = [this](CImportResourceDialog *d) {
            if (!fetchedList(d, kPictures))
                return;
            for (QFrame *tile : tiles(d))
                expect(qobject_cast<QCheckBox *>(choice(tile)), "several pictures: check boxes");
            choose(d, "太阳公公.png");
            choose(d, "田野.png");
            press(child(d, "label_queding"));
        };
        editor->calls.clear();
        QMetaObject::invokeMethod(editor, "uploadResourceFileSignal", Q_ARG(QString, "tupian1"), Q_ARG(int, 1), Q_ARG(int, 1));
        QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join("; ")));
        const QString folder = f.project + "/vemoyw/html/1001/2001/spoken3002/imgShow/images/";
        // In the grid's order.
        QCOMPARE(editor->mediaCalls(), (QStringList{"two:" + folder + "田野.png|田野.png", "row:|太阳公公.png|"}));
        for (const char *name : {"田野.png", "太阳公公.png"})
            QCOMPARE(readFile(folder + name), readFile(server(kList) + name));

        m_teacher = [this](CImportResourceDialog *d) {
            expect(!d->isFetching() && tileNames(d) == kPictures, "the list from the mirror at once");
            choose(d, "田野.png");
            press(child(d, "label_queding"));
        };
        editor->calls.clear();
        QMetaObject::invokeMethod(editor, "uploadResourceFileSignal", Q_ARG(QString, "tupian1"), Q_ARG(int, 1), Q_ARG(int, 1));
        QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join("; ")));
        QCOMPARE(editor->mediaCalls(), (QStringList{"two:" + folder + "2107140509.png|2107140509.png"}));
        QCOMPARE(readFile(folder + "2107140509.png"), readFile(server(kList) + "田野.png"));
    }

    // Video and audio: a list of names (no download for the list); the file arrives by FTP,
    // whole, and the editor is answered then.
    void videoAndAudio_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");   // below the page folder spoken3002
        QTest::addColumn<QString>("answer");
        QTest::newRow("video") << "shipin" << 2 << "天字笔顺.mp4" << "/spoken/kewen/media/" << "one:%N";
        QTest::newRow("audio") << "zici1" << 3 << "天地人朗读.mp3" << "/spoken/songs/" << "two:%T|%N";
    }
    void videoAndAudio()
    {
        QFETCH(QString, key);
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QFETCH(QString, answer);
        probeAnswers()["CWenZhangDialog"].mediaKeys = QStringList{key};
        f.openPage("wenzhang");
        ProbeEditor *editor = f.editor("wenzhang");
        const QString list = QString(kList).replace(QRegularExpression("/1$"), "/" + QString::number(kind));
        m_teacher = [&](CImportResourceDialog *d) {
            expect(!d->isFetching(), "names need no download");
            expect(tileNames(d) == QStringList{name}, "tiles " + tileNames(d).join(","));
            expect(!tiles(d).isEmpty() && !thumbnail(tiles(d).first()), "no thumbnail");
            choose(d, name);
            press(child(d, "label_queding"));
        };
        editor->calls.clear();
        QMetaObject::invokeMethod(editor, "uploadResourceFileSignal", Q_ARG(QString, key), Q_ARG(int, kind), Q_ARG(int, 0));
        QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join("; ")));
        const QString target = f.project + "/vemoyw/html/1001/2001/spoken3002" + folder + name;
        QVERIFY(waitFor([&] { return QFileInfo::exists(target) && !editor->mediaCalls().isEmpty(); }));
        QCOMPARE(editor->mediaCalls(), QStringList{QString(answer).replace("%T", target).replace("%N", name)});
        QCOMPARE(readFile(target), readFile(server(list) + name));
        QCOMPARE(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        if (key == "shipin")
            QVERIFY(editor->progress.contains(100));
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    // The course background: the page backgrounds of the course variant; "查询" does nothing.
    void courseBackground_data()
    {
        QTest::addColumn<int>("muBanType");
        QTest::newRow("pc") << 1;
        QTest::newRow("mobile") << 2;
    }
    void courseBackground()
    {
        QFETCH(int, muBanType);
        iMuBanType = muBanType;
        const QString list = MediaLibraryFolders::backgroundFolder(muBanType);
        m_teacher = [&](CImportResourceDialog *d) {
            if (!fetchedList(d, QStringList{"背景图一.png", "背景图二.jpg"}))
                return;
            press(child(d, "label_search"));
            expect(tiles(d).size() == 2, "查询 does nothing for backgrounds");
            choose(d, "背景图二.jpg");
            press(child(d, "label_queding"));
        };
        Window::press(f.child("label_ce_tupian"));
        QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join("; ")));
        QVERIFY(QFileInfo::exists(mirror(list) + "背景图一.png"));
        const QString target = f.project + "/vemoyw/images/背景图二.jpg";
        QCOMPARE(readFile(target), readFile(server(list) + "背景图二.jpg"));
        QVERIFY(PictureLabel::styleSheet(f.child("label_ce_tupian")).contains(target));
        QVERIFY(readFile(f.project + "/vemoyw/js/json.js").contains("背景图二.jpg"));
    }

    // Hostile rows of the media library: a row named "../../evil.png" and a module named "..";
    // nothing is written or deleted outside the mirror, and neither becomes a tile.
    void hostileRows()
    {
        const QString stem = QString::number(QCoreApplication::applicationPid());
        const QString bad = "坏数据" + stem;
        for (const QString &values : {QString("'%1', '../../evil.png'").arg(bad), QString("'%1', '好图.png'").arg(bad),
                                      QString("'..', '好图%1.png'").arg(stem)}) {
            QVERIFY(runStatement("insert into media_resource_t (app_type, km_name, nian_ji, xue_qi, dan_yuan, kw_name, "
                                 "module_name, media_name, media_type, `year`) values (1, '语文', 1, 1, 1, '天地人', "
                                 + values + ", 1, 2024)"));
        }
        const QString badList = "1/语文/2024/11/1/天地人/" + bad + "/1";
        QVERIFY(writePicture(server(badList) + "好图.png"));
        // Where the hostile names would lead on the server: a naive client would fetch these.
        QVERIFY(writePicture(server("1/语文/2024/11/1/天地人") + "evil.png", Qt::red));
        QVERIFY(writePicture(server("1/语文/2024/11/1/1") + "好图" + stem + ".png", Qt::red));

        const QString root = QDir::cleanPath(MediaLibraryFolders::mirrorRoot());
        QVERIFY(writePicture(mirror("1/语文/2024/11/1/1") + "keep.png"));   // where "天地人/../1" leads
        f.openPage("lianyilian");
        CPageEditorBase *editor = f.window->editorForKey("lianyilian");
        // Everything but the mirror and the system log.
        const QStringList leaveOut = {root + "/", QDir::currentPath() + "/system_log/"};
        const QMap<QString, QByteArray> before = snapshot(f.dir.path(), leaveOut);

        m_teacher = [&](CImportResourceDialog *d) {
            fetchedList(d, kPictures);
            selectModule(d, bad);
            expect(child<QComboBox>(d, "comboBox_module_name")->currentText() == bad, "module " + bad + " chosen");
            press(child(d, "label_search"));
            fetchedList(d, QStringList{"好图.png"});
            selectModule(d, "..");
            expect(child<QComboBox>(d, "comboBox_module_name")->currentText() == "..", "module .. chosen");
            press(child(d, "label_search"));
            expect(!d->isFetching() && tiles(d).isEmpty(), "module ..: no list");
            expect(!child(d, "label_no_data")->isHidden(), "module ..: 暂无数据");
            press(child(d, "label_reload_resource"));
            expect(!d->isFetching() && tiles(d).isEmpty(), "module ..: reloading fetches nothing");
            press(child(d, "label_popup_close"));
        };
        press(editor->findChild<QWidget *>("label_upload_tupian"));
        QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join("; ")));
        const QStringList outside = changed(before, snapshot(f.dir.path(), leaveOut));
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(", ")));
        QVERIFY(QFileInfo::exists(mirror("1/语文/2024/11/1/1") + "keep.png"));
        QVERIFY(!QFileInfo::exists(mirror("1/语文/2024/11/1/1") + "好图" + stem + ".png"));
        QVERIFY(QFileInfo::exists(mirror(badList) + "好图.png"));
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            QVERIFY2(!it.next().endsWith("/evil.png"), "evil.png was fetched");
    }

    // The FTP server is gone: the list shows "暂无数据" and leaves nothing in the mirror; once the
    // server is back, "查询" fetches it and the choice is placed.
    void ftpServerGoneForTheList()
    {
        setFtpPort(closedPort());
        f.openPage("lianyilian");
        CPageEditorBase *editor = f.window->editorForKey("lianyilian");
        m_teacher = [this](CImportResourceDialog *d) {
            fetchedList(d, QStringList());
            expect(!child(d, "label_no_data")->isHidden(), "暂无数据");
            expect(!QFileInfo::exists(mirror(kList)), "no half list in the mirror");
            setFtpPort(0);
            press(child(d, "label_search"));
            expect(child(d, "label_no_data")->isHidden(), "the list again");
            if (!fetchedList(d, kPictures))
                return;
            choose(d, "小鸟.jpg");
            press(child(d, "label_queding"));
        };
        press(editor->findChild<QWidget *>("label_upload_tupian"));
        QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join("; ")));
        QCOMPARE(readFile(f.project + "/vemoyw/html/1001/2001/line3001/line/images/小鸟.jpg"),
                 readFile(server(kList) + "小鸟.jpg"));
    }

    // The FTP server is gone when the chosen video is downloaded: the page never names it, the
    // teacher is told, the editor is answered with importFileFailed, and no file (not half of
    // one) is left in the page.
    void ftpServerGoneForTheDownload()
    {
        probeAnswers()["CWenZhangDialog"].mediaKeys = QStringList{"shipin"};
        f.openPage("wenzhang");
        ProbeEditor *editor = f.editor("wenzhang");
        m_teacher = [this](CImportResourceDialog *d) {
            choose(d, "天字笔顺.mp4");
            setFtpPort(closedPort());
            press(child(d, "label_queding"));
        };
        editor->calls.clear();
        QMetaObject::invokeMethod(editor, "uploadResourceFileSignal", Q_ARG(QString, "shipin"), Q_ARG(int, 2), Q_ARG(int, 0));
        QVERIFY(waitFor([editor] { return !editor->mediaCalls().isEmpty(); }));
        QCOMPARE(editor->mediaCalls().size(), 1);
        QVERIFY(editor->mediaCalls().first().startsWith("failed:"));
        QCOMPARE(f.dialogs.messages, QStringList{"文件下载失败：天字笔顺.mp4"});
        const QString folder = f.project + "/vemoyw/html/1001/2001/spoken3002/spoken/kewen/media/";
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A slow download of one list followed by a list in the mirror: the later list is shown at
    // once and the earlier download, when it ends, fills nothing and breaks nothing; the same
    // list asked for twice while it is fetched is shown once.
    void slowListThenCachedOne()
    {
        f.openPage("lianyilian");
        CPageEditorBase *editor = f.window->editorForKey("lianyilian");
        m_teacher = [this](CImportResourceDialog *d) {
            fetchedList(d, kPictures);
            selectModule(d, "生字学习");
            press(child(d, "label_search"));
            fetchedList(d, QStringList{"天字卡片.png"});
            // Both lists are in the mirror. The first is fetched anew (slow) ...
            selectModule(d, "课文朗读");
            press(child(d, "label_search"));
            expect(!d->isFetching() && tileNames(d) == kPictures, "课文朗读 from the mirror");
            press(child(d, "label_reload_resource"));
            expect(d->isFetching() && tiles(d).isEmpty(), "课文朗读 fetched anew");
            // ... while the teacher looks at the other one.
            selectModule(d, "生字学习");
            press(child(d, "label_search"));
            expect(tileNames(d) == QStringList{"天字卡片.png"}, "生字学习 at once");
            expect(waitFor([d] { return !d->isFetching(); }), "the earlier download ended");
            QCoreApplication::processEvents();
            expect(tileNames(d) == QStringList{"天字卡片.png"}, "still 生字学习 alone: " + tileNames(d).join(","));
            expect(child(d, "label_no_data")->isHidden(), "no 暂无数据");
            expect(QDir(mirror(kList)).entryList(QDir::Files).size() == kPictures.size(), "the earlier list is in the mirror");

            // The same list twice while it is fetched.
            selectModule(d, "课文朗读");
            press(child(d, "label_search"));
            press(child(d, "label_reload_resource"));
            press(child(d, "label_search"));
            fetchedList(d, kPictures);
            choose(d, "太阳公公.png");
            press(child(d, "label_queding"));
        };
        press(editor->findChild<QWidget *>("label_upload_tupian"));
        QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join("; ")));
        QVERIFY(QFileInfo::exists(f.project + "/vemoyw/html/1001/2001/line3001/line/images/太阳公公.png"));
    }

    // A file of the local disk through the dialog's "本地资源": the page's editor gets it.
    void localFileThroughTheDialog()
    {
        const QString source = f.dir.path() + "/chosen/我的图.png";
        QVERIFY(writePicture(source));
        CImportResourceDialog::setFileChooser([&](const QString &, const QString &, const QString &, bool) {
            return QStringList{source};
        });
        f.openPage("lianyilian");
        CPageEditorBase *editor = f.window->editorForKey("lianyilian");
        m_teacher = [](CImportResourceDialog *d) { press(child(d, "label_import_local")); };
        press(editor->findChild<QWidget *>("label_upload_tupian"));
        CImportResourceDialog::setFileChooser({});
        const QString target = f.project + "/vemoyw/html/1001/2001/line3001/line/images/我的图.png";
        QCOMPARE(readFile(target), readFile(source));
        QVERIFY(PictureLabel::styleSheet(editor->findChild<QWidget *>("label_upload_tupian")).contains(target));
    }

    // A choice the dialog refuses (a library picture too large, or one picked on the local disk),
    // the refusal's notice read with 确定, then the dialog closed with ×: on the second of two
    // cards nothing is placed (not the first card's picture either), the refusal is the one word
    // the teacher gets, and 保存 writes no picture for that card.
    void aRefusalPlacesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("a library picture") << "library";
        QTest::newRow("a picture of the local disk") << "local";
    }
    void aRefusalPlacesNothing()
    {
        QFETCH(QString, how);
        probeAnswers()["CWenZhangDialog"].mediaKeys = QStringList{"lianyilian"};
        probeAnswers()["CWenZhangDialog"].keepsPictures = true;
        QVERIFY(f.open(QString("refusal_%1").arg(how)));
        projectCourse.nianji_id = 1;
        projectCourse.xueqi_id = 1;
        // The list is in the mirror already: one of its pictures too large for the programs.
        for (const QString &name : kPictures)
            QVERIFY(writePicture(mirror(kList) + name));
        QVERIFY(writeFile(mirror(kList) + "田野.png", CraftedPng::claiming(20000, 20000)));
        const QString local = f.dir.path() + "/chosen/png9000.png";
        QVERIFY(writeFile(local, CraftedPng::claiming(20000, 20000)));
        CImportResourceDialog::setFileChooser([&](const QString &, const QString &, const QString &, bool) {
            return QStringList{local};
        });
        auto noChooser = qScopeGuard([] { CImportResourceDialog::setFileChooser({}); });

        f.openPage("wenzhang");
        ProbeEditor *editor = f.editor("wenzhang");
        QVERIFY(editor);
        auto ask = [editor](const QString &card) {
            g_currentUploadTag = card;
            QMetaObject::invokeMethod(editor, "uploadResourceFileSignal", Q_ARG(QString, "lianyilian"), Q_ARG(int, 1),
                                      Q_ARG(int, 0));
        };
        // The first card gets its picture.
        m_teacher = [](CImportResourceDialog *d) {
            choose(d, "天地人插图.png");
            press(child(d, "label_queding"));
        };
        ask("card1");
        QCOMPARE(editor->pictures.value("card1"), QStringLiteral("天地人插图.png"));

        // The second card: refused, 确定 on the notice, then ×.
        f.dialogs.messages.clear();
        f.dialogs.answerOk = true;
        int runs = 0;
        m_teacher = [&](CImportResourceDialog *d) {
            ++runs;
            if (how == "local") {
                press(child(d, "label_import_local"));
                return;
            }
            choose(d, "田野.png");
            press(child(d, "label_queding"));
            expect(d->isVisible() || d->result() != QDialog::Accepted, "the dialog stays after the refusal");
            press(child(d, "label_popup_close"));
        };
        ask("card2");
        QCOMPARE(runs, 1);
        QCOMPARE(editor->pictures.keys(), QStringList{"card1"});
        QCOMPARE(f.dialogs.messages.size(), 1);
        QVERIFY2(f.dialogs.messages.first().contains("20000"), qPrintable(f.dialogs.messages.first()));
        // A run closed with × at once places nothing either.
        m_teacher = [](CImportResourceDialog *d) { press(child(d, "label_popup_close")); };
        ask("card2");
        QCOMPARE(editor->pictures.keys(), QStringList{"card1"});
        QCOMPARE(f.dialogs.messages.size(), 1);

        Window::press(f.child("label_baocun"));
        const QByteArray saved = readFile(editor->loadedDataFile());
        QVERIFY2(saved.contains("imgcard1:\"天地人插图.png\""), saved.constData());
        QVERIFY2(!saved.contains("card2"), saved.constData());
        QStringList placed;
        QDirIterator it(f.project, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = QFileInfo(it.next()).fileName();
            if (name == "田野.png" || name == "png9000.png")
                placed << name;
        }
        QCOMPARE(placed, QStringList());
        QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join("; ")));
    }

    // What a teacher sees: the dialog with the tiles of the library, grabbed into a picture
    // (written into VEMO_SCREENSHOT_DIR when it is set).
    void screenshot()
    {
        f.openPage("lianyilian");
        CPageEditorBase *editor = f.window->editorForKey("lianyilian");
        QImage shot;
        QImage screen;
        m_teacher = [&](CImportResourceDialog *d) {
            if (!fetchedList(d, kPictures))
                return;
            choose(d, "小鸟.jpg");
            d->move(f.window->geometry().center() - d->rect().center());
            d->show();
            expect(QTest::qWaitForWindowExposed(d), "the dialog on screen");
            QTest::qWait(200);
            shot = d->grab().toImage();
            if (QGuiApplication::platformName() == "xcb")
                screen = d->screen()->grabWindow(0).toImage();
            d->hide();
            press(child(d, "label_popup_close"));
        };
        press(editor->findChild<QWidget *>("label_upload_tupian"));
        QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join("; ")));
        QVERIFY(!shot.isNull());
        QVERIFY(shot.width() >= 900);
        const QString folder = QString::fromLocal8Bit(qgetenv("VEMO_SCREENSHOT_DIR"));
        if (!folder.isEmpty()) {
            QVERIFY(shot.save(folder + "/media-library-dialog.png"));
            if (!screen.isNull())
                QVERIFY(screen.save(folder + "/media-library-screen.png"));
        }
    }
};

QTEST_MAIN(TstCImportResourceDialogStandin)
#include "tst_cimportresourcedialog_standin.moc"
