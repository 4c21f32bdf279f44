// The page-editor kit: data files read as data and written whole with unique backups, the
// contract base that writes only the page it holds, and the placeholder page that keeps a data
// file as it is. (Media folders and copies: tst_mediatargettable.)

#include <QtTest>
#include <QLabel>
#include <QLineEdit>

#include <memory>

#include "cplaceholderpageeditor.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "failureadvice.h"
#include "pagedatafile.h"
#include "pageliteralwriter.h"
#include "scriptdatareader.h"

#include "filesizelimit.h"
#include "testmount.h"
#include "treesnapshot.h"

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An editor of one text field: what a page editor does with the kit.
class TitleEditor : public CPageEditorBase
{
public:
    QString title;
    int loads = 0;
    TextTools textTools() const override { return {}; }

protected:
    void resetPage() override { title.clear(); }
    void loadPage(const QString &, const QString &dataFile) override
    {
        ++loads;
        title = ScriptDataReader::str(readPageData(dataFile), "title");
    }
    void savePage(const QString &pageKey, const QString &dataFile) override
    {
        PageLiteralWriter w(dataVariable(pageKey));
        w.beginObject().member("title", title).endObject();
        writePageData(dataFile, w);
    }
};

// The title in a line edit made with the editor.
class LineEditor : public TitleEditor
{
public:
    QLineEdit *field = new QLineEdit(this);

protected:
    void loadPage(const QString &pageKey, const QString &dataFile) override
    {
        TitleEditor::loadPage(pageKey, dataFile);
        field->setText(title);
    }
    void savePage(const QString &pageKey, const QString &dataFile) override
    {
        title = field->text();
        TitleEditor::savePage(pageKey, dataFile);
    }
};

// Writes its page as two statements, which no data literal is.
class TwoStatementEditor : public TitleEditor
{
protected:
    void savePage(const QString &pageKey, const QString &dataFile) override
    {
        PageLiteralWriter w(dataVariable(pageKey));
        w.beginObject().member("title", title).endObject();
        writePageData(dataFile, w.text(";lineMore = 1;"));
    }
};

// Refuses a file that asks for it, as a page refuses lists that do not fit together.
class RefusingEditor : public TitleEditor
{
protected:
    void loadPage(const QString &pageKey, const QString &dataFile) override
    {
        const DataValue value = readPageData(dataFile);
        if (!ScriptDataReader::prop(value, "refuse").isUndefined()) {
            refusePageData(dataFile, "refused here");
            return;
        }
        TitleEditor::loadPage(pageKey, dataFile);
    }
};

// A page of words and a pop-up, as the word pages have: a title, a list of words (each a
// character and its reading) and the pop-up's title; with wordsAsTexts, a form that writes each
// word as its character only.
class WordsEditor : public TitleEditor
{
public:
    QList<QPair<QString, QString>> words;
    QString popUp;
    bool wordsAsTexts = false;

protected:
    void resetPage() override
    {
        TitleEditor::resetPage();
        words.clear();
        popUp.clear();
    }
    void loadPage(const QString &, const QString &dataFile) override
    {
        const DataValue value = readPageData(dataFile);
        title = ScriptDataReader::str(value, "title");
        const DataValue list = ScriptDataReader::prop(value, "words");
        for (int i = 0; i < ScriptDataReader::length(list); ++i) {
            const DataValue word = ScriptDataReader::at(list, i);
            words << qMakePair(ScriptDataReader::str(word, "font"), ScriptDataReader::str(word, "py"));
        }
        popUp = ScriptDataReader::str(ScriptDataReader::prop(value, "modal"), "title");
    }
    void savePage(const QString &pageKey, const QString &dataFile) override
    {
        PageLiteralWriter w(dataVariable(pageKey));
        w.beginObject().member("title", title).key("words").beginArray(PageLiteralWriter::AfterEach);
        for (const auto &word : qAsConst(words)) {
            if (wordsAsTexts)
                w.string(word.first);
            else
                w.beginObject().member("font", word.first).member("py", word.second).endObject();
        }
        w.endArray().key("modal").beginObject().member("title", popUp).endObject().endObject();
        writePageData(dataFile, w);
    }
};

} // namespace

class TstPageKit : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QStringList m_notices;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        DialogRunner::setRunner([this](QDialog *box) {
            if (auto *label = box->findChild<QLabel *>("label_message"))
                m_notices << label->text();
            return 0;
        });
    }
    void init() { m_notices.clear(); }

    void readsDataWithoutRunningIt()
    {
        const QString path = m_dir.path() + "/read/js/json.js";
        writeFile(path, "lineData = {title:'连一连',items:[1,2,],}");
        const PageDataFile::Content c = PageDataFile::read(path);
        QVERIFY(c.opened);
        QVERIFY(c.parsed);
        QCOMPARE(ScriptDataReader::str(c.value, "title"), QStringLiteral("连一连"));

        writeFile(path, "lineData = (function(){ return {} })()");
        const PageDataFile::Content script = PageDataFile::read(path);
        QVERIFY(script.opened);
        QVERIFY(!script.parsed);

        QVERIFY(!PageDataFile::read(m_dir.path() + "/none.js").opened);
    }

    void backupsNeverReplaceOneAnother()
    {
        const QString path = m_dir.path() + "/backup/js/json.js";
        const QDateTime now(QDate(2026, 12, 12), QTime(10, 11, 12, 345));
        QCOMPARE(PageDataFile::backUp(path, now), QString());   // no data file yet
        QVERIFY(!QFileInfo(PageDataFile::backupFolder(path)).exists());   // and no folder made for it

        writeFile(path, "first");
        const QString a = PageDataFile::backUp(path, now);
        writeFile(path, "second");
        const QString b = PageDataFile::backUp(path, now);
        QCOMPARE(QFileInfo(a).fileName(), QStringLiteral("20261212101112345.js"));
        QCOMPARE(QFileInfo(b).fileName(), QStringLiteral("20261212101112345-1.js"));
        QCOMPARE(QFileInfo(a).absolutePath(), m_dir.path() + "/backup/js/backUp");
        QCOMPARE(readFile(a), QByteArray("first"));
        QCOMPARE(readFile(b), QByteArray("second"));
    }

    // The newest 20 backups of a page are kept, in the order they were made (also within one
    // millisecond); other files of the folder are left alone.
    void backupsKeepTheNewestTwenty()
    {
        const QString path = m_dir.path() + "/twenty/js/json.js";
        writeFile(PageDataFile::backupFolder(path) + "/notes.txt", "mine");
        QStringList made;
        for (int i = 0; i < 25; ++i) {
            writeFile(path, QByteArray::number(i));
            // Five backups share each millisecond: "-<n>" names must sort after the plain one.
            const QDateTime at(QDate(2026, 1, 2), QTime(3, 4, 5, i / 5));
            made << PageDataFile::backUp(path, at);
        }
        const QStringList kept = PageDataFile::backups(path);
        QCOMPARE(kept.size(), PageDataFile::kKeptBackups);
        QCOMPARE(kept, made.mid(5));
        QCOMPARE(readFile(kept.first()), QByteArray("5"));
        QCOMPARE(readFile(kept.last()), QByteArray("24"));
        QVERIFY(QFile::exists(PageDataFile::backupFolder(path) + "/notes.txt"));
    }

    void editorWritesOnlyThePageItHolds()
    {
        const QString one = m_dir.path() + "/pages/one/js/json.js";
        const QString two = m_dir.path() + "/pages/two/js/json.js";
        writeFile(one, "lineData = {title:\"一\"}");
        writeFile(two, "lineData = {title:\"二\"}");

        TitleEditor editor;
        editor.load("lianyilian", one);
        QCOMPARE(editor.title, QStringLiteral("一"));
        editor.title = "一改";
        // Another page's path: the editor holds nothing of it.
        QVERIFY(editor.save("lianyilian", two));
        QCOMPARE(readFile(two), QByteArray("lineData = {title:\"二\"}"));
        QVERIFY(editor.save("lianyilian", one));
        QCOMPARE(readFile(one), QString("lineData = {title:\"一改\"}").toUtf8());

        // A title that would end the string is written so that it reads back as typed.
        editor.title = "他说\"好\"\\\n</script>";
        QVERIFY(editor.save("lianyilian", one));
        const QString typed = editor.title;
        editor.load("lianyilian", one);
        QCOMPARE(editor.title, typed);
    }

    void readOnlyDataFileKeepsItsContent()
    {
        const QString path = m_dir.path() + "/readonly/js/json.js";
        writeFile(path, "lineData = {title:\"旧\"}");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        TitleEditor editor;
        editor.load("lianyilian", path);
        editor.title = "新";
        QVERIFY(!editor.save("lianyilian", path));
        QCOMPARE(readFile(path), QString("lineData = {title:\"旧\"}").toUtf8());
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

    // A file the page itself cannot show (its title is refused here) opens empty with the
    // reason, is kept when the page is left unchanged, and is written once the teacher edits;
    // also when it holds nothing but empty strings.
    void fileThePageRefusesIsKeptUntilChanged_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::newRow("with values") << QByteArray("lineData = {title:\"坏\",refuse:1}");
        QTest::newRow("empty strings only") << QByteArray("lineData = {contents:[],refuse:[\"\",\"\"]}");
    }
    void fileThePageRefusesIsKeptUntilChanged()
    {
        QFETCH(QByteArray, original);
        const QString path = m_dir.path() + "/refused/" + QTest::currentDataTag() + "/js/json.js";
        writeFile(path, original);
        RefusingEditor editor;
        editor.load("lianyilian", path);
        QVERIFY(editor.pageDataDamaged());
        QCOMPARE(editor.title, QString());
        QCOMPARE(m_notices.size(), 1);
        QVERIFY(m_notices.first().contains("refused here"));
        QVERIFY(editor.save("lianyilian", path));
        QCOMPARE(readFile(path), original);
        QVERIFY(PageDataFile::backups(path).isEmpty());
        editor.title = "新";
        QVERIFY(editor.save("lianyilian", path));
        QCOMPARE(readFile(path), QString("lineData = {title:\"新\"}").toUtf8());
        QVERIFY(!editor.pageDataDamaged());
    }

    // Looking at a page never changes its file: whatever form it was written in, a page left
    // unchanged keeps it byte for byte (no backup either), and a file the page shows none of
    // opens with a notice saying so.
    void visitKeepsTheFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("notice");   // "" for none, else a part of it
        QTest::addColumn<QByteArray>("kept");  // what an edit keeps of a file the page shows
        QTest::newRow("another form of the same page") << QByteArray("lineData={ title : '一' , more:[1,2,] };\n") << "" << QByteArray(",more:[1,2]");
        QTest::newRow("a template without values") << QByteArray("lineData = {title:\"\"}") << "" << QByteArray();
        QTest::newRow("entities and markup") << QByteArray("lineData = {title:\"a&nbsp;<b>b</b>&quot;\"}") << "" << QByteArray();
        QTest::newRow("a lone surrogate") << QByteArray("lineData = {title:\"a\\ud800b\"}") << "" << QByteArray();
        QTest::newRow("wrapped in an array") << QByteArray("lineData = [{title:\"一\"}]") << "数组" << QByteArray();
        QTest::newRow("another page kind's variable") << QByteArray("spokeData = {content:[\"一\"]}") << "另一种页面的内容" << QByteArray();
        QTest::newRow("another variable, shown") << QByteArray("spokeData = {title:\"一\"}") << "" << QByteArray();
        QTest::newRow("members the page does not have") << QByteArray("lineData = {heading:\"一\",p:[\"二\"]}") << "显示不出来" << QByteArray();
    }
    void visitKeepsTheFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, notice);
        QFETCH(QByteArray, kept);
        const QString path = m_dir.path() + "/visit/" + QTest::currentDataTag() + "/js/json.js";
        writeFile(path, file);
        TitleEditor editor;
        editor.load("lianyilian", path);
        QCOMPARE(editor.pageDataUnshown(), !notice.isEmpty());
        if (notice.isEmpty()) {
            QVERIFY2(m_notices.isEmpty(), qPrintable(m_notices.join('|')));
        } else {
            QCOMPARE(m_notices.size(), 1);
            QVERIFY2(m_notices.first().contains(notice), qPrintable(m_notices.first()));
        }
        QVERIFY(editor.save("lianyilian", path));
        QVERIFY(editor.save("lianyilian", path));
        QCOMPARE(readFile(path), file);
        QVERIFY(!QFileInfo::exists(PageDataFile::backupFolder(path)));

        // Once the teacher edits, the page is written in its own form (with what it does not
        // show of a file it shows).
        editor.title = "新";
        QVERIFY(editor.save("lianyilian", path));
        QCOMPARE(readFile(path), "lineData = {title:\"新\"" + kept + "}");
        QVERIFY(!editor.pageDataUnshown());
        QCOMPARE(PageDataFile::backups(path).size(), 1);
        QCOMPARE(readFile(PageDataFile::backups(path).first()), file);
    }

    // A notice names the page as the teacher knows it, from what the course's own files say
    // (lesson, column, page), never by the course's inner path nor the machine's.
    void noticeNamesTheFileWithinTheCourse_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("not data") << QByteArray("lineData = {title:");
        QTest::newRow("nothing the page shows") << QByteArray("lineData = [{title:\"一\"}]");
    }
    void noticeNamesTheFileWithinTheCourse()
    {
        QFETCH(QByteArray, file);
        const QString course = m_dir.path() + "/notice/" + QTest::currentDataTag() + "/一年级语文";
        const QString inCourse = "vemoyw/html/1001/2001/line3001/line/js/json.js";
        writeFile(course + "/vemoyw/js/json.js", "mlData = {option:\"一年级语文\",xx_data:[{title:'第一单元',content:['古诗二首/1001']}]}");
        writeFile(course + "/vemoyw/frame/js/json.js", "frameHref={bg:\"bg.png\",href:[{time:\"1001\",item:[\"课前预习/2001\"]}]}");
        writeFile(course + "/vemoyw/minFrame/js/json.js",
                  "frameHref={bg:\"bg.png\",href:[{time:\"2001\",item:[{url:\"../html/1001/2001/line3001/line/index.html\",txt:\"连线\"}]}]}");
        writeFile(course + "/" + inCourse, file);
        TitleEditor editor;
        editor.load("lianyilian", course + "/" + inCourse);
        QCOMPARE(m_notices.size(), 1);
        QVERIFY2(m_notices.first().contains("\n课文“古诗二首”栏目“课前预习”的页面“连线”\n"), qPrintable(m_notices.first()));
        QVERIFY2(!m_notices.first().contains(m_dir.path()) && !m_notices.first().contains("vemoyw"), qPrintable(m_notices.first()));
    }

    // A template's data file that holds nothing stays as it is on a visit too, and takes the
    // page's form at the first edit (with what the page does not write); a file not there yet
    // is written in the page's form.
    void templateFilesStayOnAVisit_data()
    {
        QTest::addColumn<QByteArray>("file");     // empty: no file
        QTest::addColumn<QByteArray>("edited");   // after the title was typed
        QTest::newRow("empty object") << QByteArray("lineData = {}") << QByteArray("lineData = {title:\"新\"}");
        QTest::newRow("empty members") << QByteArray("lineData = {title:'',items:[[],{}],more:null}")
                                       << QByteArray("lineData = {title:\"新\",items:[[],{}],more:null}");
        QTest::newRow("no file") << QByteArray() << QByteArray("lineData = {title:\"新\"}");
    }
    void templateFilesStayOnAVisit()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, edited);
        const QString path = m_dir.path() + "/template/" + QTest::currentDataTag() + "/js/json.js";
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!file.isEmpty())
            writeFile(path, file);
        TitleEditor editor;
        editor.load("lianyilian", path);
        QVERIFY(!editor.pageDataUnshown());
        QVERIFY(editor.save("lianyilian", path));
        QCOMPARE(readFile(path), file.isEmpty() ? QByteArray("lineData = {title:\"\"}") : file);
        QVERIFY(!QFileInfo::exists(PageDataFile::backupFolder(path)));
        editor.title = "新";
        QVERIFY(editor.save("lianyilian", path));
        QCOMPARE(readFile(path), edited);
    }

    // Half a character written by hand as an escape survives the teacher's edit of the page.
    void loneSurrogateKeepsItsEscape()
    {
        const QString path = m_dir.path() + "/surrogate/js/json.js";
        writeFile(path, "lineData = {title:\"a\\ud800b\"}");
        TitleEditor editor;
        editor.load("lianyilian", path);
        QCOMPARE(editor.title, QString(QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b")));
        editor.title += "c";
        QVERIFY(editor.save("lianyilian", path));
        QCOMPARE(readFile(path), QByteArray("lineData = {title:\"a\\ud800bc\"}"));
    }

    // The page written last is what "unchanged" means from then on: an edit taken back after
    // a save is written too.
    void editTakenBackAfterASaveIsWritten()
    {
        const QString path = m_dir.path() + "/back/js/json.js";
        const QByteArray original = "lineData = { title : \"一\" }";
        writeFile(path, original);
        TitleEditor editor;
        editor.load("lianyilian", path);
        editor.title = "二";
        QVERIFY(editor.save("lianyilian", path));
        QCOMPARE(readFile(path), QString("lineData = {title:\"二\"}").toUtf8());
        editor.title = "一";
        QVERIFY(editor.save("lianyilian", path));
        QCOMPARE(readFile(path), QString("lineData = {title:\"一\"}").toUtf8());
    }

    // On a full disk a page save fails; it prunes no backup and leaves none of its own.
    void failedPageSavesOnAFullDiskKeepEveryBackup()
    {
        TestMount disk;
        if (!disk.mount(TestMount::Tmpfs, {}, 1024))
            QSKIP(qPrintable(disk.why()));
        const QString path = disk.filePath("page/js/json.js");
        QVERIFY(QDir().mkpath(disk.filePath("page")));
        for (int version = 0; version < 5; ++version)
            QVERIFY(PageDataFile::writeBytes(path, "lineData = {title:\"" + QByteArray::number(version) + "\"}"));
        QMap<QString, QByteArray> older;
        for (const QString &copy : PageDataFile::backups(path))
            older.insert(copy, readFile(copy));
        QCOMPARE(older.size(), 4);
        QVERIFY(disk.fill(16 * 1024));
        const QByteArray large = "lineData = {title:\"" + QByteArray(64 * 1024, 'a') + "\"}";
        for (int attempt = 0; attempt < 20; ++attempt) {
            QString error;
            PageDataFile::Failure failure = PageDataFile::Failure::None;
            QVERIFY(!PageDataFile::writeBytes(path, large, &error, &failure));
            QVERIFY2(failure == PageDataFile::Failure::Write, qPrintable(error));
            QMap<QString, QByteArray> now;
            for (const QString &copy : PageDataFile::backups(path))
                now.insert(copy, readFile(copy));
            QCOMPARE(now, older);
        }
        QCOMPARE(readFile(path), QByteArray("lineData = {title:\"4\"}"));
        QVERIFY(disk.empty());
        QVERIFY(PageDataFile::writeBytes(path, large));
        QCOMPARE(PageDataFile::backups(path).size(), 5);
    }

    void aLinkInACourseReachesNoOtherCourse_data()
    {
        QTest::addColumn<QString>("linked");   // below the course folder, a link to the other course's
        QTest::newRow("the page folder") << "vemoyw/html/1/2/line";
        QTest::newRow("the page's js folder") << "vemoyw/html/1/2/line/js";
        QTest::newRow("the course's html folder") << "vemoyw/html";
    }
    // A page of the open course reached through a link in it: the other course's page is not
    // read, written or backed up, and its backups are not pruned; each is refused with a word.
    void aLinkInACourseReachesNoOtherCourse()
    {
        QFETCH(QString, linked);
        QTemporaryDir dir;
        const QString course = dir.filePath("course");
        const QString other = dir.filePath("other");
        const QString page = "vemoyw/html/1/2/line/js/json.js";
        writeFile(other + "/" + page, "lineData = {title:\"other\"}");
        for (int i = 0; i < PageDataFile::kKeptBackups + 3; ++i)
            writeFile(other + "/vemoyw/html/1/2/line/js/backUp/" + QStringLiteral("202001010000%1").arg(i, 2, 10, QLatin1Char('0')) + "000.js", "b");
        QVERIFY(QDir().mkpath(QFileInfo(course + "/" + linked).path()));
        QVERIFY(QFile::link(other + "/" + linked, course + "/" + linked));
        const QMap<QString, QString> before = treeSnapshot(other);
        const QString was = strCurProjectPath;
        strCurProjectPath = course;
        const auto back = qScopeGuard([&] { strCurProjectPath = was; });

        const QString dataFile = course + "/" + page;
        const PageDataFile::Content read = PageDataFile::read(dataFile);
        QVERIFY(!read.opened);
        QVERIFY2(read.error.contains("link"), qPrintable(read.error));
        QString error;
        QVERIFY(!PageDataFile::writeBytes(dataFile, "lineData = {title:\"edit\"}", &error));
        QVERIFY2(error.contains("link"), qPrintable(error));
        QCOMPARE(PageDataFile::backUp(dataFile, QDateTime::currentDateTime(), &error), QString());
        QVERIFY2(error.contains("link"), qPrintable(error));
        QCOMPARE(PageDataFile::backups(dataFile), QStringList());
        QCOMPARE(treeSnapshot(other), before);
    }

    // A backup that failed (a full disk, no folder for it) fails the save: the file is not
    // replaced without its backup, and no half backup stays.
    void failedBackupKeepsTheFile_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("disk full") << "disk full";
    }
    void failedBackupKeepsTheFile()
    {
        QFETCH(QString, failure);
        const QString path = m_dir.path() + "/failedbackup/" + QTest::currentDataTag() + "/js/json.js";
        const QByteArray original = "lineData = {title:\"" + QByteArray(8000, 'a') + "\"}";
        writeFile(path, original);
        TitleEditor editor;
        editor.load("lianyilian", path);
        editor.title = "新";
        bool saved = true;
        {
            // The old file does not fit under the limit, the new one does.
            std::unique_ptr<FileSizeLimit> limit;
            if (failure == "disk full") {
                limit = std::make_unique<FileSizeLimit>(4096);
                QVERIFY(limit->ok());
            }
            saved = editor.save("lianyilian", path);
        }
        QVERIFY(!saved);
        QVERIFY2(editor.lastSaveError().contains("backup"), qPrintable(editor.lastSaveError()));
        QCOMPARE(readFile(path), original);
        QCOMPARE(PageDataFile::backups(path), QStringList());
        QCOMPARE(QDir(PageDataFile::backupFolder(path)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

        // Once the backup can be made, the save goes through.
        QVERIFY(editor.save("lianyilian", path));
        QCOMPARE(readFile(path), QString("lineData = {title:\"新\"}").toUtf8());
        QCOMPARE(PageDataFile::backups(path).size(), 1);
        QCOMPARE(readFile(PageDataFile::backups(path).first()), original);
    }

    // Members of the page's object the editor does not know are written back as they were at
    // every edit, in the comma style of the page's form; a visit after the edit writes nothing.
    void unknownMembersStay_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("edited");
        QTest::newRow("a note") << QByteArray("lineData = {title:\"旧\",note:\"老师的备注：先读\"}")
                                << QByteArray("lineData = {title:\"新\",note:\"老师的备注：先读\"}");
        QTest::newRow("before the known member")
            << QByteArray("lineData = { times : 2, title:'旧' };\n") << QByteArray("lineData = {title:\"新\",times:2}");
        QTest::newRow("values of every kind")
            << QByteArray("lineData = {n:-1.5,t:true,z:null,'a b':[1,'x',{c:[]}],o:{p:\"q\\\"\"},title:\"旧\"}")
            << QByteArray("lineData = {title:\"新\",n:-1.5,t:true,z:null,\"a b\":[1,\"x\",{c:[]}],o:{p:\"q\\\"\"}}");
    }
    void unknownMembersStay()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, edited);
        const QString path = m_dir.path() + "/unknown/" + QTest::currentDataTag() + "/js/json.js";
        writeFile(path, file);
        TitleEditor editor;
        editor.load("lianyilian", path);
        QVERIFY2(m_notices.isEmpty(), qPrintable(m_notices.join('|')));
        QVERIFY(editor.save("lianyilian", path));
        QCOMPARE(readFile(path), file);
        editor.title = "新";
        QVERIFY(editor.save("lianyilian", path));
        QCOMPARE(readFile(path), edited);
        editor.load("lianyilian", path);
        QCOMPARE(editor.title, QStringLiteral("新"));
        QVERIFY(editor.save("lianyilian", path));
        QCOMPARE(readFile(path), edited);
        QCOMPARE(PageDataFile::backups(path).size(), 1);
    }

    // Members the editor does not know inside objects it writes (a word, the pop-up) stay as they
    // were at every edit and follow their word when the teacher removes, inserts, edits or
    // moves words.
    void nestedUnknownMembersStay_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QByteArray>("edited");
        const QByteArray spring = "{font:\"春\",py:\"chūn\",note:\"甲\"}";
        const QByteArray wind = "{font:\"风\",py:\"fēng\",note:\"乙\"}";
        const QByteArray popUp = "modal:{title:\"补充\",note:\"丙\"}";
        QTest::newRow("the title") << "title" << "lineData = {title:\"新\",words:[" + spring + "," + wind + ",]," + popUp + "}";
        QTest::newRow("the first word removed")
            << "remove first" << "lineData = {title:\"旧\",words:[" + wind + ",]," + popUp + "}";
        QTest::newRow("a word inserted before")
            << "insert first" << "lineData = {title:\"旧\",words:[{font:\"花\",py:\"huā\"}," + spring + "," + wind + ",]," + popUp + "}";
        QTest::newRow("the second word edited")
            << "edit second"
            << "lineData = {title:\"旧\",words:[" + spring + ",{font:\"雨\",py:\"fēng\",note:\"乙\"},]," + popUp + "}";
        QTest::newRow("the words swapped") << "swap" << "lineData = {title:\"旧\",words:[" + wind + "," + spring + ",]," + popUp + "}";
        QTest::newRow("the pop-up's title") << "pop-up"
                                            << "lineData = {title:\"旧\",words:[" + spring + "," + wind + ",],modal:{title:\"想一想\",note:\"丙\"}}";
    }
    void nestedUnknownMembersStay()
    {
        QFETCH(QString, edit);
        QFETCH(QByteArray, edited);
        const QString path = m_dir.path() + "/nested/" + QTest::currentDataTag() + "/js/json.js";
        const QByteArray file = "lineData = {title:'旧', words:[{font:'春',py:'chūn',note:'甲'},{note:'乙',font:'风',py:'fēng'}],\n"
                                "  modal:{note:'丙',title:'补充'}};\n";
        writeFile(path, file);
        WordsEditor editor;
        editor.load("lianyilian", path);
        QVERIFY2(m_notices.isEmpty(), qPrintable(m_notices.join('|')));
        QVERIFY(editor.save("lianyilian", path));
        QCOMPARE(readFile(path), file);
        if (edit == "title")
            editor.title = "新";
        else if (edit == "remove first")
            editor.words.removeFirst();
        else if (edit == "insert first")
            editor.words.prepend(qMakePair(QString("花"), QString("huā")));
        else if (edit == "edit second")
            editor.words[1].first = "雨";
        else if (edit == "swap")
            editor.words.swapItemsAt(0, 1);
        else
            editor.popUp = "想一想";
        QVERIFY(editor.save("lianyilian", path));
        QCOMPARE(readFile(path), edited);
        // A second edit of the same page keeps them as well; a visit afterwards writes nothing.
        editor.title = "再改";
        QVERIFY(editor.save("lianyilian", path));
        const QByteArray again = readFile(path);
        QCOMPARE(again, QByteArray(edited).replace(edit == "title" ? "新" : "旧", "再改"));
        editor.load("lianyilian", path);
        QVERIFY(editor.save("lianyilian", path));
        QCOMPARE(readFile(path), again);
    }

    // The members a word keeps follow that word through a list edit, or, where the page cannot
    // tell which word they belong to, go into none and the save's notice names them.
    void unknownMembersFollowTheirItem_data()
    {
        QTest::addColumn<QStringList>("start");    // words as "font/py/note" ("" note: none)
        QTest::addColumn<QStringList>("edits");    // "remove i", "add font/py", "insert i font/py",
                                                   // "edit i font/py", "move i j"
        QTest::addColumn<QStringList>("edited");   // the words in the file after the save
        QTest::addColumn<QStringList>("told");     // the members the save's notice names
        const QStringList three{"春/chūn/甲", "风/fēng/乙", "雨/yǔ/丙"};
        QTest::newRow("removed") << three << QStringList{"remove 1"} << QStringList{"春/chūn/甲", "雨/yǔ/丙"}
                                 << QStringList{};
        QTest::newRow("inserted") << three << QStringList{"insert 1 花/huā"}
                                  << QStringList{"春/chūn/甲", "花/huā/", "风/fēng/乙", "雨/yǔ/丙"} << QStringList{};
        QTest::newRow("moved to the end") << three << QStringList{"move 0 2"}
                                          << QStringList{"风/fēng/乙", "雨/yǔ/丙", "春/chūn/甲"} << QStringList{};
        QTest::newRow("edited in place") << three << QStringList{"edit 1 枫/fēng"}
                                         << QStringList{"春/chūn/甲", "枫/fēng/乙", "雨/yǔ/丙"} << QStringList{};
        // The new word is no edit of the one removed: its note goes into no word.
        QTest::newRow("one removed, another added") << three << QStringList{"remove 0", "add 花/huā"}
                                                    << QStringList{"风/fēng/乙", "雨/yǔ/丙", "花/huā/"}
                                                    << QStringList{"words[0].note"};
        QTest::newRow("the first of two equal words removed")
            << QStringList{"春/chūn/", "春/chūn/乙", "雨/yǔ/丙"} << QStringList{"remove 0"}
            << QStringList{"春/chūn/", "雨/yǔ/丙"} << QStringList{"words[1].note"};
        QTest::newRow("one of two equal words with the same note removed")
            << QStringList{"春/chūn/甲", "春/chūn/甲", "雨/yǔ/丙"} << QStringList{"remove 0"}
            << QStringList{"春/chūn/甲", "雨/yǔ/丙"} << QStringList{};
        // Equal words keep their order among the others: a copy beyond another word is the new one.
        QTest::newRow("a copy of a word added at the end")
            << QStringList{"春/chūn/甲", "雨/yǔ/丙"} << QStringList{"add 春/chūn"}
            << QStringList{"春/chūn/甲", "雨/yǔ/丙", "春/chūn/"} << QStringList{};
        QTest::newRow("a copy of a word added beside it")
            << QStringList{"春/chūn/甲", "雨/yǔ/丙"} << QStringList{"insert 1 春/chūn"}
            << QStringList{"春/chūn/", "春/chūn/", "雨/yǔ/丙"} << QStringList{"words[0].note"};
        // The edited word still shares its reading with the word it was.
        QTest::newRow("one removed, another edited") << three << QStringList{"remove 0", "edit 0 枫/fēng"}
                                                     << QStringList{"枫/fēng/乙", "雨/yǔ/丙"} << QStringList{};
        QTest::newRow("one removed, another edited into a word of its own")
            << three << QStringList{"remove 0", "edit 0 花/huā"} << QStringList{"花/huā/", "雨/yǔ/丙"}
            << QStringList{"words[0].note", "words[1].note"};
    }
    void unknownMembersFollowTheirItem()
    {
        QFETCH(QStringList, start);
        QFETCH(QStringList, edits);
        QFETCH(QStringList, edited);
        QFETCH(QStringList, told);
        const auto text = [](const QStringList &words) {
            QByteArray list;
            for (const QString &word : words) {
                const QStringList part = word.split('/');
                list += "{font:\"" + part[0].toUtf8() + "\",py:\"" + part[1].toUtf8() + "\"";
                if (!part[2].isEmpty())
                    list += ",note:\"" + part[2].toUtf8() + "\"";
                list += "},";
            }
            return "lineData = {title:\"旧\",words:[" + list + "],modal:{title:\"补充\"}}";
        };
        const QString path = m_dir.path() + "/follow/" + QTest::currentDataTag() + "/js/json.js";
        writeFile(path, text(start));
        WordsEditor editor;
        editor.load("lianyilian", path);
        QVERIFY2(m_notices.isEmpty(), qPrintable(m_notices.join('|')));
        for (const QString &edit : edits) {
            const QStringList part = edit.split(' ');
            const auto word = [](const QString &fontPy) {
                return qMakePair(fontPy.section('/', 0, 0), fontPy.section('/', 1, 1));
            };
            if (part[0] == "remove")
                editor.words.removeAt(part[1].toInt());
            else if (part[0] == "add")
                editor.words.append(word(part[1]));
            else if (part[0] == "insert")
                editor.words.insert(part[1].toInt(), word(part[2]));
            else if (part[0] == "edit")
                editor.words[part[1].toInt()] = word(part[2]);
            else
                editor.words.move(part[1].toInt(), part[2].toInt());
        }
        QVERIFY(editor.save("lianyilian", path));
        QCOMPARE(readFile(path), text(edited));
        if (told.isEmpty()) {
            QVERIFY2(m_notices.isEmpty(), qPrintable(m_notices.join('|')));
        } else {
            QCOMPARE(m_notices.size(), 1);
            QVERIFY2(m_notices.first().contains(told.join(QStringLiteral("、")) + "\n"), qPrintable(m_notices.first()));
        }
        // Another edit of the page says nothing again; the members set aside stay out.
        m_notices.clear();
        editor.title = "再改";
        QVERIFY(editor.save("lianyilian", path));
        QCOMPARE(readFile(path), text(edited).replace("旧", "再改"));
        QVERIFY2(m_notices.isEmpty(), qPrintable(m_notices.join('|')));
    }

    // A page whose form has no place for members it does not know says which when it opens;
    // members that hold nothing, and parts the form shows otherwise, are not named.
    void unknownMembersThePageCannotHoldAreTold_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<QStringList>("notTold");
        QTest::newRow("no literal") << "two statements" << QByteArray("lineData = {title:\"\",note:3,empty:\"\"}")
                                    << QStringList{"note"} << QStringList{"empty", "title"};
        QTest::newRow("words as texts")
            << "words as texts" << QByteArray("lineData = {title:\"\",words:[{font:\"春\",note:\"先读\",empty:\"\"}],modal:{title:\"\"}}")
            << QStringList{"words[0].note"} << QStringList{"font", "empty", "modal"};
    }
    void unknownMembersThePageCannotHoldAreTold()
    {
        QFETCH(QString, form);
        QFETCH(QByteArray, file);
        QFETCH(QStringList, told);
        QFETCH(QStringList, notTold);
        const QString path = m_dir.path() + "/cannothold/" + QTest::currentDataTag() + "/js/json.js";
        writeFile(path, file);
        std::unique_ptr<TitleEditor> editor;
        if (form == "two statements") {
            editor = std::make_unique<TwoStatementEditor>();
        } else {
            auto words = std::make_unique<WordsEditor>();
            words->wordsAsTexts = true;
            editor = std::move(words);
        }
        editor->load("lianyilian", path);
        QVERIFY(!editor->pageDataUnshown());
        QCOMPARE(m_notices.size(), 1);
        for (const QString &name : told)
            QVERIFY2(m_notices.first().contains(name), qPrintable(m_notices.first()));
        for (const QString &name : notTold)
            QVERIFY2(!m_notices.first().contains(name), qPrintable(m_notices.first()));
        // Only looked at: the file stays.
        QVERIFY(editor->save("lianyilian", path));
        QCOMPARE(readFile(path), file);
    }

    // A text longer than a line edit takes by default is held whole by the fields the editor
    // has; the contract names a field made later that would cut it.
    void fieldsHoldLongTexts()
    {
        const QString path = m_dir.path() + "/long/js/json.js";
        const QString title(40000, QChar(0x5B57));
        writeFile(path, QString("lineData = {title:\"%1\"}").arg(title).toUtf8());
        LineEditor editor;
        editor.load("lianyilian", path);
        QCOMPARE(editor.field->text().size(), title.size());
        QVERIFY(editor.save("lianyilian", path));
        QCOMPARE(QString::fromUtf8(readFile(path)), QString("lineData = {title:\"%1\"}").arg(title));
    }

    // Nothing is made in a course that cannot be written, whoever runs the editor; a page whose
    // backup folder is locked is not written without its backup.
    void readOnlyPageGetsNoBackup_data()
    {
        QTest::addColumn<QString>("readOnly");   // "file", "folder", "backups"
        QTest::newRow("read-only data file") << "file";
        QTest::newRow("read-only data folder") << "folder";
        QTest::newRow("read-only backup folder") << "backups";
    }
    void readOnlyPageGetsNoBackup()
    {
        QFETCH(QString, readOnly);
        const QString path = m_dir.path() + "/nobackup/" + readOnly + "/js/json.js";
        writeFile(path, "lineData = {title:\"旧\"}");
        const QString backups = PageDataFile::backupFolder(path);
        if (readOnly == "backups")
            QVERIFY(QDir().mkpath(backups));
        const QString locked = readOnly == "file" ? path : readOnly == "folder" ? QFileInfo(path).absolutePath() : backups;
        const QFile::Permissions was = QFile::permissions(locked);
        QFile::setPermissions(locked, was & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther));
        const QString made = PageDataFile::backUp(path);
        TitleEditor editor;
        editor.load("lianyilian", path);
        editor.title = "新";
        const bool saved = editor.save("lianyilian", path);
        const QStringList inBackups = QDir(backups).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const bool backupsThere = QFileInfo(backups).isDir();
        QFile::setPermissions(locked, was);
        QCOMPARE(made, QString());
        QVERIFY(!saved);
        QCOMPARE(readFile(path), QByteArray("lineData = {title:\"旧\"}"));
        QCOMPARE(backupsThere, readOnly == "backups");
        QCOMPARE(inBackups, QStringList());
        if (readOnly == "backups")
            QVERIFY2(editor.lastSaveError().contains("backup"), qPrintable(editor.lastSaveError()));
    }

    // Every write of a page's file makes its backup first, the editor's or another's, and a
    // backup that fails fails the write.
    void writesAreBackedUp()
    {
        const QString path = m_dir.path() + "/backedup/js/json.js";
        QVERIFY(QDir().mkpath(m_dir.path() + "/backedup"));
        QVERIFY(PageDataFile::writeBytes(path, "lineData = {title:\"一\"}"));
        QVERIFY(PageDataFile::backups(path).isEmpty());   // nothing to keep yet
        QVERIFY(PageDataFile::writeBytes(path, "lineData = {title:\"二\"}"));
        QCOMPARE(PageDataFile::backups(path).size(), 1);
        QCOMPARE(readFile(PageDataFile::backups(path).first()), QByteArray("lineData = {title:\"一\"}"));

        const QString backups = PageDataFile::backupFolder(path);
        const QFile::Permissions was = QFile::permissions(backups);
        QFile::setPermissions(backups, QFile::ReadOwner | QFile::ExeOwner);
        QString error;
        const bool written = PageDataFile::writeBytes(path, "lineData = {title:\"三\"}", &error);
        QFile::setPermissions(backups, was);
        QVERIFY(!written);
        QVERIFY2(error.contains("backup"), qPrintable(error));
        QCOMPARE(readFile(path), QString("lineData = {title:\"二\"}").toUtf8());
        QCOMPARE(PageDataFile::backups(path).size(), 1);
    }

    void unopenedFileIsToldAndReadsEmpty_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("told");
        QTest::newRow("missing") << false << "导入文件出错";
        // What stood in the way and what to do, in the teacher's words.
        // The page is named, and the link by its place: the page's own folder.
        QTest::newRow("reached through a link") << true
                                                << "导入文件出错：课程中的一个页面打不开。\n" + FailureAdvice::wordsAt(ELOOP, "这一页的文件夹");
    }
    void unopenedFileIsToldAndReadsEmpty()
    {
        QFETCH(bool, linked);
        QFETCH(QString, told);
        QTemporaryDir dir;
        const QString course = dir.filePath("course");
        const QString page = course + "/vemoyw/html/1/2/line/js/json.js";
        if (linked) {
            writeFile(dir.filePath("other/line/js/json.js"), "lineData = {title:\"other\"}");
            QVERIFY(QDir().mkpath(course + "/vemoyw/html/1/2"));
            QVERIFY(QFile::link(dir.filePath("other/line"), course + "/vemoyw/html/1/2/line"));
        }
        const QString was = strCurProjectPath;
        strCurProjectPath = course;
        const auto back = qScopeGuard([&] { strCurProjectPath = was; });
        TitleEditor editor;
        editor.load("lianyilian", page);
        QCOMPARE(editor.title, QString());
        QCOMPARE(m_notices, QStringList{told});
    }

    void placeholderKeepsTheFileAsItIs()
    {
        const QString path = m_dir.path() + "/placeholder/js/json.js";
        const QByteArray original = "spokeData = {title:\"课文\",\n content:[{a:1}] } // kept\r\n";
        writeFile(path, original);
        CPlaceholderPageEditor page;
        QCOMPARE(page.objectName(), QStringLiteral("CPlaceholderPageEditor"));
        page.load("wenzhang", path);
        QVERIFY(page.save("wenzhang", path));
        QCOMPARE(readFile(path), original);
        // Nothing was changed on the page: a file another tool changed meanwhile stays theirs.
        writeFile(path, "changed meanwhile");
        QVERIFY(page.save("wenzhang", path));
        QCOMPARE(readFile(path), QByteArray("changed meanwhile"));

        // A page without a data file writes none.
        const QString none = m_dir.path() + "/placeholder2/js/json.js";
        page.load("donghua", none);
        QVERIFY(page.save("donghua", none));
        QVERIFY(!QFile::exists(none));
    }

    // A page of a kind without an editor tells the teacher, in her words, that this kind of
    // page cannot be edited here and is shown as made: never its key, the editor's class, a
    // data variable or where its file lies.
    void placeholderSpeaksTheTeachersWords_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("file");   // empty: no file
        QTest::addColumn<QString>("shown");
        const QString keep = QStringLiteral("保存课程时，这一页原样保留，不会改动。");
        QTest::newRow("课文拼析 from its template") << "keWenPinXi2" << QByteArray("spokeData = {}")
                                               << "这一页不能在这里编辑\n“课文拼析”这类页面在编辑器里不能修改，上课时按它做好时的样子显示。\n" + keep;
        QTest::newRow("朗读") << "langdu" << QByteArray("x = 1") << "这一页不能在这里编辑\n“朗读”这类页面在编辑器里不能修改，上课时按它做好时的样子显示。\n" + keep;
        QTest::newRow("动画 without a file") << "donghua" << QByteArray()
                                          << "这一页不能在这里编辑\n“动画”这类页面在编辑器里不能修改，上课时按它做好时的样子显示。\n" + keep;
        QTest::newRow("测验, not data") << "ydCeyan" << QByteArray("{")
                                      << "这一页不能在这里编辑\n“测验”这类页面在编辑器里不能修改，上课时按它做好时的样子显示。\n" + keep;
        QTest::newRow("a key nobody knows") << "neuSeite" << QByteArray("a = 1")
                                            << "这一页不能在这里编辑\n这类页面在编辑器里不能修改，上课时按它做好时的样子显示。\n" + keep;
    }
    void placeholderSpeaksTheTeachersWords()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, file);
        QFETCH(QString, shown);
        const QString path = m_dir.path() + "/kinds/" + key + "/vemoyw/html/1/2/p3/p/js/json.js";
        if (!file.isEmpty())
            writeFile(path, file);
        CPlaceholderPageEditor page;
        page.load(key, path);
        QCOMPARE(page.shownText(), shown);
        QVERIFY(m_notices.isEmpty());
        QVERIFY(page.save(key, path));
        QCOMPARE(QFileInfo::exists(path), !file.isEmpty());
        if (!file.isEmpty())
            QCOMPARE(readFile(path), file);
    }
};

QTEST_MAIN(TstPageKit)
#include "tst_pagekit.moc"
