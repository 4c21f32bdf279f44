// Visits and edits through the real editor window and the real page editors, on a course laid
// out as the platform's demo courses are (page folders such as "spoken3000005/kewen/", data
// files of the generic form {title:"页面N",content:[]}): looking at pages and saving changes no
// file, folder or page address; what a teacher typed is in the page's own file. While a save or
// an opening waits for its files (a step of it held, as a slow file server holds it), the window
// answers, says so, and what comes meanwhile waits for the save.

#include "backupfolder.h"
#include "coursefileset.h"
#include "editorwindowfixture.h"
#include "mainwindowfixture.h"
#include "navigationfiles.h"
#include "pageondisk.h"
#include "pagetemplates.h"
#include "treeeditfixture.h"

#include <QDirIterator>
#include <QAtomicInt>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <QPainter>

#include <functional>

namespace {

struct DemoPage
{
    int column;
    const char *key;
    const char *folder;   // folder part 1
    const char *sub;      // folder part 2
    const char *entry;
    const char *variable;
};

// The first lesson of the demo generator's PC course: two columns of five pages.
const QList<DemoPage> &demoPages()
{
    static const QList<DemoPage> pages = {
        {2000001, "shengzi", "sz3000001keWen", "/shiZi/szTab1/", "dialog.html", "szData"},
        {2000001, "lianxi", "lianxi3000002", "/lianxi/", "index.html", "lx_Data"},
        {2000001, "tianyitian", "fill3000003", "/fill/", "index.html", "lx_Data"},
        {2000001, "lianyilian", "line3000004", "/line/", "index.html", "lineData"},
        {2000001, "wenzhang", "spoken3000005", "/kewen/", "index.html", "spokeData"},
        {2000002, "tupian1", "imgslide3000006", "/imgslide/", "index.html", "slide_data"},
        {2000002, "shengzi", "sz3000007keWen", "/shiZi/szTab1/", "dialog.html", "szData"},
        {2000002, "lianxi", "lianxi3000008", "/lianxi/", "index.html", "lx_Data"},
        {2000002, "tianyitian", "fill3000009", "/fill/", "index.html", "lx_Data"},
        {2000002, "lianyilian", "line3000010", "/line/", "index.html", "lineData"},
    };
    return pages;
}

QString pageFolder(const QString &project, const DemoPage &p)
{
    return QString("%1/vemoyw/html/1000001/%2/%3%4").arg(project).arg(p.column).arg(p.folder, p.sub);
}

bool writeDemoCourse(const QString &project)
{
    using HostFixture::writeFile;
    bool ok = writeFile(project + "/vemoyw/js/json.js",
                        QString("mlData = {option:\"演示课程\",bg:\"bg.png\",aboutUs:\"\",xx_data:[{title:'第1单元',"
                                "content:['第1课/1000001']},],fd_data:[],}").toUtf8());
    ok = ok && writeFile(project + "/vemoyw/frame/js/json.js",
                         QString("frameHref={bg:\"bg.png\",href:[{time:\"1000001\",item:[\"课前预习/2000001\","
                                 "\"课堂练习/2000002\"]},]}").toUtf8());
    QString minFrame = "frameHref={bg:\"bg.png\",href:[";
    for (int column : {2000001, 2000002}) {
        minFrame += QString("{time:\"%1\",item:[").arg(column);
        for (int i = 0; i < demoPages().size(); ++i) {
            const DemoPage &p = demoPages().at(i);
            if (p.column != column)
                continue;
            minFrame += QString("{url:\"../html/1000001/%1/%2%3%4\",txt:\"页面%5\"},")
                            .arg(column)
                            .arg(p.folder, p.sub, p.entry)
                            .arg(i + 1);
            ok = ok && writeFile(pageFolder(project, p) + p.entry, "<!DOCTYPE html><html><body></body></html>");
            ok = ok && writeFile(pageFolder(project, p) + "js/json.js",
                                 QString("%1 = {title:\"页面%2\",content:[]}").arg(p.variable).arg(i + 1).toUtf8());
        }
        minFrame += "]},";
    }
    minFrame += "]}";
    return ok && writeFile(project + "/vemoyw/minFrame/js/json.js", minFrame.toUtf8());
}

// Path and bytes of every file below root, and every folder (with empty bytes).
QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        tree.insert(path, QFileInfo(path).isDir() ? QByteArray("<folder>") : HostFixture::readFile(path));
    }
    return tree;
}

QStringList differences(const QMap<QString, QByteArray> &before, const QMap<QString, QByteArray> &after)
{
    QStringList out;
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        if (!after.contains(it.key()))
            out << "gone: " + it.key();
        else if (after.value(it.key()) != it.value())
            out << "changed: " + it.key() + " -> " + QString::fromUtf8(after.value(it.key()).left(200));
    }
    for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
        if (!before.contains(it.key()))
            out << "new: " + it.key();
    }
    return out;
}

// A step of a save's or an opening's file work held until the test lets it go, from a timer of
// the window's thread: a window that does not answer while it waits never lets it go (the hold
// gives up after a while, and the test fails on what it saw). Only the first time it is reached.
class HeldStep
{
public:
    enum Seam { PageBackup, CourseFiles };
    explicit HeldStep(Seam seam)
        : m_seam(seam)
    {
        if (seam == PageBackup)
            BackupFolder::setBeforeNamingForTests([this] { held(); });
        else
            CourseFileSet::setStepHook([this](int) { held(); });
    }
    ~HeldStep()
    {
        BackupFolder::setBeforeNamingForTests({});
        CourseFileSet::setStepHook({});
    }
    bool reached() const { return m_reached.loadAcquire() > 0; }
    void letGo() { m_go.release(); }
    bool gaveUp() const { return m_gaveUp.loadAcquire() != 0; }

private:
    void held()
    {
        if (m_reached.fetchAndAddOrdered(1) > 0)
            return;
        if (!m_go.tryAcquire(1, 20000))
            m_gaveUp.storeRelease(1);
    }

    Seam m_seam;
    QSemaphore m_go;
    QAtomicInt m_reached;
    QAtomicInt m_gaveUp;
};

// Runs then at each turn of the window's timers until it answers true.
class EachTurn : public QObject
{
public:
    explicit EachTurn(std::function<bool()> then)
        : m_then(std::move(then))
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_then())
                m_timer.stop();
        });
        m_timer.start();
    }

private:
    std::function<bool()> m_then;
    QTimer m_timer;
};

// Counts the paints of a widget.
class Paints : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

} // namespace

class TstPageVisits : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    TreeEditFixture::FakePlatform m_platform;
    TreeEditFixture::Dialogs m_dialogs;
    MainWindowFixture::Base m_window;

    bool open(const QString &name, bool fresh = true)
    {
        m_window.close();
        m_window.project = m_dir.path() + "/" + name;
        if (fresh && !writeDemoCourse(m_window.project))
            return false;
        keWenNeiRongList.clear();
        MainWindowFixture::setCourse("演示课程", 5001);
        return m_window.show(1, QSize(1230, 672));
    }
    void openColumn(int column)
    {
        m_window.tree()->itemPressedSlot(m_window.tree()->topLevelItem(0)->child(0), 0);
        MainWindowFixture::sendPress(m_window.columnLabel(column));
    }
    void openPage(const QString &key) { MainWindowFixture::sendPress(m_window.pageLabel(key)); }
    // The matching page of the second column on screen, its title typed (as Chinese is).
    QLineEdit *typeIntoMatching(const QString &text)
    {
        openColumn(2000002);
        openPage("lianyilian");
        auto *title = editor("lianyilian") ? editor("lianyilian")->findChild<QLineEdit *>("lineEdit") : nullptr;
        if (!title)
            return nullptr;
        title->setFocus();
        title->clear();
        QInputMethodEvent typed;
        typed.setCommitString(text);
        QCoreApplication::sendEvent(title, &typed);
        return title;
    }
    // What the window told, but the notices of the demo's pages that show none of their files.
    QStringList told() const { return m_dialogs.messages.filter(QRegularExpression("^(?!这一页显示不出)")); }
    QString matchingFile() const { return pageFolder(m_window.project, demoPages().at(9)) + "js/json.js"; }
    void save() { MainWindowFixture::sendPress(m_window.child("label_baocun")); }
    CPageEditorBase *editor(const QString &key) const { return m_window.window->editorForKey(key); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_platform.install();
        m_dialogs.install();
    }
    void cleanupTestCase()
    {
        m_window.close();
        TreeEditFixture::FakePlatform::uninstall();
        TreeEditFixture::Dialogs::uninstall();
    }
    void init() { m_dialogs.messages.clear(); }
    void cleanup() { m_window.close(); }

    // Pages looked at in turn, then the save tool: every file, folder and page address stays.
    void visitsChangeNothing_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("visits");
        QTest::newRow("matching, then article") << 2000001 << QStringList{"lianyilian", "wenzhang"};
        QTest::newRow("article, then matching") << 2000001 << QStringList{"wenzhang", "lianyilian"};
        QTest::newRow("every page of the first column")
            << 2000001 << QStringList{"shengzi", "lianxi", "tianyitian", "lianyilian", "wenzhang", "lianxi"};
        QTest::newRow("every page of the second column")
            << 2000002 << QStringList{"tupian1", "shengzi", "lianxi", "tianyitian", "lianyilian"};
    }
    void visitsChangeNothing()
    {
        QFETCH(int, column);
        QFETCH(QStringList, visits);
        QVERIFY(open(QString(QTest::currentDataTag()).replace(' ', '_').remove(',')));
        openColumn(column);
        const QMap<QString, QByteArray> before = snapshot(m_window.project);
        for (const QString &key : visits) {
            openPage(key);
            QVERIFY2(editor(key) && m_window.window->currentPage() == editor(key), qPrintable(key));
        }
        save();
        const QStringList changed = differences(before, snapshot(m_window.project));
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join('\n')));
        // Opened again, every page is of the kind it was.
        const QList<struKeWenNeiRongInfo> pages = keWenNeiRongList.value(0).lanMuList.value(column == 2000001 ? 0 : 1).neiRongList;
        QVERIFY(open(QString(QTest::currentDataTag()).replace(' ', '_').remove(','), false));
        QCOMPARE(keWenNeiRongList.value(0).lanMuList.value(column == 2000001 ? 0 : 1).neiRongList.size(), pages.size());
        for (const struKeWenNeiRongInfo &page : keWenNeiRongList.value(0).lanMuList.value(column == 2000001 ? 0 : 1).neiRongList) {
            bool same = false;
            for (const DemoPage &p : demoPages())
                same = same || (page.strHtmlDir == p.folder && page.strHtmlSubDir == p.sub
                                && page.strObjName.startsWith(QString("label_tupian_%1_").arg(p.key)));
            QVERIFY2(same, qPrintable(page.strObjName + " " + page.strHtmlDir + page.strHtmlSubDir));
        }
    }

    // A teacher's text typed into a page of the demo's form, then the save tool (staying on the
    // page) or another page: the text is in the page's own file and comes back when reopened.
    void editsAreKept_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("then");   // "save" or the key of the page opened next
        QTest::newRow("matching title, saved") << 2000002 << "lianyilian" << "lineEdit" << "连线" << "save";
        QTest::newRow("matching title, page left") << 2000002 << "lianyilian" << "lineEdit" << "连线" << "lianxi";
        QTest::newRow("article heading after the matching page, saved")
            << 2000001 << "wenzhang" << "textEdit_dabiaoti" << "秋天" << "save";
        QTest::newRow("article body, page left") << 2000001 << "wenzhang" << "textEdit_zhengwen" << "天气凉了，树叶黄了。"
                                                 << "lianyilian";
    }
    void editsAreKept()
    {
        QFETCH(int, column);
        QFETCH(QString, key);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, then);
        const QString name = QString(QTest::currentDataTag()).replace(' ', '_').remove(',');
        QVERIFY(open(name));
        openColumn(column);
        const DemoPage *page = nullptr;
        for (const DemoPage &p : demoPages()) {
            if (p.column == column && key == p.key)
                page = &p;
        }
        QVERIFY(page);
        const QString file = pageFolder(m_window.project, *page) + "js/json.js";
        const QByteArray old = HostFixture::readFile(file);
        const QMap<QString, QByteArray> before = snapshot(m_window.project);
        if (key == "wenzhang")
            openPage("lianyilian");
        openPage(key);
        QWidget *box = editor(key)->findChild<QWidget *>(field);
        QVERIFY(box);
        box->setFocus();
        if (auto *line = qobject_cast<QLineEdit *>(box))
            line->clear();
        else
            static_cast<QTextEdit *>(box)->clear();
        // Typed through an input method, as Chinese is.
        QInputMethodEvent typed;
        typed.setCommitString(text);
        QCoreApplication::sendEvent(box, &typed);
        if (then == "save")
            save();
        else
            openPage(then);

        const QByteArray now = HostFixture::readFile(file);
        QVERIFY2(now != old && QString::fromUtf8(now).contains(text), now.constData());
        // Nothing else of the course changed: only the page's file and its backup (the save's lock
        // goes while it tells its result).
        const auto others = [&] {
            QStringList left;
            for (const QString &change : differences(before, snapshot(m_window.project))) {
                if (change != "changed: " + file + " -> " + QString::fromUtf8(now.left(200))
                    && !change.startsWith("new: " + QFileInfo(file).absolutePath() + "/backUp"))
                    left << change;
            }
            return left;
        };
        QTRY_VERIFY2(others().isEmpty(), qPrintable(others().join('\n')));
        // Reopened: the text is on the page.
        QVERIFY(open(name, false));
        openColumn(column);
        openPage(key);
        box = editor(key)->findChild<QWidget *>(field);
        const QString shown = qobject_cast<QLineEdit *>(box) ? static_cast<QLineEdit *>(box)->text()
                                                             : static_cast<QTextEdit *>(box)->toPlainText();
        QCOMPARE(shown, text);
        CommonFixture::shoot(m_window.window, "pagevisits-" + name);
    }

    // A save or an opening whose file work is held (a slow file server): meanwhile the window's
    // timers run, it repaints and says quietly what it does; let go, the save or the opening ends
    // as it does at once (the text in the page's file, 保存成功, the page left, the course files
    // written, the course open).
    void theWindowAnswersWhileItWaitsForTheFiles_data()
    {
        QTest::addColumn<QString>("act");
        QTest::addColumn<int>("seam");
        QTest::addColumn<QString>("word");
        QTest::newRow("保存") << "save" << int(HeldStep::PageBackup) << "正在保存……";
        QTest::newRow("a page left") << "leave" << int(HeldStep::PageBackup) << "正在保存……";
        QTest::newRow("the course files saved") << "course files" << int(HeldStep::CourseFiles) << "正在保存……";
        QTest::newRow("the course opened") << "open" << int(HeldStep::PageBackup) << "正在打开课程……";
    }
    void theWindowAnswersWhileItWaitsForTheFiles()
    {
        QFETCH(QString, act);
        QFETCH(int, seam);
        QFETCH(QString, word);
        const QString name = "answers_" + QString(QTest::currentDataTag()).replace(' ', '_');
        if (act == "open") {
            QVERIFY(writeDemoCourse(m_dir.path() + "/" + name));
        } else {
            QVERIFY(open(name));
            QVERIFY(typeIntoMatching("慢慢保存"));
        }
        if (act == "course files")
            strBackgroundImg = "bg2.png";
        HeldStep held{HeldStep::Seam(seam)};
        Paints paints;
        QWidget *window = m_window.window;
        int paintsWhenHeld = -1;
        QString said;
        EachTurn turn([&] {
            if (!held.reached())
                return false;
            if (!window)
                window = m_window.window;
            if (paintsWhenHeld < 0) {
                window->installEventFilter(&paints);
                paintsWhenHeld = paints.count;
                window->update();
                return false;
            }
            said = m_window.window->workingWordText();
            if (paints.count == paintsWhenHeld || said != word)
                return false;
            // What she sees meanwhile, written into VEMO_SCREENSHOT_DIR when it is set.
            const QString shots = qEnvironmentVariable("VEMO_SCREENSHOT_DIR");
            if (!shots.isEmpty() && QDir().mkpath(shots)) {
                // The word is a window of its own over hers.
                QPixmap shot = window->grab();
                QPainter painter(&shot);
                for (QWidget *top : QApplication::topLevelWidgets()) {
                    if (top != window && top->isVisible())
                        painter.drawPixmap(top->geometry().topLeft() - window->geometry().topLeft(), top->grab());
                }
                painter.end();
                shot.save(shots + "/waiting-" + QString(QTest::currentDataTag()).replace(' ', '_') + ".png");
            }
            held.letGo();
            return true;
        });
        if (act == "save")
            save();
        else if (act == "leave")
            openPage("lianxi");
        else if (act == "course files")
            QVERIFY(m_window.window->saveJsonFile());
        else
            QVERIFY(open(name, false));
        QVERIFY2(!held.gaveUp(), "the window did not answer while the file work waited");
        QVERIFY(held.reached());
        QVERIFY(paints.count > paintsWhenHeld);
        QCOMPARE(said, word);
        // Said while it lasts only.
        QCOMPARE(m_window.window->workingWordText(), QString());
        if (act == "save")
            QCOMPARE(told(), QStringList{"保存成功"});
        else
            QCOMPARE(told(), QStringList());
        if (act == "save" || act == "leave")
            QVERIFY(QString::fromUtf8(HostFixture::readFile(matchingFile())).contains("慢慢保存"));
        if (act == "leave")
            QCOMPARE(m_window.window->currentPage(), static_cast<QWidget *>(editor("lianxi")));
        if (act == "course files")
            QVERIFY(HostFixture::readFile(NavigationFiles::treeFilePath(m_window.project)).contains("bg2.png"));
        if (act == "open")
            QCOMPARE(keWenNeiRongList.value(0).lanMuList.size(), 2);
    }

    // What comes while a save waits for its files waits for it in turn: a save asked for
    // meanwhile (a download's answer saves the course) is made once it is done, the page on
    // screen that a colleague saved is read again once the save is done (not in the middle of
    // it), and a close of the window (it leaves the course) keeps the window while the save runs.
    void whatComesDuringASaveWaitsForIt_data()
    {
        QTest::addColumn<QString>("coming");
        QTest::newRow("a save asked for") << "save";
        QTest::newRow("the window comes back") << "back";
        QTest::newRow("the window closed") << "close";
    }
    void whatComesDuringASaveWaitsForIt()
    {
        QFETCH(QString, coming);
        const QString name = "meanwhile_" + QString(QTest::currentDataTag()).replace(' ', '_');
        QVERIFY(open(name));
        QLineEdit *title = nullptr;
        const QString tree = NavigationFiles::treeFilePath(m_window.project);
        if (coming == "back") {
            // The page on screen without an edit of hers; the course files are saved.
            openColumn(2000002);
            openPage("lianyilian");
            title = editor("lianyilian")->findChild<QLineEdit *>("lineEdit");
            QVERIFY(title);
            strBackgroundImg = "bg2.png";
        } else {
            title = typeIntoMatching("先保存的");
            QVERIFY(title);
        }
        const QString before = title->text();
        HeldStep held(coming == "back" ? HeldStep::CourseFiles : HeldStep::PageBackup);
        bool cameWhileHeld = false;
        bool answered = false;
        QString shownWhileHeld;
        QByteArray treeWhileHeld;
        EachTurn turn([&] {
            if (!held.reached())
                return false;
            if (coming == "save") {
                strBackgroundImg = "bg3.png";
                answered = m_window.window->saveFunctionContent(true);
            } else if (coming == "back") {
                // A colleague saved the page meanwhile; the window is activated.
                QByteArray saved = HostFixture::readFile(matchingFile());
                answered = HostFixture::writeFile(matchingFile(), saved.replace("页面10", "同事改的"));
                m_window.window->pageOnDisk()->windowActivated();
            } else {
                answered = !m_window.window->leaveCourse();
            }
            cameWhileHeld = true;
            shownWhileHeld = title->text();
            treeWhileHeld = HostFixture::readFile(tree);
            held.letGo();
            return true;
        });
        if (coming == "back")
            QVERIFY(m_window.window->saveJsonFile());
        else
            save();
        QVERIFY(!held.gaveUp());
        QVERIFY(cameWhileHeld && answered);
        QCOMPARE(shownWhileHeld, before);
        if (coming == "save") {
            // Made once the first was done.
            QVERIFY(!treeWhileHeld.contains("bg3.png"));
            QTRY_VERIFY(HostFixture::readFile(tree).contains("bg3.png"));
        } else if (coming == "back") {
            QTRY_COMPARE(title->text(), QStringLiteral("同事改的"));
        } else {
            QVERIFY(m_window.window->isVisible());
            QVERIFY(m_window.window->leaveCourse());
        }
        QVERIFY(QString::fromUtf8(HostFixture::readFile(matchingFile())).contains(coming == "back" ? "同事改的" : "先保存的"));
        QCOMPARE(told(), coming == "back" ? QStringList() : QStringList{"保存成功"});
    }

    // A colleague saved the page on screen while she was in another program, a row of his added
    // above hers. The window comes back and reads the page again, her keyboard at the end of her
    // row as she left it; she types and saves: no question, and the page's file is his with her
    // keys in her row, nothing else changed. On the card the first word is the highlighted one:
    // his now, hers written plain.
    void keysAfterThePageIsReadAgainAreSaved_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("hers");         // her row's text
        QTest::addColumn<QByteArray>("row");       // her row in the page's file
        QTest::addColumn<QByteArray>("hisRow");    // his, added above it
        QTest::addColumn<QByteArray>("rowTyped");  // her row with her keys, below his
        QTest::newRow("a word row of the card")
            << "shengzi" << "你们" << QByteArray("[\"<span class='main-color'>你们</span>\",\"\"]")
            << QByteArray("[\"<span class='main-color'>他加的词</span>\",\"\"]") << QByteArray("[\"你们abc\",\"\"]");
        QTest::newRow("a line of the text's body")
            << "wenzhang" << "烟村四五家。" << QByteArray("{img:\"\",content:\"烟村四五家。\",iconTxt:[]}")
            << QByteArray("{img:\"\",content:\"他加的一行，\",iconTxt:[]}")
            << QByteArray("{img:\"\",content:\"烟村四五家。abc\",iconTxt:[]}");
    }
    void keysAfterThePageIsReadAgainAreSaved()
    {
        QFETCH(QString, key);
        QFETCH(QString, hers);
        QFETCH(QByteArray, row);
        QFETCH(QByteArray, hisRow);
        QFETCH(QByteArray, rowTyped);
        QVERIFY(open("readAgain_" + key));
        const QString file = pageFolder(m_window.project, demoPages().at(key == "shengzi" ? 0 : 4)) + "js/json.js";
        // The demo course's pages in their editors' form, rows standing where HERE is (the card on
        // screen is the page's last).
        const QByteArray form = key == "shengzi"
            ? "szData ={data_arr:[{font:[\"地\",\"dì\",\"\"],videoSrc:\"\",fontFx:[],bs:\"\",sy:[\"\",\"\"],sz_bg:\"\","
              "jf:[[\"\",\"\"]],zc:[[\"<span class='main-color'>大地</span>\",\"\"]],zj:[\"\",\"\"],by:\"\",sxts:[\"\",\"\"]},"
              "{font:[\"人\",\"rén\",\"\"],videoSrc:\"\",fontFx:[],bs:\"\",sy:[\"\",\"\"],sz_bg:\"\",jf:[[\"\",\"\"]],"
              "zc:[[\"<span class='main-color'>人们</span>\",\"\"]],zj:[\"\",\"\"],by:\"\",sxts:[\"\",\"\"]},"
              "{font:[\"你\",\"nǐ\",\"\"],videoSrc:\"\",fontFx:[],bs:\"\",sy:[\"\",\"\"],sz_bg:\"\",jf:[[\"\",\"\"]],"
              "zc:[HERE],zj:[\"\",\"\"],by:\"\",sxts:[\"\",\"\"]}]}"
            : "spokeData = {h1:{align:\"center\",content:\"一去二三里\",iconTxt:[]},h2:{align:\"center\",content:\"\","
              "iconTxt:[]},h3:{align:\"center\",content:\"宋 邵雍\",iconTxt:[]}, spokeTxt: [{img:\"\",content:\"一去二三里，\","
              "iconTxt:[]},HERE,{img:\"\",content:\"亭台六七座，\",iconTxt:[]},],bg:\"\",footer:\"\"}";
        const auto pageWith = [&form](const QByteArray &rows) { return QByteArray(form).replace("HERE", rows); };
        QVERIFY(HostFixture::writeFile(file, pageWith(row)));
        openColumn(2000001);
        openPage(key);
        CPageEditorBase *shown = editor(key);
        QVERIFY(shown && m_window.window->currentPage() == shown);
        QCOMPARE(told(), QStringList());
        m_window.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.window));
        // Her keyboard at the end of her row.
        QWidget *field = nullptr;
        if (key == "shengzi") {
            for (QLineEdit *line : shown->findChildren<QLineEdit *>(QRegularExpression("^lineEdit_add_zuci_"))) {
                if (line->isVisible() && line->text() == hers)
                    field = line;
            }
            QVERIFY(field);
            field->setFocus();
            static_cast<QLineEdit *>(field)->end(false);
        } else {
            auto *body = shown->findChild<QTextEdit *>("textEdit_zhengwen");
            QVERIFY(body);
            QTextCursor end = body->document()->find(hers);
            QVERIFY(!end.isNull());
            end.movePosition(QTextCursor::EndOfBlock);
            body->setFocus();
            body->setTextCursor(end);
            field = body;
        }
        QTRY_COMPARE(QApplication::focusWidget(), field);

        // His save, and the window comes back: the page read again, told quietly.
        QVERIFY(HostFixture::writeFile(file, pageWith(hisRow + "," + row)));
        m_window.window->pageOnDisk()->windowActivated();
        QVERIFY2(m_window.window->pageOnDisk()->toastText().contains("现在显示的是保存后的内容"),
                 qPrintable(m_window.window->pageOnDisk()->toastText()));
        QCOMPARE(m_window.window->currentPage(), static_cast<QWidget *>(shown));

        // Her keyboard at the end of her row as read again (the word took the window's activation
        // here, offscreen; under X it takes no keys).
        QWidget *typedInto = m_window.window->focusWidget();
        QVERIFY(typedInto && shown->isAncestorOf(typedInto));
        QTest::keyClicks(typedInto, "abc");
        if (auto *line = qobject_cast<QLineEdit *>(typedInto))
            QCOMPARE(line->text(), hers + "abc");
        else
            QCOMPARE(static_cast<QTextEdit *>(typedInto)->textCursor().block().text(), hers + "abc");

        save();
        QCOMPARE(told(), QStringList{"保存成功"});
        QCOMPARE(QString::fromUtf8(HostFixture::readFile(file)), QString::fromUtf8(pageWith(hisRow + "," + rowTyped)));
    }
};

QTEST_MAIN(TstPageVisits)
#include "tst_pagevisits.moc"
