// A course on the school's file server, reached as a teacher's desktop reaches it: GNOME's gvfs
// or smbnetfs over SMB (the kernel's cifs where this kernel has it). Every act of the editor works
// there as on a local disk: the window opens the course, saves its pages with their backups and
// its course files, edits its tree (units, lessons, columns and pages made, renamed, moved,
// copied and deleted into the removed folders), copies media into a page and keeps a colleague's
// version in a copy of the page; the editor of every page kind saves there; a publication's
// package is made there, and a course is downloaded and unpacked into a folder there. Each act
// lands whole on the server's disk, and the teacher is told of no failure.

#include "pagewindowfixture.h"

#include "backupfolder.h"
#include "controlrole.h"
#include "coursedownload.h"
#include "coursepackagepaths.h"
#include "coursetestkit.h"
#include "courseplace.h"
#include "insidefolder.h"
#include "navigationfiles.h"
#include "packagepublication.h"
#include "pagedatafile.h"
#include "pageeditortable.h"
#include "pagekeytable.h"
#include "pagetyping.h"
#include "removedfolders.h"
#include "servicesettings.h"
#include "testftpserver.h"
#include "testmount.h"
#include "testshareserver.h"
#include "treeitems.h"
#include "zipcompressdirthread.h"
#include "zipprogressdialog.h"

#include <QDirIterator>
#include <QProcess>
#include <QScopeGuard>
#include <QMimeData>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <memory>

using namespace PageWindowFixture;

namespace {

const QStringList kProbeClasses = {"CLianYiLianDialog", "CWenZhangDialog", "CTianKongTwoDialog"};

const int kShareKinds[] = {TestMount::Gvfs, TestMount::Smbnetfs, TestMount::Cifs, TestMount::Sshfs};
// A cloud drive (WebDAV) mounted by rclone keeps this computer's own copy of what it wrote until it
// sends it, and shows what another computer wrote only after a while: one teacher's acts only.
const int kCloudKinds[] = {TestMount::RcloneWrites, TestMount::RcloneFull};

// One row per way of reaching the share.
void shareRows()
{
    QTest::addColumn<int>("share");
    for (const int kind : kShareKinds)
        QTest::newRow(qPrintable(TestMount::kindName(TestMount::Kind(kind)))) << kind;
}

// One row per client of the Samba server (the server the test stops, and serves read only).
void sambaRows()
{
    QTest::addColumn<int>("share");
    for (const int kind : kShareKinds) {
        if (kind != TestMount::Sshfs)
            QTest::newRow(qPrintable(TestMount::kindName(TestMount::Kind(kind)))) << kind;
    }
}

// Every file below folder (its path beneath it, its bytes), hidden ones and the program's own
// work files too.
QMap<QString, QByteArray> filesBelow(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path.mid(folder.size() + 1), HostFixture::readFile(path));
    }
    return files;
}

// The differences of what a mount showed from what the server's disk holds ("" where none).
QString differences(const QMap<QString, QByteArray> &shown, const QString &below)
{
    const QMap<QString, QByteArray> held = filesBelow(below);
    QStringList told;
    for (auto it = shown.constBegin(); it != shown.constEnd(); ++it) {
        if (!held.contains(it.key()))
            told << "not on the server: " + it.key();
        else if (held.value(it.key()) != it.value())
            told << "otherwise on the server: " + it.key();
    }
    for (auto it = held.constBegin(); it != held.constEnd(); ++it) {
        if (!shown.contains(it.key()))
            told << "not shown: " + it.key();
    }
    return told.join('\n');
}

QString differences(const QString &mounted, const QString &below)
{
    return differences(filesBelow(mounted), below);
}

QString text(const QString &path)
{
    return QString::fromUtf8(HostFixture::readFile(path));
}

// The page kinds shown by a built editor.
QStringList builtKinds()
{
    QStringList kinds;
    for (const PageKeyTable::Entry &e : PageKeyTable::entries()) {
        if (!e.dataVariable.isEmpty() && PageEditorTable::isBuilt(e.editorClass))
            kinds << e.pageKey;
    }
    return kinds;
}

} // namespace

class TstCourseOnShare : public QObject
{
    Q_OBJECT

private:
    Window f;
    QTemporaryDir m_program;
    QString m_working;
    QString m_menuChoice;
    // The shares, mounted once each at the first row that needs it; why a kind cannot be.
    std::map<int, std::unique_ptr<TestMount>> m_shares;
    QHash<int, QString> m_refused;
    TestMount *m_share = nullptr;
    int m_kind = -1;
    QString m_below;   // the row's course folder on the server's disk
    int m_courses = 0;

    // The share of the row's kind; null (m_refused says why) where this machine cannot mount it.
    TestMount *share(int kind)
    {
        if (m_refused.contains(kind))
            return nullptr;
        auto found = m_shares.find(kind);
        if (found != m_shares.end())
            return found->second.get();
        auto mount = std::make_unique<TestMount>();
        if (!mount->mount(TestMount::Kind(kind))) {
            m_refused.insert(kind, mount->why());
            return nullptr;
        }
        return (m_shares[kind] = std::move(mount)).get();
    }
    // A new folder of the share for the row: its path through the mount; m_below on the server.
    QString newFolder(const QString &name)
    {
        const QString folder = QStringLiteral("r%1/").arg(++m_courses) + name;
        m_below = m_share->below() + QLatin1Char('/') + folder;
        const QString path = m_share->filePath(folder);
        return QDir().mkpath(path) ? path : QString();
    }
    // The window on the small course, written into the share.
    bool openOnShare()
    {
        f.close();
        f.dialogs.messages.clear();
        f.dialogs.answerOk = false;
        f.dialogs.answerBox = nullptr;
        f.project = newFolder(QStringLiteral("测试课程"));
        if (f.project.isEmpty() || !EditorWindowFixture::write(f.project))
            return false;
        // A course that lay on the server before (rclone sends what was written a few seconds
        // later, and a folder it moves before that holds on the server what it held there).
        landed(30000);
        if (QTest::currentTestFailed())
            return false;
        keWenNeiRongList.clear();
        MainWindowFixture::setCourse(QStringLiteral("测试课程"), 4242);
        return f.show(1, QSize(1230, 672));
    }
    // What the boxes told, but for the word that a save went well and the questions the act asks
    // (holding asked).
    QStringList failuresTold(const QString &asked = QString()) const
    {
        QStringList told = f.dialogs.messages;
        told.removeAll(QStringLiteral("保存成功"));
        if (!asked.isEmpty()) {
            told.erase(std::remove_if(told.begin(), told.end(), [&](const QString &message) { return message.contains(asked); }),
                       told.end());
        }
        return told;
    }
    QString onServer(const QString &file) const { return m_below + file.mid(f.project.size()); }
    // Everything the mount shows of the row's folder is on the server, byte for byte, within ms: a
    // share's client shows a folder's old entries for a moment; rclone sends a file a few seconds
    // after its last use, so its mount is read once and the server waited for.
    void landed(int ms)
    {
        const QString mounted = QFileInfo(f.project).path();
        const QString below = QFileInfo(m_below).path();
        if (std::find(std::begin(kCloudKinds), std::end(kCloudKinds), m_kind) == std::end(kCloudKinds)) {
            QTRY_COMPARE_WITH_TIMEOUT(differences(mounted, below), QString(), ms);
            return;
        }
        const QMap<QString, QByteArray> shown = filesBelow(mounted);
        QTRY_COMPARE_WITH_TIMEOUT(differences(shown, below), QString(), ms);
    }

    void menu(QLabel *label, const QString &choice)
    {
        QVERIFY(label);
        m_menuChoice = choice;
        QMetaObject::invokeMethod(label, "customContextMenuRequested", Q_ARG(QPoint, QPoint(5, 5)));
        m_menuChoice.clear();
    }
    // A drag of a strip label onto another's place, as the window's filter sees it.
    static void drag(QLabel *label, QWidget *strip, QLabel *onto)
    {
        QVERIFY(label && strip && onto);
        QTest::mouseClick(label, Qt::RightButton, {}, QPoint(5, 5));
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
        const QPoint end = label->mapFrom(strip, onto->geometry().center());
        QMouseEvent move(QEvent::MouseMove, end, label->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(label, &move);
        QTest::mouseRelease(label, Qt::LeftButton, {}, end);
    }
    void choose(QTreeWidgetItem *item, QAction *action)
    {
        QVERIFY(item);
        f.tree()->setCurrentItem(item);
        f.tree()->itemActionPressed(action);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_program.isValid());
        QVERIFY(f.installWithTemplates(m_program.path(), &m_working, kProbeClasses));
        PageEditorTable::setTestDialogFactory("CImportResourceDialog", []() -> QDialog * { return nullptr; });
        chooseFromMenus(&m_menuChoice);
        RemovedFolders::setRecordForTests(f.dir.filePath(QStringLiteral("removed-seen")));
    }
    void cleanupTestCase()
    {
        f.close();
        DialogRunner::setMenuRunner({});
        Window::uninstall();
        Window::unregister(kProbeClasses);
        PageEditorTable::setTestDialogFactory("CImportResourceDialog", {});
        CoursePlace::setNamesSource({});
        QDir::setCurrent(m_working);
        m_shares.clear();
    }
    void init()
    {
        probeAnswers().clear();
        f.dialogs.name.clear();
        f.dialogs.other = [](QDialog *dialog) {
            if (auto *chooser = qobject_cast<CMuBanXuanZeDialog *>(dialog))
                chooseArticle(chooser);
        };
        QFETCH(int, share);
        m_kind = share;
        m_share = this->share(share);
        if (!m_share)
            QSKIP(qPrintable(m_refused.value(share)));
    }
    void cleanup()
    {
        f.close();
        // Everything the mount shows is on the server, byte for byte (a share's client shows a
        // folder's old entries for a moment).
        if (m_share && !QTest::currentTestFailed() && !f.project.isEmpty())
            landed(30000);
        f.project.clear();
    }

    // The window opens the course, shows its tree and tells nothing.
    void opensTheCourse_data() { shareRows(); }
    void opensTheCourse()
    {
        QVERIFY(openOnShare());
        QCOMPARE(f.tree()->topLevelItem(0)->childCount(), 2);
        f.openPage("wenzhang");
        QVERIFY(f.editor("wenzhang"));
        QCOMPARE(f.editor("wenzhang")->edit->toPlainText(), QStringLiteral("课文"));
        QVERIFY2(failuresTold().isEmpty(), qPrintable(failuresTold().join('\n')));
    }

    // A page edited, left and saved: its data file, its backup and the course files are on the
    // server; saved again, the backups of the page stay its own.
    void savesAPageWithItsBackup_data() { shareRows(); }
    void savesAPageWithItsBackup()
    {
        QVERIFY(openOnShare());
        f.openPage("lianyilian");
        const QString file = f.dataFile(0);
        const QByteArray original = HostFixture::readFile(file);
        f.editor("lianyilian")->edit->setPlainText(QStringLiteral("改了一次"));
        Window::press(f.pageLabel("wenzhang"));
        QVERIFY2(failuresTold().isEmpty(), qPrintable(failuresTold().join('\n')));
        QCOMPARE(HostFixture::readFile(onServer(file)), QByteArray("lineData = {title:\"改了一次\"}"));
        const QStringList backups = PageDataFile::backups(file);
        QCOMPARE(backups.size(), 1);
        QCOMPARE(HostFixture::readFile(onServer(backups.first())), original);

        Window::press(f.pageLabel("lianyilian"));
        f.editor("lianyilian")->edit->setPlainText(QStringLiteral("改了两次"));
        Window::press(f.child("label_baocun"));
        QVERIFY2(failuresTold().isEmpty(), qPrintable(failuresTold().join('\n')));
        QCOMPARE(HostFixture::readFile(onServer(file)), QByteArray("lineData = {title:\"改了两次\"}"));
        QCOMPARE(PageDataFile::backups(file).size(), 2);
        QVERIFY(text(onServer(NavigationFiles::treeFilePath(f.project))).contains(QStringLiteral("古诗二首/1001")));
    }

    // Saved more times than backups are kept: the oldest go, on the server too.
    void keepsTheNewestBackups_data() { shareRows(); }
    void keepsTheNewestBackups()
    {
        QVERIFY(openOnShare());
        f.openPage("lianyilian");
        const QString file = f.dataFile(0);
        for (int n = 1; n <= BackupFolder::kKept + 2; ++n) {
            f.editor("lianyilian")->edit->setPlainText(QStringLiteral("第%1次").arg(n));
            Window::press(f.child("label_baocun"));
        }
        QVERIFY2(failuresTold().isEmpty(), qPrintable(failuresTold().join('\n')));
        QCOMPARE(HostFixture::readFile(onServer(file)), QStringLiteral("lineData = {title:\"第%1次\"}").arg(BackupFolder::kKept + 2).toUtf8());
        // The oldest goes while the last save tells its result.
        QTRY_COMPARE(PageDataFile::backups(file).size(), BackupFolder::kKept);
        QTRY_COMPARE_WITH_TIMEOUT(QDir(onServer(PageDataFile::backupFolder(file))).entryList(QDir::Files | QDir::Hidden).size(),
                                  BackupFolder::kKept, 10000);
    }

    // A lesson deleted lies in the removed folders on the server; brought back from there it is
    // in its place again; deleted again and left there past its time, it goes for good.
    void removedFoldersComeBackAndGo_data() { shareRows(); }
    void removedFoldersComeBackAndGo()
    {
        QVERIFY(openOnShare());
        f.dialogs.answerBox = [](const QString &message) { return message.contains(QStringLiteral("删除")); };
        const QString lesson = QStringLiteral("vemoyw/html/1001");
        const QString page = QStringLiteral("/2001/line3001/line/js/json.js");
        const QByteArray data = HostFixture::readFile(m_below + QLatin1Char('/') + lesson + page);
        QVERIFY(!data.isEmpty());
        CTreeWidget *tree = f.tree();
        choose(lessonItem(tree, 1001), tree->m_pDeleteAction);
        QVERIFY(!QFileInfo::exists(m_below + QLatin1Char('/') + lesson));
        QCOMPARE(RemovedFolders::bringBack(f.project, lesson), RemovedFolders::Back::BroughtBack);
        QCOMPARE(HostFixture::readFile(m_below + QLatin1Char('/') + lesson + page), data);

        QVERIFY(RemovedFolders::put(f.project, {lesson}));
        const QString held = RemovedFolders::whereHeld(f.project, lesson);
        QVERIFY(QFileInfo(m_below + held.mid(f.project.size())).isDir());
        RemovedFolders::prune(InsideFolder(f.project), QDateTime::currentDateTime().addDays(RemovedFolders::kKeepDays + 1));
        QVERIFY(!RemovedFolders::holds(f.project, lesson));
        QTRY_VERIFY(!QFileInfo::exists(m_below + held.mid(f.project.size())));
        QVERIFY2(failuresTold(QStringLiteral("是否删除")).isEmpty(), qPrintable(failuresTold().join('\n')));
    }

    // The tree's edits, each through the window as the teacher makes it: what the course files
    // on the server then hold, and the folders there and gone.
    void editsTheTree_data()
    {
        QTest::addColumn<int>("share");
        QTest::addColumn<QString>("act");
        QTest::addColumn<QString>("inFiles");    // a text the course files hold then
        QTest::addColumn<QString>("notInFiles"); // a text they no longer hold ("" none)
        QTest::addColumn<QString>("there");      // a folder below vemoyw/html there then ("" none)
        QTest::addColumn<QString>("gone");       // a folder below vemoyw/html gone then ("" none)
        // A new page's title is the window's (inFiles "*").
        const struct
        {
            const char *act;
            const char *inFiles;
            const char *notInFiles;
            const char *there;
            const char *gone;
        } acts[] = {
            {"new unit", "第二单元", "", "", ""},
            {"rename unit", "{title:'上册第一单元'", "title:'第一单元'", "1001/2001", ""},
            {"copy unit", "古诗二首-复制", "", "1001/2001", ""},
            {"delete unit", "xx_data:[]", "古诗二首", "", "1001"},
            {"new lesson", "新课", "", "", ""},
            {"rename lesson", "古诗三首/1001", "古诗二首", "1001/2001", ""},
            {"move lesson", "content:['找春天/1002','古诗二首/1001']", "", "1001/2001", ""},
            {"copy lesson", "古诗二首-复制", "", "1001/2001", ""},
            {"delete lesson", "找春天/1002", "古诗二首", "", "1001"},
            {"new column", "新栏目", "", "1001/2002", ""},
            {"rename column", "朗读/2001", "课前预习", "1001/2001", ""},
            {"delete column", "课前预习/2001", "课堂练习", "1001/2001", "1001/2002"},
            {"move column", "item:[\"课堂练习/2002\",\"课前预习/2001\"]", "", "1001/2001", ""},
            {"new page", "*", "", "1001/2001/line3001", ""},
            {"rename page", "连线题", "", "1001/2001/line3001", ""},
            {"delete page", "连线", "spoken3002", "1001/2001/line3001", "1001/2001/spoken3002"},
            {"move page", "spoken3002/spoken/kewen/index.html\",txt:\"课文\"},{url:\"../html/1001/2001/line3001", "",
             "1001/2001/line3001", ""},
        };
        QList<int> kinds(std::begin(kShareKinds), std::end(kShareKinds));
        kinds += QList<int>(std::begin(kCloudKinds), std::end(kCloudKinds));
        for (const int kind : qAsConst(kinds)) {
            for (const auto &a : acts) {
                QTest::addRow("%s, %s", qPrintable(TestMount::kindName(TestMount::Kind(kind))), a.act)
                    << kind << QString::fromUtf8(a.act) << QString::fromUtf8(a.inFiles) << QString::fromUtf8(a.notInFiles)
                    << QString::fromUtf8(a.there) << QString::fromUtf8(a.gone);
            }
        }
    }
    void editsTheTree()
    {
        QFETCH(QString, act);
        QFETCH(QString, inFiles);
        QFETCH(QString, notInFiles);
        QFETCH(QString, there);
        QFETCH(QString, gone);
        QVERIFY(openOnShare());
        f.openLesson(0);
        QStringList titles;
        f.dialogs.answerBox = [](const QString &message) { return message.contains(QStringLiteral("删除")); };
        CTreeWidget *tree = f.tree();
        const std::map<QString, std::function<void()>> acts = {
            {"new unit", [&] { choose(tree->topLevelItem(0), tree->m_pNewDanYuanAction); }},
            {"rename unit", [&] { f.dialogs.name = QStringLiteral("上册第一单元"); choose(tree->topLevelItem(0), tree->m_pRenameAction); }},
            {"copy unit", [&] { choose(tree->topLevelItem(0), tree->m_pCopyAction); }},
            {"delete unit", [&] { choose(tree->topLevelItem(0), tree->m_pDeleteAction); }},
            {"new lesson", [&] { f.dialogs.name = QStringLiteral("新课"); choose(tree->topLevelItem(0), tree->m_pNewKeWenAction); }},
            {"rename lesson", [&] { f.dialogs.name = QStringLiteral("古诗三首"); choose(lessonItem(tree, 1001), tree->m_pRenameAction); }},
            {"move lesson",
             [&] {
                 tree->expandAll();
                 std::unique_ptr<QMimeData> mime(tree->dragMimeData(lessonItem(tree, 1002)));
                 dropOn(tree, mime.get(), lessonItem(tree, 1001));
                 QCOMPARE(tree->topLevelItem(0)->child(0)->data(0, Qt::UserRole).toInt(), 1002);
             }},
            {"copy lesson", [&] { choose(lessonItem(tree, 1001), tree->m_pCopyAction); }},
            {"delete lesson", [&] { choose(lessonItem(tree, 1001), tree->m_pDeleteAction); }},
            {"new column", [&] { Window::press(f.child("label_new")); }},
            {"rename column", [&] { f.dialogs.name = QStringLiteral("朗读"); menu(f.columnLabel(2001), QStringLiteral("重命名")); }},
            {"delete column", [&] { menu(f.columnLabel(2002), QStringLiteral("删除")); }},
            {"move column", [&] { drag(f.columnLabel(2002), f.child("widget_neirong"), f.columnLabel(2001)); }},
            {"move page",
             [&] {
                 Window::press(f.columnLabel(2001));
                 drag(f.pageLabel("wenzhang"), f.child("widget_neirong_info"), f.pageLabel("lianyilian"));
             }},
            {"new page",
             [&] {
                 Window::press(f.columnLabel(2001));
                 titles = MainWindowFixture::textsOf(f.pageLabels());
                 Window::press(f.child("label_add_neirong"));
                 QStringList made = MainWindowFixture::textsOf(f.pageLabels());
                 for (const QString &title : qAsConst(titles))
                     made.removeOne(title);
                 QCOMPARE(made.size(), 1);
                 inFiles = made.first();
             }},
            {"rename page",
             [&] {
                 Window::press(f.columnLabel(2001));
                 f.dialogs.name = QStringLiteral("连线题");
                 menu(f.pageLabel("lianyilian"), QStringLiteral("重命名"));
             }},
            {"delete page",
             [&] {
                 Window::press(f.columnLabel(2001));
                 menu(f.pageLabel("wenzhang"), QStringLiteral("删除"));
                 QVERIFY(!f.pageLabel("wenzhang"));
             }},
        };
        acts.at(act)();
        if (QTest::currentTestFailed())
            return;
        Window::press(f.child("label_baocun"));
        const QStringList told = failuresTold(QStringLiteral("是否删除"));
        QVERIFY2(told.isEmpty(), qPrintable(told.join('\n')));
        landed(30000);
        if (QTest::currentTestFailed())
            return;

        const QString html = m_below + QStringLiteral("/vemoyw/html/");
        QString files;
        for (const QString &path : {NavigationFiles::treeFilePath(f.project), NavigationFiles::frameFilePath(f.project),
                                    NavigationFiles::minFrameFilePath(f.project)})
            files += text(onServer(path));
        QVERIFY2(files.contains(inFiles), qPrintable(files));
        if (!notInFiles.isEmpty())
            QVERIFY2(!files.contains(notInFiles), qPrintable(files));
        if (!there.isEmpty())
            QVERIFY(QFileInfo(html + there).isDir());
        if (!gone.isEmpty()) {
            QVERIFY(!QFileInfo::exists(html + gone));
            // Kept a while in the removed folders, on the server too.
            const QString name = QStringLiteral("vemoyw/html/") + gone;
            QVERIFY(RemovedFolders::holds(f.project, name));
            const QString held = RemovedFolders::whereHeld(f.project, name);
            QVERIFY(QFileInfo(m_below + held.mid(f.project.size())).isDir());
        }
        if (act == "copy lesson") {
            // The copy has folders of its own with the pages' files.
            int dataFiles = 0;
            QDirIterator it(html, {QStringLiteral("json.js")}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                dataFiles += it.next().contains(QStringLiteral("/backUp/")) ? 0 : 1;
            QCOMPARE(dataFiles, 2 * 5);
        }
    }

    // A picture and a video chosen on this computer are copied into the page's folder on the
    // server, and the page is given them.
    void copiesMediaIntoAPage_data()
    {
        QTest::addColumn<int>("share");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("folder");
        for (const int kind : kShareKinds) {
            const QByteArray name = TestMount::kindName(TestMount::Kind(kind)).toUtf8();
            QTest::addRow("%s, a picture", name.constData()) << kind << "wenzhang" << 1 << "/spoken/images/";
            QTest::addRow("%s, a video", name.constData()) << kind << "shipin" << 2 << "/spoken/kewen/media/";
        }
    }
    void copiesMediaIntoAPage()
    {
        QFETCH(QString, key);
        QFETCH(int, kind);
        QFETCH(QString, folder);
        probeAnswers()["CWenZhangDialog"].mediaKeys << key;
        QVERIFY(openOnShare());
        const QString source = f.dir.path() + QStringLiteral("/chosen/春天.") + (kind == 1 ? "png" : "mp4");
        QVERIFY(kind == 1 ? HostFixture::writeFile(source, "media") : HostFixture::writeFile(source, QByteArray(3 << 20, 'v')));
        f.window->mediaImport()->setChooser([&source](const QString &, int, bool) { return QStringList{source}; });
        f.openPage("wenzhang");
        ProbeEditor *editor = f.editor("wenzhang");
        QVERIFY(editor);
        editor->calls.clear();
        f.window->uploadResourceFileSlot(key, kind, 0);

        const QString target = f.project + QStringLiteral("/vemoyw/html/1001/2001/spoken3002") + folder + QFileInfo(source).fileName();
        QTRY_VERIFY_WITH_TIMEOUT(!editor->mediaCalls().isEmpty(), 30000);
        QVERIFY2(!editor->mediaCalls().join(';').contains(QStringLiteral("failed")), qPrintable(editor->mediaCalls().join(';')));
        QCOMPARE(HostFixture::readFile(onServer(target)), HostFixture::readFile(source));
        QVERIFY2(failuresTold().isEmpty(), qPrintable(failuresTold().join('\n')));
    }

    // A page folder the file server does not let her write (made unchangeable on the server):
    // the picture is not copied, and the box names the share and what helps.
    void aRefusedMediaCopyNamesTheShare_data() { shareRows(); }
    void aRefusedMediaCopyNamesTheShare()
    {
        probeAnswers()["CWenZhangDialog"].mediaKeys << QStringLiteral("wenzhang");
        QVERIFY(openOnShare());
        const QString images = QStringLiteral("/vemoyw/html/1001/2001/spoken3002/spoken/images");
        QVERIFY(QDir().mkpath(f.project + images));
        QTRY_VERIFY(QFileInfo(m_below + images).isDir());
        if (!HostFixture::setImmutable(m_below + images, true))
            QSKIP("the server's disk keeps no immutable folders");
        auto writable = qScopeGuard([this, images] { HostFixture::setImmutable(m_below + images, false); });
        const QString source = f.dir.path() + QStringLiteral("/chosen/春天.png");
        QVERIFY(HostFixture::writeFile(source, "media"));
        f.window->mediaImport()->setChooser([&source](const QString &, int, bool) { return QStringList{source}; });
        f.openPage("wenzhang");
        f.window->uploadResourceFileSlot(QStringLiteral("wenzhang"), 1, 0);

        QCOMPARE(f.dialogs.messages.size(), 1);
        const QString told = f.dialogs.messages.first();
        QVERIFY2(told.contains(QStringLiteral("春天.png")) && told.contains(QStringLiteral("文件服务器")), qPrintable(told));
        QVERIFY2(!told.contains(QStringLiteral("磁盘")), qPrintable(told));
        QVERIFY(QDir(m_below + images).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // The server stops answering (switched off, or its connection lost): a page left, her saves
    // of the course and a lesson's delete are each told as the connection, with what helps (wait a
    // moment, save again, her changes on screen), never as a folder gone, a disk or a folder's
    // owner; nothing is removed. Once the server serves again, her next save goes through.
    void aServerThatStopsIsToldAsTheConnection_data() { sambaRows(); }
    void aServerThatStopsIsToldAsTheConnection()
    {
        QVERIFY(openOnShare());
        f.dialogs.answerBox = [](const QString &message) { return message.contains(QStringLiteral("删除")); };
        f.openPage("lianyilian");
        const QString file = f.dataFile(0);
        TestShareServer &server = TestShareServer::instance();
        // Served again, and answering through the mount, whatever the row came to.
        auto serving = qScopeGuard([&] {
            server.serveAgain();
            TestShareServer::waitFor([&] { return QFileInfo(m_share->path()).isDir(); }, 60000);
        });
        QString why;
        QVERIFY2(server.stopServing(&why), qPrintable(why));
        choose(lessonItem(f.tree(), 1001), f.tree()->m_pDeleteAction);
        f.editor("lianyilian")->edit->setPlainText(QStringLiteral("服务器停了以后"));
        Window::press(f.child("label_baocun"));
        Window::press(f.child("label_baocun"));
        const QStringList told = failuresTold(QStringLiteral("是否删除"));
        QVERIFY2(told.size() >= 3, qPrintable(told.join('\n')));
        for (const QString &box : told) {
            QVERIFY2(box.contains(QStringLiteral("学校的文件服务器没有回答")) && box.contains(QStringLiteral("稍等一会儿")), qPrintable(box));
            for (const char *wrong : {"不在了", "磁盘", "U盘", "所有者"})
                QVERIFY2(!box.contains(QString::fromUtf8(wrong)), qPrintable(box));
        }
        QVERIFY2(told.first().contains(QStringLiteral("没有删除")), qPrintable(told.first()));
        QVERIFY2(told.last().contains(QStringLiteral("你的修改还在屏幕上")), qPrintable(told.last()));
        QVERIFY(lessonItem(f.tree(), 1001));
        // Opened anew meanwhile: not opened, told as the connection too.
        f.close();
        f.dialogs.messages.clear();
        keWenNeiRongList.clear();
        f.show(1, QSize(1230, 672));
        QVERIFY(!f.dialogs.messages.isEmpty());
        for (const QString &box : qAsConst(f.dialogs.messages)) {
            QVERIFY2(box.contains(QStringLiteral("学校的文件服务器")), qPrintable(box));
            for (const char *wrong : {"不在了", "磁盘", "U盘", "所有者"})
                QVERIFY2(!box.contains(QString::fromUtf8(wrong)), qPrintable(box));
        }
        f.close();

        serving.dismiss();
        QVERIFY2(server.serveAgain(&why), qPrintable(why));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(file).isFile(), 60000);
        keWenNeiRongList.clear();
        QVERIFY(f.show(1, QSize(1230, 672)));
        f.openPage("lianyilian");
        f.dialogs.messages.clear();
        f.editor("lianyilian")->edit->setPlainText(QStringLiteral("服务器又好了"));
        Window::press(f.child("label_baocun"));
        QVERIFY2(failuresTold().isEmpty(), qPrintable(failuresTold().join('\n')));
        QCOMPARE(HostFixture::readFile(onServer(file)), QByteArray("lineData = {title:\"服务器又好了\"}"));
        QVERIFY(QFileInfo(m_below + QStringLiteral("/vemoyw/html/1001")).isDir());
    }

    // A course on a share the server lets her only read: a page's save and a lesson's delete are
    // refused, each told as the share's (the server lets her only read, the administrator can let
    // her write), never a disk, a stick or a folder's owner.
    void aReadOnlyShareIsToldAsTheShares_data() { sambaRows(); }
    void aReadOnlyShareIsToldAsTheShares()
    {
        QVERIFY(openOnShare());
        f.close();
        const QString course = f.project.mid(m_share->path().size());
        TestMount readOnly;
        QFETCH(int, share);
        if (!readOnly.mountReadOnlyShare(TestMount::Kind(share), m_share->below()))
            QSKIP(qPrintable(readOnly.why()));
        f.project = readOnly.path() + course;
        f.dialogs.messages.clear();
        f.dialogs.answerBox = [](const QString &message) { return message.contains(QStringLiteral("删除")); };
        keWenNeiRongList.clear();
        QVERIFY(f.show(1, QSize(1230, 672)));
        f.dialogs.messages.clear();
        choose(lessonItem(f.tree(), 1001), f.tree()->m_pDeleteAction);
        f.openPage("lianyilian");
        const QString file = f.dataFile(0);
        const QByteArray before = HostFixture::readFile(onServer(file));
        f.editor("lianyilian")->edit->setPlainText(QStringLiteral("只许读取"));
        Window::press(f.child("label_baocun"));
        const QStringList told = failuresTold(QStringLiteral("是否删除"));
        QVERIFY2(told.filter(QStringLiteral("没有保存")).size() >= 1 && told.first().contains(QStringLiteral("没有删除")),
                 qPrintable(told.join('\n')));
        for (const QString &box : told) {
            QVERIFY2(box.contains(QStringLiteral("文件服务器")), qPrintable(box));
            for (const char *wrong : {"不在了", "磁盘", "U盘", "所有者"})
                QVERIFY2(!box.contains(QString::fromUtf8(wrong)), qPrintable(box));
        }
        QCOMPARE(HostFixture::readFile(onServer(file)), before);
        QVERIFY(lessonItem(f.tree(), 1001));
        QVERIFY(QFileInfo(m_below + QStringLiteral("/vemoyw/html/1001")).isDir());
        f.close();
        f.project = m_share->path() + course;
    }

    // A colleague saved the page on the server while she edited it: her save keeps both, the
    // other version in a copy of the page, with its folder and files on the server.
    void keepsAColleaguesVersionInAPageCopy_data() { shareRows(); }
    void keepsAColleaguesVersionInAPageCopy()
    {
        QVERIFY(openOnShare());
        f.dialogs.answerBox = [](const QString &message) { return message.contains(QStringLiteral("又被")); };
        f.openPage("wenzhang");
        const QString file = f.dataFile(1);
        QVERIFY(HostFixture::writeFile(onServer(file), "spokeData = {title:\"同事的\"}"));
        f.editor("wenzhang")->edit->setPlainText(QStringLiteral("我的"));
        Window::press(f.child("label_baocun"));

        QStringList told = failuresTold();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(QStringLiteral("又被")) && told.first().contains(QStringLiteral("课文（副本）")),
                 qPrintable(told.first()));
        QTRY_VERIFY(text(onServer(file)).contains(QStringLiteral("我的")));
        QString copyFolder;
        for (const struKeWenNeiRong &lesson : qAsConst(keWenNeiRongList)) {
            for (const struKeWenLanMu &column : lesson.lanMuList) {
                for (const struKeWenNeiRongInfo &page : column.neiRongList) {
                    if (page.strNeiRongText == QStringLiteral("课文（副本）"))
                        copyFolder = page.strHtmlDir;
                }
            }
        }
        QVERIFY(!copyFolder.isEmpty());
        QVERIFY(text(m_below + QStringLiteral("/vemoyw/html/1001/2001/") + copyFolder + QStringLiteral("/spoken/kewen/js/json.js"))
                    .contains(QStringLiteral("同事的")));
        QVERIFY(text(onServer(NavigationFiles::minFrameFilePath(f.project))).contains(QStringLiteral("课文（副本）")));
    }

    // The editor of every page kind saves its page on the server, twice: the second save backs
    // the first up.
    void savesEveryPageKind_data()
    {
        QTest::addColumn<int>("share");
        QTest::addColumn<QString>("key");
        for (const int kind : kShareKinds) {
            for (const QString &key : builtKinds())
                QTest::addRow("%s, %s", qPrintable(TestMount::kindName(TestMount::Kind(kind))), qPrintable(key)) << kind << key;
        }
    }
    void savesEveryPageKind()
    {
        QFETCH(QString, key);
        const QString why = PageTyping::untyped().value(key) + PageTyping::windowOnly().value(key);
        if (!why.isEmpty())
            QSKIP(qPrintable("no field of the page to type into here: " + why));
        f.close();
        f.dialogs.messages.clear();
        f.project = newFolder(QStringLiteral("课程"));
        QVERIFY(!f.project.isEmpty());
        // One lesson, one column and one page of the kind, as the window opens it.
        strCurProjectPath = f.project;
        iMuBanType = 1;
        iCurKeWenId = 1001;
        iCurLanMuId = 2001;
        struKeWenNeiRongInfo page;
        page.iNeiRongId = 3001;
        page.strObjName = QStringLiteral("label_tupian_%1_3001").arg(key);
        page.strNeiRongText = QStringLiteral("页面1");
        page.strHtmlDir = QStringLiteral("page3001");
        page.strHtmlSubDir = QLatin1Char('/') + PageTyping::pageFolder(key) + QLatin1Char('/');
        page.strLeiXing = key;
        page.iKeWenId = 1001;
        page.iLanMuId = 2001;
        struKeWenLanMu column;
        column.iLanMuId = 2001;
        column.iKeWenId = 1001;
        column.strLanMuText = QStringLiteral("课堂练习");
        column.neiRongList = {page};
        struKeWenNeiRong lesson;
        lesson.iKeWenId = 1001;
        lesson.strKeWenName = QStringLiteral("第1课");
        lesson.lanMuList = {column};
        keWenNeiRongList = {lesson};
        curKeWenNeiRongInfo = page;
        const QString project = f.project;
        CoursePlace::setNamesSource([project] {
            CoursePlace::Names names;
            names.project = project;
            names.lessons = keWenNeiRongList;
            names.lessonTitles.insert(1001, QStringLiteral("第1课"));
            return names;
        });
        const QString file = PageKeyTable::pageDataFile(PageKeyTable::currentPageFolder(page));
        std::unique_ptr<CPageEditorBase> editor(PageEditorTable::create(PageEditorTable::editorFor(key)));
        QVERIFY(editor);
        QByteArray start = PageTyping::pagesWithAnItem().value(key);
        if (start.isEmpty()) {
            editor->load(key, file);
            start = editor->builtPage().value(file);
        }
        QVERIFY(HostFixture::writeFile(file, start));
        editor->load(key, file);
        f.dialogs.messages.clear();

        for (const QString &typed : {QStringLiteral("高山甲一"), QStringLiteral("高山乙二")}) {
            QVERIFY(PageTyping::typeInto(editor.get(), file, typed));
            QVERIFY(editor->save(key, file));
            QVERIFY2(failuresTold().isEmpty(), qPrintable(failuresTold().join('\n')));
            QVERIFY2(text(onServer(file)).contains(typed), qPrintable(text(onServer(file))));
        }
        QStringList backedUp;
        for (const QString &backup : PageDataFile::backups(file))
            backedUp << text(onServer(backup));
        QVERIFY2(backedUp.join('|').contains(QStringLiteral("高山甲一")), qPrintable(backedUp.join('|')));
    }

    // The window on a course of 20 pages of several kinds, each in its own editor, as the teacher
    // works there: a caption typed and saved, a picture imported into the page, a lesson added
    // and renamed. With VEMO_SCREENSHOT_DIR set, the window is shot after each step.
    void worksThroughAWholeCourse_data() { shareRows(); }
    void worksThroughAWholeCourse()
    {
        Window::unregister(kProbeClasses);
        auto probesBack = qScopeGuard([] { Window::registerProbes(kProbeClasses); });
        f.close();
        f.dialogs.messages.clear();
        f.project = newFolder(QStringLiteral("生成的课程"));
        QVERIFY(!f.project.isEmpty());
        // Put on the server as a colleague left it there.
        QProcess make;
        make.setProcessChannelMode(QProcess::ForwardedChannels);
        make.start(QStringLiteral("python3"), {QStringLiteral(VEMO_SOURCE_DIR "/tools/coursegen/make_course.py"), m_below,
                                               QStringLiteral("20")});
        QVERIFY(make.waitForFinished(120000) && make.exitCode() == 0);
        QTRY_COMPARE_WITH_TIMEOUT(differences(f.project, m_below), QString(), 10000);
        keWenNeiRongList.clear();
        MainWindowFixture::setCourse(QStringLiteral("生成的课程"), 4242);
        QVERIFY(f.show(1, QSize(1230, 672)));
        QFETCH(int, share);
        const QString shot = TestMount::kindName(TestMount::Kind(share)) + QLatin1Char('-');
        CommonFixture::shoot(f.window, shot + QStringLiteral("1-opened"));

        // The caption of the picture page that opens the lesson's second column, typed and saved.
        f.openLesson(0);
        f.tree()->expandAll();
        QCOMPARE(f.columnLabels().size(), 2);
        Window::press(f.columnLabels().last());
        QVERIFY(!f.pageLabels().isEmpty());
        Window::press(f.pageLabels().first());
        const QString key = curKeWenNeiRongInfo.strLeiXing;
        const QString file = PageKeyTable::pageDataFile(PageKeyTable::currentPageFolder(curKeWenNeiRongInfo));
        QCOMPARE(key, QStringLiteral("tupian1"));
        CPageEditorBase *editor = f.window->editorForKey(key);
        QVERIFY(editor);
        QVERIFY(PageTyping::typeInto(editor, file, QStringLiteral("春天的小河")));
        Window::press(f.child("label_baocun"));
        QVERIFY2(failuresTold().isEmpty(), qPrintable(failuresTold().join('\n')));
        QVERIFY2(text(onServer(file)).contains(QStringLiteral("春天的小河")), qPrintable(text(onServer(file))));
        CommonFixture::shoot(f.window, shot + QStringLiteral("2-saved"));

        // A picture of this computer, into the page.
        const QString picture = f.dir.path() + QStringLiteral("/chosen/小河.png");
        QVERIFY(CommonFixture::writePicture(picture));
        f.window->mediaImport()->setChooser([&picture](const QString &, int, bool) { return QStringList{picture}; });
        // A press on the first card's picture.
        QLabel *card = nullptr;
        for (QLabel *label : editor->findChildren<QLabel *>()) {
            if (!card && ControlRole::action(label) == QLatin1String("picture"))
                card = label;
        }
        QVERIFY(card);
        Window::press(card);
        Window::press(f.child("label_baocun"));
        QVERIFY2(failuresTold().isEmpty(), qPrintable(failuresTold().join('\n')));
        QStringList placed;
        QDirIterator it(m_below, {QStringLiteral("小河.png")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            placed << it.next();
        QCOMPARE(placed.size(), 1);
        QCOMPARE(HostFixture::readFile(placed.first()), HostFixture::readFile(picture));
        CommonFixture::shoot(f.window, shot + QStringLiteral("3-picture"));

        // A lesson added to the unit, then renamed.
        CTreeWidget *tree = f.tree();
        f.dialogs.name = QStringLiteral("新的一课");
        choose(tree->topLevelItem(0), tree->m_pNewKeWenAction);
        QTreeWidgetItem *lesson = tree->topLevelItem(0)->child(tree->topLevelItem(0)->childCount() - 1);
        QCOMPARE(lesson->text(0), QStringLiteral("新的一课"));
        f.dialogs.name = QStringLiteral("改了名的一课");
        choose(lesson, tree->m_pRenameAction);
        Window::press(f.child("label_baocun"));
        QVERIFY2(failuresTold().isEmpty(), qPrintable(failuresTold().join('\n')));
        QVERIFY(text(onServer(NavigationFiles::treeFilePath(f.project))).contains(QStringLiteral("改了名的一课")));
        CommonFixture::shoot(f.window, shot + QStringLiteral("4-lesson"));
    }

    // A publication's package is made beside the course on the server, whole, naming its
    // publication.
    void packsAPublication_data() { shareRows(); }
    void packsAPublication()
    {
        QVERIFY(openOnShare());
        f.close();
        const QString id = PackagePublication::make();
        const QString zip = CoursePackagePaths::publishZipPath(f.project, 4242);
        auto *dialog = new ZipProgressDialog();
        QSignalSpy done(dialog, &ZipProgressDialog::compressedFinishedSignal);
        g_zipSucceeded = true;
        dialog->startCompress(f.project, zip, PackagePublication::comment(id));
        QVERIFY(done.wait(120000));
        delete dialog;
        QVERIFY(g_zipSucceeded);
        QVERIFY2(failuresTold().isEmpty(), qPrintable(failuresTold().join('\n')));
        const QString held = QFileInfo(m_below).path() + zip.mid(QFileInfo(f.project).path().size());
        QVERIFY2(QFileInfo(held).isFile(), qPrintable(filesBelow(QFileInfo(m_below).path()).keys().join('\n')));
        QCOMPARE(PackagePublication::ofFile(held), id);
        const QStringList entries = CourseTestKit::zipEntryNames(held);
        for (int page = 0; page < 5; ++page) {
            const QString file = f.dataFile(page).mid(QFileInfo(f.project).path().size() + 1);
            QCOMPARE(CourseTestKit::zipEntry(held, file), HostFixture::readFile(onServer(f.dataFile(page))));
        }
        QVERIFY(!entries.isEmpty());
    }

    // A course on a WebDAV drive whose client lists no folder (davfs2 answers every listing with
    // EINVAL): no package is made and none is told made; the teacher is told which folder could
    // not be listed.
    void aCourseThatCannotBeListedIsNotPacked_data()
    {
        QTest::addColumn<int>("share");
        QTest::newRow("davfs2") << int(TestMount::Davfs2);
    }
    void aCourseThatCannotBeListedIsNotPacked()
    {
        const QString course = newFolder(QStringLiteral("测试课程"));
        QVERIFY(!course.isEmpty());
        QVERIFY(EditorWindowFixture::write(m_below));
        const QString zip = QFileInfo(course).path() + QStringLiteral("/4242.zip");
        ZipCompressDirThread pack(course, zip);
        pack.start();
        QVERIFY(pack.wait(120000));
        QCOMPARE(pack.m_result, 4);
        QCOMPARE(pack.m_skipped.size(), 1);
        QCOMPARE(pack.m_skipped.first().path, QStringLiteral("测试课程"));
        QCOMPARE(int(pack.m_skipped.first().reason), int(ZipCompressDirThread::Unlistable));
        QVERIFY(!QFileInfo::exists(QFileInfo(m_below).path() + QStringLiteral("/4242.zip")));
        const QString told = ZipProgressDialog::skippedText(pack.m_skipped);
        QVERIFY2(told.contains(QStringLiteral("测试课程")) && told.contains(QStringLiteral("列不出")), qPrintable(told));
    }

    // A course's package downloaded from the course server and unpacked into a folder on the
    // share becomes the course there.
    void downloadsAndUnpacksACourse_data() { shareRows(); }
    void downloadsAndUnpacksACourse()
    {
        TestFtpServer ftp;
        QVERIFY(ftp.start());
        const int templateId = 78304;
        const CourseTestKit::Entries entries = {{"模板课程/vemoyw/js/json.js", "mlData = {option:\"模板课程\"}"},
                                                {"模板课程/vemoyw/html/index.html", QByteArray(200000, 'h')}};
        QVERIFY(CourseTestKit::writeZip(ftp.root() + QStringLiteral("/work/user_course/%1/%1.zip").arg(templateId), entries));
        qputenv("VEMO_FTP_HOST", "127.0.0.1");
        qputenv("VEMO_FTP_PORT", QByteArray::number(ftp.port()));
        qputenv("VEMO_FTP_USER", ftp.user().toUtf8());
        qputenv("VEMO_FTP_PASSWORD", ftp.password().toUtf8());
        ServiceSettings::instance().reload();
        auto restore = qScopeGuard([] {
            for (const char *name : {"VEMO_FTP_HOST", "VEMO_FTP_PORT", "VEMO_FTP_USER", "VEMO_FTP_PASSWORD"})
                qunsetenv(name);
            ServiceSettings::instance().reload();
        });

        const QString parent = newFolder(QStringLiteral("课程们"));
        QVERIFY(!parent.isEmpty());
        f.project = parent + QStringLiteral("/新课程");
        m_below += QStringLiteral("/新课程");
        // The new course's cover, put there before its template comes, stays.
        const QString cover = QStringLiteral("/vemoyw/images/cover.png");
        QVERIFY(HostFixture::writeFile(f.project + cover, "cover"));
        struProjectCourse course;
        course.project_id = 4243;
        course.name = QStringLiteral("新课程");
        course.project_path = parent + QLatin1Char('/');
        struProjectCourse fromTemplate;
        fromTemplate.project_id = templateId;
        fromTemplate.name = QStringLiteral("模板课程");
        CourseDownload download;
        QSignalSpy failed(&download, &CourseDownload::failed);
        QSignalSpy fetched(&download, &CourseDownload::fetched);
        download.start(course, f.project, fromTemplate);
        QTRY_VERIFY_WITH_TIMEOUT(!download.isRunning(), 120000);
        QVERIFY2(failed.isEmpty(), qPrintable(failed.value(0).value(0).toString()));
        QCOMPARE(fetched.size(), 1);
        QVERIFY2(failuresTold().isEmpty(), qPrintable(failuresTold().join('\n')));
        QCOMPARE(HostFixture::readFile(m_below + QStringLiteral("/vemoyw/js/json.js")), entries.at(0).second);
        QCOMPARE(HostFixture::readFile(m_below + QStringLiteral("/vemoyw/html/index.html")), entries.at(1).second);
        QCOMPARE(HostFixture::readFile(m_below + cover), QByteArray("cover"));
        // Nothing of the download is left beside the course.
        QTRY_COMPARE(QDir(QFileInfo(m_below).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{QStringLiteral("新课程")});
    }
};

QTEST_MAIN(TstCourseOnShare)
#include "tst_courseonshare.moc"
