// The course's navigation files: the writers give the files the course player and the
// original editor know byte for byte, the readers take them back to the same bytes, names
// that would break the files are carried as written, and broken or hostile files read as an
// empty course.

#include <QtTest>
#include <QJSEngine>

#include "backupfolder.h"
#include "coursefixture.h"
#include "insidefolder.h"
#include "filesizelimit.h"
#include "treesnapshot.h"
#include "courseidsource.h"
#include "coursefilesread.h"
#include "coursetreefile.h"
#include "editorglobals.h"
#include "framefile.h"
#include "jsliteral.h"
#include "minframefile.h"
#include "navigationfiles.h"
#include "pageaddress.h"
#include "workfilewriter.h"

#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened gives a null string, and a null QString equals an empty one in
// QCOMPARE, so a missing file and an empty file look alike to the callers. They compare with text
// that is not empty, which makes a missing file fail the check.
QString readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Writes past NavigationFiles on purpose: it makes the parent folders, cuts an old file to nothing
// and leaves no backup, so a test can set up any starting state. The QFile closes at the return,
// so the bytes are on the path before the caller looks there.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Page ids 9000001, 9000002, ... never one that is taken.
MinFrameFile::PageIdSource countingIds()
{
    // The count sits behind a shared pointer so that copies of the lambda go on from one number
    // instead of each starting anew. A new call of countingIds() starts again at 9000000, which
    // lets a test name the ids it expects from a single read.
    auto next = std::make_shared<int>(9000000);
    return [next](const QSet<int> &taken) {
        // Steps before it tests, so the first id is 9000001. If the file already holds 9000001,
        // the loop runs once more and gives 9000002.
        do {
            ++*next;
        } while (taken.contains(*next));
        return *next;
    };
}

// The outline the tree builds from a tree file it has read.
CourseOutline outlineOf(const CourseTreeFile::Content &content)
{
    // The way back from the reader's types to the writer's: lesson ids turn from numbers into
    // text, and the entries the reader could not take apart travel along in kept. Without them a
    // save after a load would lose those entries.
    CourseOutline outline;
    for (const CourseTreeFile::Unit &unit : content.units) {
        CourseOutline::Unit u{unit.title, {}, unit.kept};
        for (const CourseTreeFile::Lesson &lesson : unit.lessons)
            u.lessons.append({lesson.title, QString::number(lesson.id)});
        outline.units.append(u);
    }
    return outline;
}

// What the loading builds: minFrame columns merged into the frame's lessons, completed with
// an empty record for each lesson of the tree file the frame file did not list.
QList<struKeWenNeiRong> loadedLessons(FrameFile::Variant variant, const QString &frame, const QString &minFrame,
                                      const CourseTreeFile::Content &tree)
{
    const QList<struKeWenLanMu> columns = MinFrameFile::readText(minFrame, countingIds());
    // Every column gets status 0 here, since the written files are what the round trip compares.
    // The frame lessons have to exist before the merge, because the merge puts the minFrame pages
    // into columns that are already in this list.
    QList<struKeWenNeiRong> lessons = FrameFile::readText(variant, frame, [](int) { return 0; });
    FrameFile::mergeMinFrame(variant, lessons, columns);
    for (const CourseTreeFile::Unit &unit : tree.units) {
        for (const CourseTreeFile::Lesson &lesson : unit.lessons) {
            // The search runs over the list as it grows, so a lesson the tree names twice gets one
            // empty record. The new records go to the end, after the merge, and leave the order of
            // the frame file's lessons as it was read.
            const bool known = std::any_of(lessons.cbegin(), lessons.cend(),
                                           [&](const struKeWenNeiRong &k) { return k.iKeWenId == lesson.id; });
            if (!known) {
                struKeWenNeiRong k;
                k.iKeWenId = lesson.id;
                lessons.append(k);
            }
        }
    }
    return lessons;
}

} // namespace

// Qt Test runs each private slot as a test, takes the rows from the slot of the same name with
// _data, and calls init() before each test and each row. The tests share the editor's global
// variables and nothing on disk: those that need files work in a temporary folder of their own.
class TestNavigationFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void writersGiveTheKnownFiles();
    void frameFileForms();
    void readThenWriteGivesTheSameBytes_data();
    void readThenWriteGivesTheSameBytes();
    void namesThatWouldBreakTheFilesReadBackAsWritten();
    void loneSurrogatesSurviveASave();
    void lineFeedsNeverReachTheTreeFile();
    void treeFileReading();
    void pcFrameReading();
    void mobileFrameReading();
    void columnStatusIsAskedOncePerColumnInOrder();
    void minFrameReading();
    void minFrameRefusesFoldersOutsideTheColumn_data();
    void minFrameRefusesFoldersOutsideTheColumn();
    void minFramePageIdsAreNewAndMeetNoIdOfTheFile();
    void minFrameIdsReadAsNumbers_data();
    void minFrameIdsReadAsNumbers();
    void mergeGivesColumnsTheirPages();
    void brokenFilesReadAsEmpty_data();
    void brokenFilesReadAsEmpty();
    void pipeInPlaceOfAFileReadsAsEmpty();
    void backups();
    void aLinkInACourseReachesNoOtherCourse_data();
    void aLinkInACourseReachesNoOtherCourse();
    void aForgedCourseFileIsNoFile_data();
    void aForgedCourseFileIsNoFile();
    void backupsAtEveryOpenKeepTheNewestTwenty();
    void theVersionBeforesTemporariesGoAtAnOpening_data();
    void theVersionBeforesTemporariesGoAtAnOpening();
    void openingsKeepTheSavedVersions_data();
    void openingsKeepTheSavedVersions();
    void readOnlyCourseGetsNoBackup_data();
    void readOnlyCourseGetsNoBackup();
    void saveFunctionsWriteFromTheOpenCourse();
    void failedWriteKeepsTheOldFile();
    void writeBacksUpFirst();
};

void TestNavigationFiles::init()
{
    // The save tests fill these globals with a course, and the save functions read from them.
    // Without the reset, a name, picture or lesson list of one test would show up in the files the
    // next one writes.
    projectCourse = struProjectCourse();
    strBackgroundImg.clear();
    g_aboutUsPicName.clear();
    keWenNeiRongList.clear();
}

void TestNavigationFiles::writersGiveTheKnownFiles()
{
    using namespace CourseFixture;
    // Whole texts are compared, so a changed key order, quote or trailing comma fails here. The
    // same fixture texts are the expected values of the round trip and of the save functions, so a
    // change to the fixture moves those tests too.
    QCOMPARE(CourseTreeFile::write(outline(), courseName(), QString(), "aboutus.png"), treeText());
    QCOMPARE(FrameFile::write(FrameFile::Pc, outline(), lessons(), QString()), pcFrameText());
    QCOMPARE(FrameFile::write(FrameFile::Mobile, outline(), lessons(), QString()), mobileFrameText());
    QCOMPARE(MinFrameFile::write(lessons()), minFrameText());
}

void TestNavigationFiles::frameFileForms()
{
    using namespace CourseFixture;
    // A lesson without columns: "item:[" right before "]"; the text ends with "},", "]", "}".
    const QString pc = FrameFile::write(FrameFile::Pc, outline(), lessons(), QString());
    QVERIFY(pc.contains(QStringLiteral("{time:\"1002\",item:[]},")));
    QVERIFY(pc.endsWith(QStringLiteral("},]}")));
    // The background given is written; an empty one is "bg.png".
    QVERIFY(FrameFile::write(FrameFile::Pc, outline(), lessons(), "chun.png").startsWith("frameHref={bg:\"chun.png\","));
    // No lesson at all.
    QCOMPARE(FrameFile::write(FrameFile::Pc, CourseOutline(), lessons(), QString()),
             QStringLiteral("frameHref={bg:\"bg.png\",href:[]}"));
    // A mobile column without a picture name.
    QList<struKeWenNeiRong> noPicture = lessons();
    // The writer puts "images/" before the name and ".png" after it whether or not there is a
    // name, so an empty one gives "images/.png". The mobile reader takes that back to an empty
    // name, see pictureName in mobileFrameReading.
    noPicture[0].lanMuList[0].strLanMuImg.clear();
    QVERIFY(FrameFile::write(FrameFile::Mobile, outline(), noPicture, QString())
                .contains(QStringLiteral("{img:\"images/.png\",txt:\"课前预习/2001\"}")));
    // Every record of a lesson id gives its columns, one array; a record the tree does not show none.
    QList<struKeWenNeiRong> twice = lessons();
    // The second record repeats lesson 1001, which already has the columns 2001 and 2002. The
    // stray one has the lesson id 4444, which the outline does not hold.
    struKeWenNeiRong again;
    again.iKeWenId = 1001;
    again.lanMuList = {column(1001, 2009, "拓展", "tz")};
    struKeWenNeiRong stray;
    stray.iKeWenId = 4444;
    stray.lanMuList = {column(4444, 2010, "无", "w")};
    twice << again << stray;
    // The records of 1001 are joined in list order: 2001 and 2002 from the first, then 2009 from
    // the one added at the end. The frame file follows the outline, so 4444 has no place in it.
    const QString both = FrameFile::write(FrameFile::Pc, outline(), twice, QString());
    QVERIFY(both.contains(QStringLiteral("item:[\"课前预习/2001\",\"课堂练习/2002\",\"拓展/2009\"]")));
    QVERIFY(!both.contains(QStringLiteral("4444")));
    // The minFrame file lists every lesson record, shown in the tree or not.
    QVERIFY(MinFrameFile::write(twice).contains(QStringLiteral("{time:\"2010\",item:[]},")));
    // Empty tree: empty unit list.
    QCOMPARE(CourseTreeFile::write(CourseOutline(), "课", QString(), QString()),
             QStringLiteral("mlData = {option:\"课\",bg:\"bg.png\",aboutUs:\"\",xx_data:[],fd_data:[],}"));
}

void TestNavigationFiles::readThenWriteGivesTheSameBytes_data()
{
    // The variant goes through the table as an int, a type Qt Test can hold without registering
    // the enum, and is cast back in the test.
    QTest::addColumn<int>("variant");
    QTest::addColumn<QString>("frame");
    QTest::newRow("pc") << int(FrameFile::Pc) << CourseFixture::pcFrameText();
    QTest::newRow("mobile") << int(FrameFile::Mobile) << CourseFixture::mobileFrameText();
}

void TestNavigationFiles::readThenWriteGivesTheSameBytes()
{
    QFETCH(int, variant);
    QFETCH(QString, frame);
    const auto v = FrameFile::Variant(variant);
    const CourseTreeFile::Content tree = CourseTreeFile::readText(CourseFixture::treeText());
    const QList<struKeWenNeiRong> lessons = loadedLessons(v, frame, CourseFixture::minFrameText(), tree);

    // The background is passed as it was read, while the fixture was written with an empty one.
    // Both have to end in the same bytes, so the default name that a first save fills in is stable
    // over later saves.
    QCOMPARE(CourseTreeFile::write(outlineOf(tree), CourseFixture::courseName(), tree.bg, tree.aboutUs),
             CourseFixture::treeText());
    QCOMPARE(FrameFile::write(v, outlineOf(tree), lessons, tree.bg), frame);
    // Written from the merged lessons and not from the columns as they were read, so a column or
    // page lost in the merge would be missing from this text.
    QCOMPARE(MinFrameFile::write(lessons), CourseFixture::minFrameText());
}

void TestNavigationFiles::namesThatWouldBreakTheFilesReadBackAsWritten()
{
    using namespace CourseFixture;
    // A "/" needs no quoting: the readers take the id after the last one.
    const QStringList names = {QStringLiteral("a\"b"), QStringLiteral("x';alert(1);'"), QStringLiteral("上/下/"),
                               QStringLiteral("c\\\"});alert(2);"), QStringLiteral("一,二"),
                               QStringLiteral("第一行\n第二行\t\u2028"), QStringLiteral("${alert(3)}`")};
    // The names each attack a different part of the quoting: both kinds of quotes, a backslash
    // before a quote, slashes, a comma, a line feed and tab, and a template literal. U+2028 is
    // there because older JavaScript took it as a line end, which is not allowed inside a string
    // literal.
    QList<struKeWenNeiRong> model = lessons();
    struKeWenLanMu proto = model[0].lanMuList[0];
    model[0].lanMuList.clear();
    int id = 2101;
    // One column for each of the seven names, with the ids 2101 to 2107. The name is used as
    // column text, picture name and page text at once, so a single pass covers each place where
    // the two files write a name.
    for (const QString &name : names) {
        struKeWenLanMu c = proto;
        c.iLanMuId = id++;
        c.strLanMuText = name;
        c.strLanMuImg = name;
        // The pages are copies of the prototype's and still carry its column id, so they have to
        // be moved to the new column along with it.
        for (struKeWenNeiRongInfo &p : c.neiRongList) {
            p.strNeiRongText = name;
            p.iLanMuId = c.iLanMuId;
        }
        model[0].lanMuList.append(c);
    }

    for (const FrameFile::Variant v : {FrameFile::Pc, FrameFile::Mobile}) {
        const QString frame = FrameFile::write(v, outline(), model, QString());
        const QString minFrame = MinFrameFile::write(model);
        // The course player runs the files: nothing in a name may run with them.
        for (const QString &text : {frame, minFrame}) {
            // A new engine for each text keeps the variables of one file out of the next.
            // QJSEngine has no alert of its own, so one is defined that sets a flag; otherwise
            // injected code would end in a reference error instead of being seen to run.
            QJSEngine engine;
            engine.globalObject().setProperty("ran", false);
            engine.evaluate("function alert() { ran = true; }");
            const QJSValue result = engine.evaluate(text);
            // The two checks catch different breaks. A name that ends its string early mostly
            // leaves a syntax error behind, which shows here; one that closes the string neatly
            // and goes on with valid code gives no error and is caught by the flag.
            QVERIFY2(!result.isError(), qPrintable(result.toString() + " in " + text));
            QCOMPARE(engine.globalObject().property("ran").toBool(), false);
        }
        const QList<struKeWenNeiRong> read = FrameFile::readText(v, frame, [](int) { return 0; });
        QCOMPARE(read.size(), 2);
        QCOMPARE(read[0].lanMuList.size(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(read[0].lanMuList[i].strLanMuText, names[i]);
            // The name with slashes is the hard case: "上/下/" with id 2103 is written as
            // "上/下//2103". Cutting at the last slash gives back the name with its own final slash
            // and the id.
            QCOMPARE(read[0].lanMuList[i].iLanMuId, 2101 + i);
            QCOMPARE(read[0].lanMuList[i].iLanMuIndex, i + 1);
            // The expected picture goes through pictureName because a picture name with a slash
            // does not come back whole: the part up to the last slash is read as a folder. The pc
            // file has no picture, so there is nothing to compare there.
            if (v == FrameFile::Mobile)
                QCOMPARE(read[0].lanMuList[i].strLanMuImg, FrameFile::pictureName("images/" + names[i] + ".png"));
        }
        const QList<struKeWenLanMu> columns = MinFrameFile::readText(minFrame, countingIds());
        QCOMPARE(columns.size(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            // The two pages are those of the copied prototype. The size is checked before the
            // index below, since reading past the end of a list would stop the whole test program.
            QCOMPARE(columns[i].neiRongList.size(), 2);
            QCOMPARE(columns[i].neiRongList[0].strNeiRongText, names[i]);
        }
    }

    // Tree file: titles between single quotes, the course name between double ones.
    CourseOutline o;
    o.units = {{QStringLiteral("x';alert(1);'"), {{QStringLiteral("it's \"ok\""), QStringLiteral("1001")}}}};
    // The lone backslash for the about-us picture is the shortest name that can break the file:
    // written as it is, it would escape the closing quote and the string would run on into the
    // next key.
    const QString tree = CourseTreeFile::write(o, QStringLiteral("a\"});alert(1);//"), "b'g.png", "\\");
    QJSEngine engine;
    engine.globalObject().setProperty("ran", false);
    engine.evaluate("function alert() { ran = true; }");
    QVERIFY(!engine.evaluate(tree).isError());
    QCOMPARE(engine.globalObject().property("ran").toBool(), false);
    const CourseTreeFile::Content content = CourseTreeFile::readText(tree);
    QCOMPARE(content.option, QStringLiteral("a\"});alert(1);//"));
    QCOMPARE(content.bg, QStringLiteral("b'g.png"));
    QCOMPARE(content.aboutUs, QStringLiteral("\\"));
    QCOMPARE(content.units.size(), 1);
    QCOMPARE(content.units[0].title, QStringLiteral("x';alert(1);'"));
    QCOMPARE(content.units[0].lessons.size(), 1);
    QCOMPARE(content.units[0].lessons[0].title, QStringLiteral("it's \"ok\""));
    QCOMPARE(content.units[0].lessons[0].id, 1001);
}

// A name written by hand with an escape of half a character (a lone surrogate) has no UTF-8
// form: a save writes it as the escape again, not as "?".
void TestNavigationFiles::loneSurrogatesSurviveASave()
{
    using namespace CourseFixture;
    QTemporaryDir dir;
    // The character between the two halves matters. Side by side, 0xD800 and 0xDC01 would form the
    // valid pair for U+10001, which UTF-8 can hold, and the test would check nothing.
    const QString name = QString(QStringLiteral("第") + QChar(0xD800) + QStringLiteral("课") + QChar(0xDC01));
    QList<struKeWenNeiRong> model = lessons();
    model[0].lanMuList[0].strLanMuText = name;
    model[0].lanMuList[0].neiRongList[0].strNeiRongText = name;
    CourseOutline o = outline();
    o.units[0].title = name;
    o.units[0].lessons[0].title = name;

    const QString tree = dir.filePath("vemoyw/js/json.js");
    // The text has to go through a real file, because the loss would come with the conversion to
    // UTF-8. A QString carries half a character without harm, so comparing in memory would pass in
    // any case.
    QVERIFY(NavigationFiles::writeFile(tree, CourseTreeFile::write(o, name, QString(), QString())));
    QVERIFY(readAll(tree).contains(QStringLiteral("\\ud800")));
    const CourseTreeFile::Content content = CourseTreeFile::readFile(tree);
    // value(0) gives an empty unit or lesson when the list is empty, so a file that was not read
    // fails the comparison instead of ending the program with an index out of range.
    QCOMPARE(content.option, name);
    QCOMPARE(content.units.value(0).title, name);
    QCOMPARE(content.units.value(0).lessons.value(0).title, name);

    for (const FrameFile::Variant v : {FrameFile::Pc, FrameFile::Mobile}) {
        // Both variants use the same path, so the mobile text replaces the pc text. This works
        // because each one is read back before the loop writes the next.
        const QString frame = dir.filePath("vemoyw/frame/js/json.js");
        QVERIFY(NavigationFiles::writeFile(frame, FrameFile::write(v, o, model, QString())));
        const QList<struKeWenNeiRong> read = FrameFile::readFile(v, frame, [](int) { return 0; });
        QVERIFY(!read.isEmpty() && !read[0].lanMuList.isEmpty());
        QCOMPARE(read[0].lanMuList[0].strLanMuText, name);
    }
    const QString minFrame = dir.filePath("vemoyw/minFrame/js/json.js");
    QVERIFY(NavigationFiles::writeFile(minFrame, MinFrameFile::write(model)));
    const QList<struKeWenLanMu> columns = MinFrameFile::readFile(minFrame, countingIds());
    QVERIFY(!columns.isEmpty() && !columns[0].neiRongList.isEmpty());
    QCOMPARE(columns[0].neiRongList[0].strNeiRongText, name);
}

void TestNavigationFiles::lineFeedsNeverReachTheTreeFile()
{
    CourseOutline o;
    o.units = {{QStringLiteral("第一\n单元"), {{QStringLiteral("古\n诗"), QStringLiteral("1001")}}}};
    // Unlike the frame files, which escape a line feed and give it back, the tree file drops it:
    // "第一\n单元" is saved as "第一单元". A title with a line feed is therefore not the same after a save
    // and a load.
    const QString text = CourseTreeFile::write(o, QStringLiteral("语\n文"), QString(), QString());
    QVERIFY(!text.contains(QLatin1Char('\n')));
    // Looks for the two characters backslash and n, so a line feed that was escaped instead of
    // dropped fails as well as a raw one.
    QVERIFY(!text.contains(QStringLiteral("\\n")));
    QCOMPARE(text, QStringLiteral("mlData = {option:\"语文\",bg:\"bg.png\",aboutUs:\"\",xx_data:[{title:'第一单元',"
                                  "content:['古诗/1001']},],fd_data:[],}"));
}

void TestNavigationFiles::treeFileReading()
{
    // The expected warnings have to be named before the read that gives them. Qt Test also fails
    // the test if one of them does not come, so these lines check that each kept entry is
    // reported.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("lesson entry kept as it was.*'乙/x'"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("lesson entry kept as it was.*'丁'"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("lesson entry kept as it was.*'戊/'"));
    const CourseTreeFile::Content c = CourseTreeFile::readText(
        "mlData = {option:\"课\",bg:\"chun.png\",aboutUs:\"us.png\",xx_data:["
        "{title:'一',content:['甲/11','乙/x','丙/1/2','丁','/12','戊/']},"
        "{content:['无单元/13']},"
        "{title:'二',content:[]},"
        "{title:'三'},"
        "],fd_data:[],}");
    QCOMPARE(c.option, QStringLiteral("课"));
    QCOMPARE(c.bg, QStringLiteral("chun.png"));
    QCOMPARE(c.aboutUs, QStringLiteral("us.png"));
    // Four entries give three units. The one without a title is left out together with its lesson
    // 13, while "三", which has a title but no content, stays as a unit without lessons.
    QCOMPARE(c.units.size(), 3);
    QCOMPARE(c.units[0].title, QStringLiteral("一"));
    // The id is the number after the last "/"; an entry without one is kept where it stood.
    QCOMPARE(c.units[0].lessons.size(), 3);
    QCOMPARE(c.units[0].lessons[0].title, QStringLiteral("甲"));
    QCOMPARE(c.units[0].lessons[0].id, 11);
    QCOMPARE(c.units[0].lessons[1].title, QStringLiteral("丙/1"));
    QCOMPARE(c.units[0].lessons[1].id, 2);
    QCOMPARE(c.units[0].lessons[2].title, QString());
    QCOMPARE(c.units[0].lessons[2].id, 12);
    // The number is how many readable lessons stand before the entry, not its place in the array.
    // "丁" is the fourth entry but has 2, since "甲" and "丙/1" come before it and "乙/x" is not
    // counted. A writer needs the same count to put the entry back in its place.
    QCOMPARE(c.units[0].kept, (QList<struKeptEntry>{{1, "'乙/x'"}, {2, "'丁'"}, {3, "'戊/'"}}));
    QCOMPARE(c.units[1].title, QStringLiteral("二"));
    QCOMPARE(c.units[2].lessons.size(), 0);

    // No unit array: no unit; missing keys read as empty.
    const CourseTreeFile::Content none = CourseTreeFile::readText("mlData = {xx_data:{title:'x'}}");
    QCOMPARE(none.units.size(), 0);
    QCOMPARE(none.bg, QString());
    QCOMPARE(none.aboutUs, QString());
}

void TestNavigationFiles::pcFrameReading()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("column entry kept as it was.*\"c\""));
    const QList<struKeWenNeiRong> lessons = FrameFile::readText(
        FrameFile::Pc,
        "frameHref={bg:\"x.png\",href:[{time:\"11\",item:[\"a/1/2\",\"b/21\",\"c\",\"d/22\"]},"
        "{item:[\"e/23\"]},{time:\"\",item:[\"f/24\"]},{time:\"12\"},{time:\"13\",item:[]},]}",
        [](int) { return 0; });
    // Five entries give the lessons 11, 12 and 13. A missing time and an empty one both count as
    // no lesson id, whereas a lesson with an id stays even if its item list is missing or empty.
    QCOMPARE(lessons.size(), 3);
    QCOMPARE(lessons[0].iKeWenId, 11);
    QVERIFY(lessons[0].bInFrame);
    // The id follows the last slash; an entry without an id is kept, and every entry keeps
    // the position of its place.
    QCOMPARE(lessons[0].lanMuList.size(), 3);
    QCOMPARE(lessons[0].lanMuList[0].strLanMuText, QStringLiteral("a/1"));
    QCOMPARE(lessons[0].lanMuList[0].iLanMuId, 2);
    QCOMPARE(lessons[0].lanMuList[1].strLanMuText, QStringLiteral("b"));
    QCOMPARE(lessons[0].lanMuList[1].iLanMuId, 21);
    // The index starts at 1 and counts places in the file, the unreadable ones too: "b" is 2, the
    // kept "c" takes 3, and "d" gets 4.
    QCOMPARE(lessons[0].lanMuList[1].iLanMuIndex, 2);
    QCOMPARE(lessons[0].lanMuList[2].iLanMuIndex, 4);
    QCOMPARE(lessons[0].lanMuList[2].strLanMuImg, QString());
    QVERIFY(!lessons[0].lanMuList[2].bFromMuBan);
    // Counted like the tree's kept entries, by the readable columns before it: "a/1" and "b" make
    // 2. The text is kept with its quotes, just as it stood in the file.
    QCOMPARE(lessons[0].keptItems, (QList<struKeptEntry>{{2, "\"c\""}}));
    // Entries without a lesson id add nothing, however many columns they hold.
    QCOMPARE(lessons[1].iKeWenId, 12);
    QCOMPARE(lessons[1].lanMuList.size(), 0);
    QCOMPARE(lessons[2].iKeWenId, 13);
}

void TestNavigationFiles::mobileFrameReading()
{
    // The pictures come with and without the "images/" folder and the ".png" ending, and each form
    // gives the bare name. In "a.b/c" the dot belongs to the folder part, so the name is "c" and
    // the dot cuts nothing off.
    const QList<struKeWenNeiRong> lessons = FrameFile::readText(
        FrameFile::Mobile,
        "frameHref={bg:\"bg.png\",href:[{time:\"11\",item:[{img:\"images/x1.png\",txt:\"甲/21\"},"
        "{img:\"x2.png\",txt:\"乙/1/2\"},{img:\"images/x3\",txt:\"丙/22\"}]},"
        "{time:\"12\",item:[{img:\"a.b/c\",txt:\"丁/23\"},{txt:\"戊/24\"}]},]}",
        [](int) { return 0; });
    QCOMPARE(lessons.size(), 2);
    QCOMPARE(lessons[0].lanMuList.size(), 3);
    QCOMPARE(lessons[0].lanMuList[0].strLanMuImg, QStringLiteral("x1"));
    QCOMPARE(lessons[0].lanMuList[0].iLanMuIndex, 1);
    QCOMPARE(lessons[0].lanMuList[1].strLanMuText, QStringLiteral("乙/1"));
    QCOMPARE(lessons[0].lanMuList[1].iLanMuId, 2);
    QCOMPARE(lessons[0].lanMuList[1].strLanMuImg, QStringLiteral("x2"));
    // The count runs on through the next lesson.
    QCOMPARE(lessons[0].lanMuList[2].strLanMuImg, QStringLiteral("x3"));
    QCOMPARE(lessons[0].lanMuList[2].iLanMuIndex, 3);
    QCOMPARE(lessons[1].lanMuList[0].strLanMuImg, QStringLiteral("c"));
    QCOMPARE(lessons[1].lanMuList[0].iLanMuIndex, 4);
    // A column without a picture is still a column: it keeps its place in the count and gets an
    // empty picture name.
    QCOMPARE(lessons[1].lanMuList[1].strLanMuImg, QString());
    QCOMPARE(lessons[1].lanMuList[1].iLanMuIndex, 5);

    QCOMPARE(FrameFile::pictureName("images/x1.png"), QStringLiteral("x1"));
    QCOMPARE(FrameFile::pictureName("x1.png"), QStringLiteral("x1"));
    QCOMPARE(FrameFile::pictureName("images/x1"), QStringLiteral("x1"));
    QCOMPARE(FrameFile::pictureName("images/.png"), QString());
}

void TestNavigationFiles::columnStatusIsAskedOncePerColumnInOrder()
{
    QList<int> asked;
    // The callback notes the ids it is asked for, so the test sees the calls themselves and not
    // just their results. Answering 2 for column 22 alone shows that an answer lands in the column
    // it was asked for.
    const auto status = [&asked](int id) {
        asked.append(id);
        return id == 22 ? 2 : 0;
    };
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("column entry kept as it was.*bad"));
    const QList<struKeWenNeiRong> lessons = FrameFile::readText(
        FrameFile::Pc, "frameHref={href:[{time:\"11\",item:[\"a/21\",\"bad\",\"b/22\"]},{time:\"12\",item:[\"c/23\"]}]}",
        status);
    // "bad" has no id, so there is nothing to ask about it. It also does not shift the answers:
    // "b" is the third entry but the second column, and has the status 2 given for 22.
    QCOMPARE(asked, (QList<int>{21, 22, 23}));
    QCOMPARE(lessons[0].lanMuList[0].iStatus, 0);
    QCOMPARE(lessons[0].lanMuList[1].iStatus, 2);
}

void TestNavigationFiles::minFrameReading()
{
    // An address holds the lesson, the column, the page's folder and the folders below it.
    // "../html/77/1001/sz2keWen/shiZi/szTab2/dialog.html" gives lesson 77, column 1001, folder
    // "sz2keWen" and subfolder "/shiZi/szTab2/"; the file name at the end is in neither folder
    // field.
    const QList<struKeWenLanMu> columns = MinFrameFile::readText(
        "frameHref={bg:\"other.png\",href:["
        "{time:\"1001\",item:[{url:\"../html/77/1001/imgslide1/imgslide/index.html\",txt:\"一\"},"
        "{url:\"../html/77/1001/sz2keWen/shiZi/szTab2/dialog.html\",txt:\"二\"},"
        "{txt:\"无地址\"},"
        "{url:\"../html/77/1001/lianxi3/lianxi/index.html\",txt:\"\"}]},"
        "{time:\"2002\",item:[]},"
        "{time:\"2003\",item:[{txt:\"只有文字\"}]},"
        "{time:\"2004\",item:[{url:\"../html/78/2004/fill4/fill/index.html\",txt:\"填\"},]},"
        "]}",
        countingIds());
    // Columns without any page address are not kept.
    QCOMPARE(columns.size(), 2);
    const struKeWenLanMu &first = columns[0];
    // "time" is the column id; the lesson comes from the page addresses.
    QCOMPARE(first.iLanMuId, 1001);
    QCOMPARE(first.iKeWenId, 77);
    QCOMPARE(first.iLanMuIndex, 0);
    QCOMPARE(first.strLanMuObjName, QStringLiteral("label_lanmu_77_1001"));
    QCOMPARE(first.neiRongList.size(), 4);

    const struKeWenNeiRongInfo &p0 = first.neiRongList[0];
    QCOMPARE(p0.iNeiRongId, 9000001);
    // The middle of the object name follows from the address: the imgslide page gives tupian1, the
    // sz2keWen page shengzi and the lianxi page lianxi. The end is the new page id, so the name is
    // as unique as that id.
    QCOMPARE(p0.strObjName, QStringLiteral("label_tupian_tupian1_9000001"));
    QCOMPARE(p0.strNeiRongText, QStringLiteral("一"));
    QCOMPARE(p0.iVariant, 1);
    QCOMPARE(p0.iNeiRongIndex, 0);
    QCOMPARE(p0.strHtmlDir, QStringLiteral("imgslide1"));
    QCOMPARE(p0.strHtmlSubDir, QStringLiteral("/imgslide/"));
    QCOMPARE(p0.iKeWenId, 77);
    QCOMPARE(p0.iLanMuId, 1001);
    QVERIFY(p0.strLeiXing.isEmpty());

    const struKeWenNeiRongInfo &p1 = first.neiRongList[1];
    QCOMPARE(p1.iNeiRongId, 9000002);
    QCOMPARE(p1.strObjName, QStringLiteral("label_tupian_shengzi_9000002"));
    QCOMPARE(p1.iVariant, 2);
    QCOMPARE(p1.iNeiRongIndex, 1);
    QCOMPARE(p1.strHtmlDir, QStringLiteral("sz2keWen"));
    QCOMPARE(p1.strHtmlSubDir, QStringLiteral("/shiZi/szTab2/"));

    // A text without an address takes the fields of the page before it.
    const struKeWenNeiRongInfo &p2 = first.neiRongList[2];
    QCOMPARE(p2.strNeiRongText, QStringLiteral("无地址"));
    // The id is the same as that of the page before, so page ids within a column are not unique
    // once a text stands without an address.
    QCOMPARE(p2.iNeiRongId, 9000002);
    QCOMPARE(p2.strHtmlDir, QStringLiteral("sz2keWen"));

    // A page with an address and an empty text stays.
    const struKeWenNeiRongInfo &p3 = first.neiRongList[3];
    QCOMPARE(p3.strNeiRongText, QString());
    QCOMPARE(p3.strObjName, QStringLiteral("label_tupian_lianxi_9000003"));
    // The index is 2 although this is the fourth entry of the list, because the text without an
    // address takes no number of its own.
    QCOMPARE(p3.iNeiRongIndex, 2);

    QCOMPARE(columns[1].iLanMuId, 2004);
    QCOMPARE(columns[1].iKeWenId, 78);
    // Page ids run on through the whole file, so the fourth id given out comes here, while the
    // page index starts again at 0 in each column.
    QCOMPARE(columns[1].neiRongList[0].iNeiRongId, 9000004);
    QCOMPARE(columns[1].neiRongList[0].iNeiRongIndex, 0);
}

void TestNavigationFiles::minFrameRefusesFoldersOutsideTheColumn_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("up from the first part") << "../html/1/2/../../../../etc/index.html";
    // The first folder looks harmless and the steps up come after it: from html/1/2/imgslide5
    // three steps up lead to html, and the page would lie in html/x, outside its column. Checking
    // the first part alone would let it through.
    QTest::newRow("up from the second part") << "../html/1/2/imgslide5/../../../x/index.html";
    QTest::newRow("backslashes") << "../html/1/2/imgslide5\\..\\..\\..\\x/index.html";
    QTest::newRow("drive") << "../html/1/2/C:/Windows/index.html";
    QTest::newRow("no html folder") << "/etc/passwd";
    // Two slashes in a row leave the folder part empty, so the page would have no folder of its
    // own within the column.
    QTest::newRow("no folder") << "../html/1/2//imgslide/index.html";
}

void TestNavigationFiles::minFrameRefusesFoldersOutsideTheColumn()
{
    QFETCH(QString, url);
    // The address is quoted as a JavaScript string because one row holds backslashes. Put in as it
    // is, they would be read as escapes and the reader would get another address than the one in
    // the table.
    const QString text = QStringLiteral("frameHref={href:[{time:\"2\",item:[{url:%1,txt:\"坏\"},{txt:\"跟着\"},"
                                        "{url:\"../html/1/2/imgslide6/imgslide/index.html\",txt:\"好\"}]}]}")
                             .arg(JsLiteral::quote(url));
    const QList<struKeWenLanMu> columns = MinFrameFile::readText(text, countingIds());
    QCOMPARE(columns.size(), 1);
    // Three entries leave one page. The text in the middle has no address and would take its
    // fields from the page before it, so it goes along with the refused page instead of attaching
    // to something else.
    QCOMPARE(columns[0].neiRongList.size(), 1);
    QCOMPARE(columns[0].neiRongList[0].strNeiRongText, QStringLiteral("好"));
    QCOMPARE(columns[0].neiRongList[0].strHtmlDir, QStringLiteral("imgslide6"));
}

// The ids the editor hands out to pages, not counted ones: each new, also when the file names
// lessons and columns with the very ids the clock would give next.
void TestNavigationFiles::minFramePageIdsAreNewAndMeetNoIdOfTheFile()
{
    // Asking for an id uses one up, so the number after it is the first the clock could give next.
    // The file is built to start exactly there.
    const int next = CourseIdSource::nextId() + 1;
    QSet<int> fileIds;
    QString entries;
    // The lessons take next, next + 2 and so on, the columns the numbers between them. Forty
    // rounds fill the 80 ids from next to next + 79 without a gap, so a page id taken from the
    // clock without a look at the file would run into them.
    for (int c = 0; c < 40; ++c) {
        const int lesson = next + 2 * c;
        const int column = next + 2 * c + 1;
        fileIds << lesson << column;
        QString items;
        for (int p = 0; p < 5; ++p)
            items += QStringLiteral("{url:\"../html/%1/%2/lianxi%3/lianxi/index.html\",txt:\"页%3\"},")
                         .arg(lesson)
                         .arg(column)
                         .arg(p);
        entries += QStringLiteral("{time:\"%1\",item:[%2]},").arg(column).arg(items);
    }
    // No id source is passed, so the reader uses its default one. The counted ids of the other
    // tests would hide a clash with the clock.
    const QList<struKeWenLanMu> columns = MinFrameFile::readText(QStringLiteral("frameHref={href:[%1]}").arg(entries));
    QCOMPARE(columns.size(), 40);
    QSet<int> pageIds;
    for (const struKeWenLanMu &lanMu : columns) {
        QCOMPARE(lanMu.neiRongList.size(), 5);
        for (const struKeWenNeiRongInfo &page : lanMu.neiRongList) {
            // The set holds the ids of the whole file, including columns further on. The pages of
            // the first column must already avoid the ids of the last.
            QVERIFY2(!fileIds.contains(page.iNeiRongId), qPrintable(QString::number(page.iNeiRongId)));
            QVERIFY2(!pageIds.contains(page.iNeiRongId), qPrintable(QString::number(page.iNeiRongId)));
            pageIds << page.iNeiRongId;
            QCOMPARE(page.strObjName, QStringLiteral("label_tupian_lianxi_%1").arg(page.iNeiRongId));
        }
    }
}

// The lesson and column ids of an address and the column's "time" read as QString::toInt
// reads them, plain digits or not.
void TestNavigationFiles::minFrameIdsReadAsNumbers_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("expected");
    QTest::newRow("digits") << "2001" << 2001;
    QTest::newRow("leading zeros") << "0002001" << 2001;
    QTest::newRow("nine digits") << "999999999" << 999999999;
    // 2000000001 has ten digits and still fits below the int limit of 2147483647, so a rule by
    // length alone would refuse a valid id. 99999999999 in the next row is past the limit, and
    // toInt gives 0 for it.
    QTest::newRow("ten digits") << "2000000001" << 2000000001;
    QTest::newRow("past int") << "99999999999" << 0;
    QTest::newRow("sign") << "+2001" << 2001;
    QTest::newRow("negative") << "-7" << -7;
    QTest::newRow("spaces") << " 2001 " << 2001;
    QTest::newRow("letters") << "20a1" << 0;
    QTest::newRow("full-width digits") << "２００１" << 0;
}

void TestNavigationFiles::minFrameIdsReadAsNumbers()
{
    QFETCH(QString, id);
    QFETCH(int, expected);
    const QString text = QStringLiteral("frameHref={href:[{time:\"%1\",item:[{url:\"../html/%1/%1/lianxi3/lianxi/"
                                        "index.html\",txt:\"页\"}]}]}")
                             .arg(id);
    const QList<struKeWenLanMu> columns = MinFrameFile::readText(text, countingIds());
    // An id that reads as 0 does not remove the column: the page address is usable, so the column
    // and its page stay, with 0 as their ids.
    QCOMPARE(columns.size(), 1);
    QCOMPARE(columns[0].iLanMuId, expected);
    QCOMPARE(columns[0].iKeWenId, expected);
    QCOMPARE(columns[0].neiRongList.size(), 1);
    QCOMPARE(columns[0].neiRongList[0].iKeWenId, expected);
    QCOMPARE(columns[0].neiRongList[0].iLanMuId, expected);
    // Checks the table as well as the reader: the expected number has to be what QString::toInt
    // really gives for this text.
    QCOMPARE(columns[0].neiRongList[0].iKeWenId, id.toInt());
}

void TestNavigationFiles::mergeGivesColumnsTheirPages()
{
    for (const FrameFile::Variant v : {FrameFile::Pc, FrameFile::Mobile}) {
        // The two records of column 21 differ on purpose in name, status and index, so each check
        // below shows which side won. The name and status come from the frame file; the pages,
        // object name, lesson id and index come from minFrame.
        struKeWenLanMu framed;
        framed.iLanMuId = 21;
        framed.strLanMuText = QStringLiteral("框架名");
        framed.iStatus = 2;
        framed.iLanMuIndex = 3;
        framed.strLanMuImg = QStringLiteral("pic");
        // No minFrame column has the id 22, so this one shows what the merge leaves alone: it
        // keeps its index 3 and is not marked as having pages.
        struKeWenLanMu alone = framed;
        alone.iLanMuId = 22;
        QList<struKeWenNeiRong> lessons{struKeWenNeiRong()};
        lessons[0].iKeWenId = 11;
        lessons[0].lanMuList = {framed, alone};

        struKeWenLanMu minFrame;
        minFrame.iLanMuId = 21;
        minFrame.iKeWenId = 11;
        minFrame.strLanMuText = QStringLiteral("别名");
        minFrame.strLanMuObjName = QStringLiteral("label_lanmu_11_21");
        minFrame.iStatus = 5;
        minFrame.neiRongList = {CourseFixture::page(31, "页", "tupian1", "imgslide31", "/imgslide/", 11, 21)};
        // A second minFrame column with the same id but no pages. The first one has to win,
        // otherwise this would empty the page list of column 21.
        struKeWenLanMu later = minFrame;
        later.neiRongList.clear();

        FrameFile::mergeMinFrame(v, lessons, {minFrame, later});
        const struKeWenLanMu &merged = lessons[0].lanMuList[0];
        QCOMPARE(merged.iLanMuId, 21);
        QCOMPARE(merged.strLanMuText, QStringLiteral("框架名"));
        QCOMPARE(merged.iStatus, 2);
        QCOMPARE(merged.neiRongList.size(), 1);
        QCOMPARE(merged.strLanMuObjName, QStringLiteral("label_lanmu_11_21"));
        QCOMPARE(merged.iKeWenId, 11);
        QCOMPARE(merged.iLanMuIndex, 0);
        QVERIFY(merged.bFromMuBan);
        // The picture name is known from the mobile frame file alone, so the merge has to carry it
        // over there. For pc the field ends up empty, even though the framed column had a name in
        // it.
        QCOMPARE(merged.strLanMuImg, v == FrameFile::Mobile ? QStringLiteral("pic") : QString());
        QVERIFY(!lessons[0].lanMuList[1].bFromMuBan);
        QCOMPARE(lessons[0].lanMuList[1].iLanMuIndex, 3);
    }
}

void TestNavigationFiles::brokenFilesReadAsEmpty_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // A missing file and an empty one have the same bytes in the table, so this column tells them
    // apart: without it the test would not know whether to create the file.
    QTest::addColumn<bool>("present");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("garbage") << QByteArray("garbage{") << true;
    // The first statement alone is a proper frame file. The loop after it means that a reader
    // which ran the text as a script would not come back.
    QTest::newRow("endless loop") << QByteArray("frameHref = {href:[]}; for (;;) {}") << true;
    // The length is given because the text starts with a zero byte; without it QByteArray would
    // stop there and the row would repeat the empty file.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe{[", 5) << true;
    // This text parses without error, so the reader has to check the kinds of the values: a string
    // and a number stand where it expects lists.
    QTest::newRow("wrong shapes") << QByteArray("frameHref={href:\"x\",xx_data:5}") << true;
}

void TestNavigationFiles::brokenFilesReadAsEmpty()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, present);
    QTemporaryDir dir;
    const QString path = dir.filePath("json.js");
    if (present)
        QVERIFY(writeAll(path, bytes));
    // One path is handed to the tree, frame and minFrame readers in turn, so the same broken bytes
    // have to be harmless in each of them.
    QCOMPARE(CourseTreeFile::readFile(path).units.size(), 0);
    QCOMPARE(CourseTreeFile::readFile(path).bg, QString());
    QCOMPARE(FrameFile::readFile(FrameFile::Pc, path, [](int) { return 0; }).size(), 0);
    QCOMPARE(FrameFile::readFile(FrameFile::Mobile, path, [](int) { return 0; }).size(), 0);
    QCOMPARE(MinFrameFile::readFile(path, countingIds()).size(), 0);
}

void TestNavigationFiles::pipeInPlaceOfAFileReadsAsEmpty()
{
    // Opening a pipe waits for a writer: the reading must not open what is not a file.
    QTemporaryDir dir;
    const QString path = dir.filePath("json.js");
    QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // Starts at -1, a size no list can have, so a thread that did not get to the assignment is not
    // taken for an empty course. It is read after wait(), when the thread has finished writing it.
    int units = -1;
    // The reading runs in a thread of its own so that the test can give up after ten seconds. In
    // the test's own thread, a waiting open would hang the whole run.
    QScopedPointer<QThread> reading(QThread::create([&] { units = CourseTreeFile::readFile(path).units.size(); }));
    reading->start();
    const bool returned = reading->wait(10000);
    if (!returned) {
        // Release the waiting open, so that the test ends either way.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        // Opening the other end lets the waiting open go on, and closing it gives the reader the
        // end of the file. With O_NONBLOCK the open fails at once if no one is reading, so the
        // rescue cannot hang in its turn.
        if (fd >= 0)
            ::close(fd);
        // The thread has to end before the function does: destroying a running QThread stops the
        // program, and the lambda still refers to local variables.
        reading->wait();
    }
    QVERIFY2(returned, "reading a pipe waited for a writer");
    QCOMPARE(units, 0);
}

void TestNavigationFiles::backups()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("vemoyw/frame/js/json.js");
    const QString folder = dir.filePath("vemoyw/frame/js/backup");
    // The time is passed in so that the names can be foretold: year, month, day, hour, minute,
    // second and milliseconds without separators, here 20260307142509000.
    const QDateTime at(QDate(2026, 3, 7), QTime(14, 25, 9));

    // A missing file gives no backup.
    QVERIFY(!NavigationFiles::backUp(file, at));
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(writeAll(file, "first"));
    QVERIFY(NavigationFiles::backUp(file, at));
    QCOMPARE(readAll(folder + "/20260307142509000.js"), QStringLiteral("first"));
    // The same minute and second an hour later, and twice in one millisecond: each open of a
    // changed file keeps a backup of its own.
    QVERIFY(writeAll(file, "second"));
    QVERIFY(NavigationFiles::backUp(file, at.addSecs(3600)));
    QVERIFY(writeAll(file, "third"));
    QVERIFY(NavigationFiles::backUp(file, at.addSecs(3600)));
    // The list is sorted by name, and "-" comes before ".", so the copy made second, the one with
    // "-1", stands before the first of that millisecond. Name order is not age order here.
    QCOMPARE(QDir(folder).entryList(QDir::Files),
             (QStringList{"20260307142509000.js", "20260307152509000-1.js", "20260307152509000.js"}));
    QCOMPARE(readAll(folder + "/20260307152509000.js"), QStringLiteral("second"));
    QCOMPARE(readAll(folder + "/20260307152509000-1.js"), QStringLiteral("third"));
    // An open of a file its newest backup holds makes none.
    QVERIFY(!NavigationFiles::backUp(file, at.addSecs(7200)));
    // The newest copy is the one with "-1", holding "third". If the other copy of that millisecond
    // were taken as the newest, the file would differ from it and get a fourth.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 3);
}

// Five versions saved, then 21 openings with no change: every saved version stays, each once.
void TestNavigationFiles::openingsKeepTheSavedVersions_data()
{
    QTest::addColumn<qint64>("ahead");   // seconds the newest copy is stamped ahead of the clock
    QTest::newRow("stamped by the clock") << qint64(0);
    QTest::newRow("newest an hour ahead (daylight saving)") << qint64(3600);
    QTest::newRow("newest a day ahead") << qint64(86400 - 60);
    QTest::newRow("newest years ahead") << qint64(5 * 365 * 86400);
}

// Whatever the newest copy's stamp says (a clock put back after it was made), openings add at
// most one copy of what the file holds: no saved version is pushed out.
void TestNavigationFiles::openingsKeepTheSavedVersions()
{
    QFETCH(qint64, ahead);
    QTemporaryDir dir;
    const QString file = NavigationFiles::treeFilePath(dir.path());
    // Each save first backs up what it replaces, so after five saves the folder holds versions 1
    // to 4 and version 5 is in the file alone.
    for (int version = 1; version <= 5; ++version)
        QVERIFY(NavigationFiles::writeFile(file, "mlData = {version:" + QString::number(version) + "}"));
    const QString folder = QFileInfo(file).absolutePath();
    const QString backups = folder + "/backup/";
    if (ahead > 0) {
        const QDateTime then = QDateTime::currentDateTime().addSecs(ahead);
        const QString newest = BackupFolder::copies(InsideFolder(folder), "backup").last();
        const QString stamped = then.toString("yyyyMMddHHmmsszzz") + ".js";
        // The newest copy, version 4, gets the later time in its name here and as its file time
        // below, so neither of the two gives away when it was really made.
        QVERIFY(QFile::rename(backups + newest, backups + stamped));
        QFile copy(backups + stamped);
        QVERIFY(copy.open(QIODevice::ReadWrite));
        QVERIFY(copy.setFileTime(then, QFileDevice::FileModificationTime));   // written while the clock stood there
    }
    // The first opening may add version 5, which no copy holds yet. 21 is one more than the twenty
    // copies that are kept, so a copy at each opening would push out all the saved versions.
    for (int open = 0; open < 21; ++open)
        NavigationFiles::backUp(file);
    QStringList held;
    for (const QString &name : BackupFolder::copies(InsideFolder(folder), "backup"))
        held << readAll(backups + name);
    // Sorted by content, because the order of the copies depends on their stamps: version 4 with
    // its later stamp may stand after version 5.
    held.sort();
    QCOMPARE(held, (QStringList{"mlData = {version:1}", "mlData = {version:2}", "mlData = {version:3}",
                                "mlData = {version:4}", "mlData = {version:5}"}));
}

// One backup at every open, and only the newest twenty stay: also where an earlier version
// left one for each of 69 opens.
void TestNavigationFiles::backupsAtEveryOpenKeepTheNewestTwenty()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("vemoyw/js/json.js");
    const QString folder = dir.filePath("vemoyw/js/backup");
    QVERIFY(writeAll(file, "tree"));
    const QDateTime at(QDate(2026, 3, 7), QTime(14, 25, 9));
    // The names run from 26010000.js to 26010068.js. By plain text they sort after the new ones,
    // which start with 2026, so keeping the last twenty names would keep these and drop the fresh
    // copies.
    for (int i = 0; i < 69; ++i)
        QVERIFY(writeAll(folder + QStringLiteral("/260%1.js").arg(i + 10000, 5), "older"));
    for (int open = 0; open < 25; ++open) {
        // The content changes each time, since an opening of an unchanged file makes no copy and
        // the check below would fail.
        QVERIFY(writeAll(file, QByteArray::number(open)));
        QVERIFY(NavigationFiles::backUp(file, at.addSecs(open)));
    }
    const QStringList kept = QDir(folder).entryList(QDir::Files, QDir::Name);
    QCOMPARE(kept.size(), 20);
    // The 25 copies are stamped from 14:25:09 to 14:25:33. Twenty stay, so the first five go and
    // the oldest left is that of the opening numbered 5, at 14:25:14. None of the 69 older ones is
    // left.
    QCOMPARE(kept.first(), QStringLiteral("20260307142514000.js"));
    QCOMPARE(readAll(folder + "/" + kept.last()), QStringLiteral("24"));
}

// What a killed backup copy of the version before left in a course file's backup folder
// ("json.js.<6 hex digits>", naming no writer) goes at the course's next opening once no copy can
// still be writing it; a teacher's file of a name alike beside the course file stays.
void TestNavigationFiles::theVersionBeforesTemporariesGoAtAnOpening_data()
{
    QTest::addColumn<QString>("name");   // beneath the course folder
    QTest::addColumn<bool>("old");
    QTest::addColumn<bool>("swept");
    // Each leftover comes twice, once old and once just written. The second row guards a copy that
    // another running editor may still be writing: its name does not tell, so its age has to.
    for (const char *name : {"vemoyw/js/backup/json.js.86cfec", "vemoyw/frame/js/backup/json.js.0a3f9c",
                             "vemoyw/minFrame/js/backup/json.js.decade"}) {
        QTest::newRow(name) << QString::fromLatin1(name) << true << true;
        QTest::newRow(qPrintable(QStringLiteral("%1, just written").arg(QLatin1String(name)))) << QString::fromLatin1(name) << false
                                                                                                << false;
    }
    QTest::newRow("a teacher's beside the course file") << "vemoyw/js/json.js.86cfec" << true << false;
}

void TestNavigationFiles::theVersionBeforesTemporariesGoAtAnOpening()
{
    QFETCH(QString, name);
    QFETCH(bool, old);
    QFETCH(bool, swept);
    QTemporaryDir dir;
    // Finds the course file the leftover belongs to by cutting the last name and the backup
    // folder: "vemoyw/js/backup/json.js.86cfec" and "vemoyw/js/json.js.86cfec" both give
    // "vemoyw/js/json.js".
    const QString file = dir.filePath(name.section(QLatin1Char('/'), 0, -2).remove(QStringLiteral("/backup")) + "/json.js");
    QVERIFY(writeAll(file, "tree"));
    const QString left = dir.filePath(name);
    QVERIFY(writeAll(left, "tr"));
    // Ten minutes past the age limit, or five seconds old. The margin keeps a slow run from moving
    // a row to the other side of the limit. The time is set after the writing, which would
    // otherwise put it back to now.
    const time_t when = time(nullptr) - (old ? WorkFileWriter::kUntoldAgeSecs + 600 : 5);
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(left).constData(), times, 0) == 0);
    // The file has no copy yet, so this opening makes one and returns true. The sweep has to
    // happen beside a normal backup, not in place of it.
    QVERIFY(NavigationFiles::backUp(file));
    QCOMPARE(!QFileInfo::exists(left), swept);
}

// Reading a course that cannot be written makes nothing in it, whoever runs the editor.
void TestNavigationFiles::readOnlyCourseGetsNoBackup_data()
{
    QTest::addColumn<QString>("locked");
    QTest::newRow("read-only file") << "file";
    QTest::newRow("read-only folder") << "folder";
    QTest::newRow("read-only backup folder") << "backup";
}

void TestNavigationFiles::readOnlyCourseGetsNoBackup()
{
    QFETCH(QString, locked);
    QTemporaryDir dir;
    const QString file = dir.filePath("vemoyw/frame/js/json.js");
    QVERIFY(writeAll(file, "first"));
    const QString backups = dir.filePath("vemoyw/frame/js/backup");
    // The backup folder is made beforehand just for the row that locks it. In the other two rows
    // it must still be missing afterwards, which shows that not even an empty folder was made.
    if (locked == "backup")
        QVERIFY(QDir().mkpath(backups));
    const QString path = locked == "file" ? file : locked == "folder" ? dir.filePath("vemoyw/frame/js") : backups;
    const QFile::Permissions was = QFile::permissions(path);
    // Root may write in spite of these bits, so an attempt to write would not tell a locked course
    // from an open one there. The expected result is the same for any user, so the bits themselves
    // have to count.
    QVERIFY(QFile::setPermissions(path, was & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther)));
    // The results are gathered first and the permissions put back before the first check. A failed
    // check leaves the function at once, and the temporary folder could then not be removed.
    const bool made = NavigationFiles::backUp(file);
    const bool folderThere = QFileInfo(backups).isDir();
    const QStringList inBackups = QDir(backups).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QFile::setPermissions(path, was);
    QVERIFY(!made);
    QCOMPARE(folderThere, locked == "backup");
    QCOMPARE(inBackups, QStringList());
    // A missing file makes no folder either.
    QVERIFY(!NavigationFiles::backUp(dir.filePath("vemoyw/minFrame/js/json.js")));
    QVERIFY(!QFileInfo::exists(dir.filePath("vemoyw/minFrame")));
}

void TestNavigationFiles::saveFunctionsWriteFromTheOpenCourse()
{
    using namespace CourseFixture;
    QTemporaryDir dir;
    // The save functions take just the path and the outline as arguments. The course name, the
    // about-us picture and the lessons come from these globals, so they have to be set before the
    // first save.
    projectCourse.name = courseName();
    g_aboutUsPicName = QStringLiteral("aboutus.png");
    keWenNeiRongList = lessons();
    const QString project = dir.path();
    QVERIFY(NavigationFiles::saveTreeJson(NavigationFiles::treeFilePath(project), outline()));
    QVERIFY(NavigationFiles::saveFrameJson(NavigationFiles::frameFilePath(project), outline()));
    QVERIFY(NavigationFiles::saveMinFrameJson(NavigationFiles::minFrameFilePath(project)));
    QCOMPARE(readAll(project + "/vemoyw/js/json.js"), treeText());
    QCOMPARE(readAll(project + "/vemoyw/frame/js/json.js"), pcFrameText());
    QCOMPARE(readAll(project + "/vemoyw/minFrame/js/json.js"), minFrameText());
    // The mobile frame goes to the same path as the pc frame and replaces it, so the pc text has
    // to be compared before this save.
    QVERIFY(NavigationFiles::saveYdFrameJson(NavigationFiles::frameFilePath(project), outline()));
    QCOMPARE(readAll(project + "/vemoyw/frame/js/json.js"), mobileFrameText());
    // No byte-order mark, no line end.
    QFile raw(project + "/vemoyw/frame/js/json.js");
    // The bytes are read directly because QString::fromUtf8 drops a byte-order mark at the start,
    // so the comparison through readAll would not notice one.
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    QVERIFY(bytes.startsWith("frameHref={"));
    QVERIFY(bytes.endsWith("]}"));
}

void TestNavigationFiles::failedWriteKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("vemoyw/minFrame/js/json.js");
    QVERIFY(writeAll(path, CourseFixture::minFrameText().toUtf8()));

    // A course larger than the file size the system allows this process: the write fails.
    QList<struKeWenNeiRong> big = CourseFixture::lessons();
    // Even an entry without pages, such as {time:"2001",item:[]}, takes 22 bytes with its comma,
    // so 200 more columns need at least 4400 bytes and cannot fit into the 4096 allowed below.
    for (int i = 0; i < 200; ++i)
        big[0].lanMuList.append(big[0].lanMuList[0]);
    keWenNeiRongList = big;
    bool written = true;
    {
        // The inner block ends the life of the limit before the checks, so reading the file and
        // reporting a failure are not done under it.
        FileSizeLimit limit(4096);
        QVERIFY(limit.ok());
        written = NavigationFiles::saveMinFrameJson(path);
    }

    QVERIFY(!written);
    QCOMPARE(readAll(path), CourseFixture::minFrameText());
    // Looks for leftovers: a half-written temporary file in this folder would stand beside json.js
    // in the list.
    QCOMPARE(QDir(dir.filePath("vemoyw/minFrame/js")).entryList(QDir::Files), QStringList{"json.js"});
}

// A course file is backed up before it is replaced; without its backup it stays as it was.
void TestNavigationFiles::writeBacksUpFirst()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("vemoyw/minFrame/js/json.js");
    const QString backups = NavigationFiles::backupFolder(path);
    // The folders of the path do not exist yet, so this first write also shows that writeFile
    // makes them itself.
    QVERIFY(NavigationFiles::writeFile(path, "first"));
    QVERIFY(!QFileInfo::exists(backups));   // nothing to keep yet
    QVERIFY(NavigationFiles::writeFile(path, "second"));
    const QStringList made = QDir(backups).entryList(QDir::Files);
    QCOMPARE(made.size(), 1);
    QCOMPARE(readAll(backups + "/" + made.first()), QStringLiteral("first"));

    // Only the backup folder is locked; the folder of the file itself stays writable. The write
    // below could succeed, so its refusal comes from the missing backup and nothing else.
    QVERIFY(QFile::setPermissions(backups, QFile::ReadOwner | QFile::ExeOwner));
    const bool written = NavigationFiles::writeFile(path, "third");
    QFile::setPermissions(backups, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!written);
    QCOMPARE(readAll(path), QStringLiteral("second"));
    // The same single name as before: the refused write left neither a new copy nor a part of one,
    // and did not remove the old copy.
    QCOMPARE(QDir(backups).entryList(QDir::Files), made);
}

// What a stick may bring in place of a course file: a pipe, a folder, a link to a file outside or
// the course files' folder linked into another course. Read in an opening's scope (its folder held
// for all the looks) and at a save's glance, none is read as a course file, and nothing waits.
void TestNavigationFiles::aForgedCourseFileIsNoFile_data()
{
    QTest::addColumn<QString>("forged");   // "pipe", "folder", "link", "vemoyw link"
    for (const char *forged : {"pipe", "folder", "link", "vemoyw link"})
        QTest::newRow(forged) << forged;
}

void TestNavigationFiles::aForgedCourseFileIsNoFile()
{
    QFETCH(QString, forged);
    QTemporaryDir dir;
    const QString course = dir.filePath("course");
    const QString other = dir.filePath("other");
    QVERIFY(writeAll(NavigationFiles::treeFilePath(other), "theirs"));
    const QString tree = NavigationFiles::treeFilePath(course);
    QVERIFY(QDir().mkpath(QFileInfo(tree).path()));
    const QByteArray at = QFile::encodeName(tree);
    // In the last case the real folder is replaced by a link, and the path then ends in an
    // ordinary file of the other course. A look at the last name alone finds nothing odd there, so
    // the folders on the way have to be checked too.
    if (forged == "pipe")
        QCOMPARE(::mkfifo(at.constData(), 0600), 0);
    else if (forged == "folder")
        QVERIFY(QDir().mkpath(tree));
    else if (forged == "link")
        QVERIFY(QFile::link(NavigationFiles::treeFilePath(other), tree));
    else
        QVERIFY(QDir(course + "/vemoyw").removeRecursively() && QFile::link(other + "/vemoyw", course + "/vemoyw"));
    // read, read as the scope holds it, glanced at, backed up
    QVector<bool> asAFile;
    QScopedPointer<QThread> reading(QThread::create([&] {
        // The scope has to be alive before the first look, and it ends with the lambda. The file
        // is then asked for twice, so an answer that the scope holds from the first look has to be
        // as right as the first.
        const CourseFilesRead::Scope once(course);
        asAFile = {CourseFilesRead::of(tree).regular, CourseFilesRead::of(tree).regular,
                   CourseFilesRead::glance(tree).regular, NavigationFiles::backUp(tree)};
    }));
    reading->start();
    const bool returned = reading->wait(10000);
    if (!returned) {
        // Release a waiting open, so that the test ends either way.
        const int fd = ::open(at.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        reading->wait();
    }
    QVERIFY2(returned, "a forged course file was waited on");
    // All four answers have to be false. If the thread had not come to the assignment, the list
    // would be empty and fail as well.
    QCOMPARE(asAFile, QVector<bool>(4, false));
    // The other course must hold its own file and nothing beside it. Hidden files are listed too,
    // so a temporary file with a leading dot would show.
    QCOMPARE(QDir(other + "/vemoyw/js").entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"json.js"});
}

// A course whose folder of course files is a link into another course: its opening backs
// nothing up there and its save writes, makes and prunes nothing there.
void TestNavigationFiles::aLinkInACourseReachesNoOtherCourse_data()
{
    QTest::addColumn<QString>("linked");
    QTest::newRow("vemoyw/js") << "vemoyw/js";
    QTest::newRow("vemoyw/frame") << "vemoyw/frame";
    QTest::newRow("vemoyw") << "vemoyw";
}

void TestNavigationFiles::aLinkInACourseReachesNoOtherCourse()
{
    QFETCH(QString, linked);
    QTemporaryDir dir;
    const QString course = dir.filePath("course");
    const QString other = dir.filePath("other");
    for (const QString &file : {NavigationFiles::treeFilePath(other), NavigationFiles::frameFilePath(other)}) {
        QVERIFY(writeAll(file, "theirs"));
        // 25 copies are more than the twenty that are kept, so a pruning that went through the
        // link would remove some and change the snapshot.
        for (int i = 0; i < 25; ++i)
            QVERIFY(writeAll(NavigationFiles::backupFolder(file) + QStringLiteral("/202001010000%1").arg(i, 2, 10, QLatin1Char('0')) + "000.js", "b"));
    }
    // Makes just the parent of the link, since a link cannot be made where a folder already
    // stands. For "vemoyw" that is the course folder itself, for the two others its vemoyw folder.
    QVERIFY(QDir().mkpath(QFileInfo(course + "/" + linked).path()));
    QVERIFY(QFile::link(other + "/" + linked, course + "/" + linked));
    const QMap<QString, QString> before = treeSnapshot(other);
    for (const QString &file : {NavigationFiles::treeFilePath(course), NavigationFiles::frameFilePath(course)}) {
        // For "vemoyw/js" the tree file is tested and the frame file skipped, for "vemoyw/frame"
        // the other way round, and for "vemoyw" both are tested. The slash at the end keeps a
        // folder whose name merely starts alike from matching.
        if (!file.startsWith(course + "/" + linked + "/"))
            continue;   // not reached through the link: written in this course
        QVERIFY(!NavigationFiles::backUp(file));
        QVERIFY(!NavigationFiles::writeFile(file, "mine"));
    }
    // The snapshot was taken after the other course was filled and before the first call, so any
    // file added, changed or removed there by the calls above shows as a difference.
    QCOMPARE(treeSnapshot(other), before);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included at the
// end because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestNavigationFiles)
#include "tst_navigationfiles.moc"
