// Page addresses of the minFrame file: every value kind on the addresses the course files
// hold, the template numbers with the pairs they record, the address writer and the check
// of the folder parts.

#include <QtTest>

#include "pageaddress.h"
#include "pagekeytable.h"

#include <QRegularExpression>

using TemplateTypes = QList<PageAddress::TemplateType>;
// QTest keeps column values in its tables by meta-type, so the list has to be declared before
// addColumn<TemplateTypes>() and QFETCH can use it. The macro specialises a template and therefore
// stands at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(TemplateTypes)

namespace {

// Builds one expected pair of page key and number, so that a row can spell its whole list inline.
// The key is read as Latin-1.
PageAddress::TemplateType tt(const char *key, int number)
{
    return {QLatin1String(key), number};
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot with a partner ending in
// _data runs once per row of the table that partner fills, and the two are matched by name alone,
// so they must be renamed together.
class TestPageAddress : public QObject
{
    Q_OBJECT

private slots:
    void pathParts_data();
    void pathParts();
    void labelName_data();
    void labelName();
    void templateNumber_data();
    void templateNumber();
    void unknownKindIsEmpty();
    void kindsAreRememberedByShape_data();
    void kindsAreRememberedByShape();
    void addressOfPage_data();
    void addressOfPage();
    void entryPageRemoved_data();
    void entryPageRemoved();
    void entryPageFolders();
    void plainFolder_data();
    void plainFolder();
};

void TestPageAddress::pathParts_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("lesson");   // kind 3
    QTest::addColumn<QString>("column");   // kind 5
    QTest::addColumn<QString>("part1");    // kind 6
    QTest::addColumn<QString>("part2");    // kind 4

    // After "../html/" the folders are read in order: 123 is the lesson, 456 the column, langDu789
    // the first part. What is left, "/kewen/", is the second part and keeps both its slashes.
    QTest::newRow("langDu") << "../html/123/456/langDu789/kewen/" << "123" << "456" << "langDu789" << "/kewen/";
    QTest::newRow("deep sub-folder") << "../html/1001/2001/sz3002keWen/shiZi/szTab1/" << "1001" << "2001"
                                     << "sz3002keWen" << "/shiZi/szTab1/";
    // Without a closing slash the third folder still counts as the first part, and the second part
    // is empty.
    QTest::newRow("no sub-folder") << "../html/1/2/imgslide5" << "1" << "2" << "imgslide5" << "";
    QTest::newRow("only the lesson") << "../html/77" << "77" << "" << "" << "";
    QTest::newRow("empty") << "" << "" << "" << "" << "";
    // The word html must follow a slash: at the very start of the address it does not count, and
    // all four values stay empty.
    QTest::newRow("html at the start") << "html/1/2/x/y/" << "" << "" << "" << "";
    QTest::newRow("no html") << "../page/1/2/x/y/" << "" << "" << "" << "";
}

void TestPageAddress::pathParts()
{
    QFETCH(QString, url);
    // The id argument is left empty here, so these four kinds must get their result from the
    // address alone. QTEST compares with the named column of the current row.
    QTEST(PageAddress::getUrlValue(url, QString(), PageAddress::LessonId), "lesson");
    QTEST(PageAddress::getUrlValue(url, QString(), PageAddress::ColumnId), "column");
    QTEST(PageAddress::getUrlValue(url, QString(), PageAddress::FolderPart1), "part1");
    QTEST(PageAddress::getUrlValue(url, QString(), PageAddress::FolderPart2), "part2");
}

void TestPageAddress::labelName_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("label");

    QTest::newRow("langDu") << "../html/123/456/langDu789/kewen/" << "789" << "label_tupian_langdu_789";
    // "ydSpokenTwo5" also contains "ydSpoken", so the longer word has to win; otherwise the label
    // would read label_tupian_ydSpoken_5.
    QTest::newRow("ydSpokenTwo before ydSpoken") << "../html/1/2/ydSpokenTwo5/ydSpokenTwo/" << "5"
                                                 << "label_tupian_ydSpokenTwo_5";
    QTest::newRow("ydSpoken") << "../html/1/2/ydSpoken5/ydSpoken/" << "5" << "label_tupian_ydSpoken_5";
    // This address holds "/shiZi/" as well, which alone gives shizibiao in the next row. Together
    // with keWen in front of it the answer must be shengzi.
    QTest::newRow("keWen/shiZi before shiZi") << "../html/1/2/sz5keWen/shiZi/" << "5" << "label_tupian_shengzi_5";
    QTest::newRow("shiZi") << "../html/1/2/sz5/shiZi/" << "5" << "label_tupian_shizibiao_5";
    // The number at the end of the label is the id passed in, here 8. The 2 in pinXi2 belongs to
    // the folder name and must not end up in the label.
    QTest::newRow("pinXi2 is a pinxi page") << "../html/1/2/pinXi2/kewen/" << "8" << "label_tupian_pinxi_8";
    QTest::newRow("mobile video") << "../html/1/2/v3/YdVideo/" << "3" << "label_tupian_ydShipin_3";
    QTest::newRow("mobile before plain") << "../html/1/2/x/ydTingxie/tingxie/" << "4" << "label_tupian_ydTingxie_4";
    // The address does hold imgslide, but at position 0, and a word found there gives no label.
    QTest::newRow("word at the start only") << "imgslide/1/2/x/" << "1" << "";
    QTest::newRow("no word") << "../html/1/2/abc/def/" << "1" << "";
    QTest::newRow("empty") << "" << "1" << "";
}

void TestPageAddress::labelName()
{
    QFETCH(QString, url);
    QFETCH(QString, id);
    QTEST(PageAddress::getUrlValue(url, id, PageAddress::LabelName), "label");
}

void TestPageAddress::templateNumber_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("number");
    QTest::addColumn<TemplateTypes>("recorded");

    // For langDu the sub-folder decides: kewen gives 2, gushi gives 1, and with neither there is
    // no number and nothing is recorded.
    QTest::newRow("langDu kewen") << "../html/123/456/langDu789/kewen/" << "2" << TemplateTypes{tt("langdu", 2)};
    QTest::newRow("langDu gushi") << "../html/1/2/langDu7/gushi/" << "1" << TemplateTypes{tt("langdu", 1)};
    QTest::newRow("langDu alone") << "../html/1/2/langDu7/x/" << "" << TemplateTypes{};
    // Here kewen gives 1 and its absence gives 2, so unlike langDu this word has a number even
    // without a known sub-folder.
    QTest::newRow("spoken with kewen") << "../html/1/2/spoken3/kewen/" << "1" << TemplateTypes{tt("wenzhang", 1)};
    QTest::newRow("spoken alone") << "../html/1/2/spoken3/a/" << "2" << TemplateTypes{tt("wenzhang", 2)};
    QTest::newRow("shengzi tab 2") << "../html/1/2/p5keWen/shiZi/szTab2/" << "2" << TemplateTypes{tt("shengzi", 2)};
    QTest::newRow("shengzi content") << "../html/1/2/p5keWen/shiZi/szContent/" << "3"
                                     << TemplateTypes{tt("shengzi", 3)};
    QTest::newRow("shengzi without variant") << "../html/1/2/p5keWen/shiZi/" << "" << TemplateTypes{};
    // The shengzi words give no number without a variant, but that does not end the search: "nice"
    // still supplies number 1 and its own pair.
    QTest::newRow("shengzi without variant, group B")
        << "../html/1/2/p5keWen/shiZi/nice/" << "1" << TemplateTypes{tt("nice", 1)};
    // The number returned and the number recorded are separate values: the caller gets 1 while the
    // pair says 3. The mb2 row below does the same with 1 and 2.
    QTest::newRow("xiezi records 3") << "../html/1/2/xiezi4/a/" << "1" << TemplateTypes{tt("ydShengzi", 3)};
    QTest::newRow("fight 2") << "../html/1/2/fight7/fight2/" << "2" << TemplateTypes{tt("zici1", 2)};
    QTest::newRow("fight without variant") << "../html/1/2/fight7/x/" << "" << TemplateTypes{};
    QTest::newRow("find 3") << "../html/1/2/find7/find3/" << "3" << TemplateTypes{tt("zici2", 3)};
    // "bihua" is also the beginning of "bihua1", so the two rows together make sure that the
    // longer name gives 2 and the shorter one 1.
    QTest::newRow("write bihua1") << "../html/1/2/write7/bihua1/" << "2" << TemplateTypes{tt("shuxie", 2)};
    QTest::newRow("write bihua") << "../html/1/2/write7/bihua/" << "1" << TemplateTypes{tt("shuxie", 1)};
    QTest::newRow("shiZi with slash") << "../html/1/2/x/shiZi/" << "1" << TemplateTypes{tt("shizibiao", 1)};
    QTest::newRow("mb2 records 2") << "../html/1/2/mb27/a/" << "1" << TemplateTypes{tt("mubiao2", 2)};
    QTest::newRow("pinXi2 in group B") << "../html/1/2/pinXi2/kewen/" << "1" << TemplateTypes{tt("pinxi2", 1)};
    // One address can record two pairs while returning a single number. Lists are compared element
    // by element, so the order tupian1, tupian3 is part of the expectation.
    QTest::newRow("both groups") << "../html/1/2/imgTxt5/imgslide/" << "1"
                                 << TemplateTypes{tt("tupian1", 1), tt("tupian3", 1)};
    QTest::newRow("wNull2 recorded as wNull1") << "../html/1/2/wNull2x/a/" << "1" << TemplateTypes{tt("wNull1", 1)};
    QTest::newRow("nothing") << "../html/1/2/abc/def/" << "" << TemplateTypes{};
    QTest::newRow("empty") << "" << "" << TemplateTypes{};
}

void TestPageAddress::templateNumber()
{
    QFETCH(QString, url);
    TemplateTypes recorded;
    // This call fills the list, so it has to come before the list is compared. The list starts
    // empty, which lets the rows without a match show that nothing was added.
    QTEST(PageAddress::getUrlValue(url, QString(), PageAddress::TemplateNumber, &recorded), "number");
    QTEST(recorded, "recorded");
}

// A reading remembers page key and template number for addresses that differ only in the
// digits after the first of a run: another address of that shape, asked first, must not make
// the answer differ from the address's own.
void TestPageAddress::kindsAreRememberedByShape_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("twin");   // the same shape, asked first

    // The digit runs 1000001 and 1999999 both keep just their first digit, 1, and the other runs
    // agree in the same way, so the two addresses share one shape.
    QTest::newRow("ids and stamps") << "../html/1000001/2000001/imgslide3000001/imgslide/"
                                    << "../html/1999999/2555555/imgslide3987654/imgslide/";
    // 1 and 12 begin with the same digit, yet "fight1/" with its slash occurs in only one of the
    // two addresses. The pair is asked in both orders, because the first one asked is the one that
    // could leave a wrong answer behind.
    QTest::newRow("fight1/ and fight12/") << "../html/1/2/fight7/fight1/" << "../html/1/2/fight7/fight12/";
    QTest::newRow("fight12/ and fight1/") << "../html/1/2/fight7/fight12/" << "../html/1/2/fight7/fight1/";
    QTest::newRow("bihua2/ and bihua21/") << "../html/1/2/write7/bihua21/" << "../html/1/2/write7/bihua2/";
    QTest::newRow("mb1 before a stamp") << "../html/1/2/mb1230101/a/" << "../html/1/2/mb1999999/a/";
    QTest::newRow("mb2 alone and mb1 stamp") << "../html/1/2/mb2/a/" << "../html/1/2/mb2999/a/";
    QTest::newRow("szTab1 and szTab12") << "../html/1/2/p5keWen/shiZi/szTab12/" << "../html/1/2/p5keWen/shiZi/szTab1/";
    // Here the first digits themselves differ, so the answer for one must not be handed to the
    // other.
    QTest::newRow("wNull1 and wNull2") << "../html/1/2/wNull1/a/" << "../html/1/2/wNull2/a/";
    QTest::newRow("wNull12") << "../html/1/2/wNull12/a/" << "../html/1/2/wNull19/a/";
    QTest::newRow("pinXi2 stamp") << "../html/1/2/pinXi21234/kewen/" << "../html/1/2/pinXi29999/kewen/";
    QTest::newRow("keWenPinXi2") << "../html/1/2/keWenPinXi2/a/" << "../html/1/2/keWenPinXi23/a/";
    QTest::newRow("digits at the start") << "12imgslide/1/2/x/" << "19imgslide/1/2/x/";
    // The noncharacter U+FDD0 stands right after mb1, where the twin has its second digit. It must
    // not be mistaken for a shortened digit run.
    QTest::newRow("noncharacter in the address") << QString("../html/1/2/mb1") + QChar(0xFDD0) + "/a/"
                                                 << "../html/1/2/mb12/a/";
}

void TestPageAddress::kindsAreRememberedByShape()
{
    QFETCH(QString, url);
    QFETCH(QString, twin);
    // What the cache leans on: no word looked for starts with a digit or holds two in a row.
    const QRegularExpression digits("^[0-9]|[0-9][0-9]");
    // Words that broke this rule could match one address and miss another of the same shape: "12"
    // is in x12 but not in x13, and "2a" is in 12a but not in 13a. A new marker of that sort fails
    // here and is named in the message.
    for (const PageKeyTable::UrlMarker &m : PageKeyTable::urlMarkers())
        QVERIFY2(!digits.match(m.marker).hasMatch(), qPrintable(m.marker));

    PageAddress::KindCache cache;
    // The twin has to be asked first, so that its entry is already in the cache when the address
    // itself is looked up.
    cache.of(twin);
    const PageAddress::KindCache::Kind kind = cache.of(url);
    TemplateTypes recorded;
    // Read directly from the address, without the cache, this is the reference for the remembered
    // values.
    const QString number = PageAddress::getUrlValue(url, QString(), PageAddress::TemplateNumber, &recorded);
    QCOMPARE(kind.templateNumber, number);
    QCOMPARE(kind.recorded, recorded);
    QCOMPARE(kind.pageKey, PageKeyTable::pageKeyFromUrl(url));
    // A fresh cache gives the same.
    PageAddress::KindCache fresh;
    QCOMPARE(fresh.of(url).templateNumber, number);
}

void TestPageAddress::unknownKindIsEmpty()
{
    const QString url = QStringLiteral("../html/123/456/langDu789/kewen/");
    // The same address gives values for the known kinds in the tables above, so an empty result
    // here is due to the kind number alone.
    QCOMPARE(PageAddress::getUrlValue(url, "1", 0), QString());
    QCOMPARE(PageAddress::getUrlValue(url, "1", 7), QString());
}

void TestPageAddress::addressOfPage_data()
{
    QTest::addColumn<QString>("objName");
    QTest::addColumn<QString>("part2");
    QTest::addColumn<QString>("part1");
    QTest::addColumn<QString>("url");

    // The address is "../html/", lesson, column, first part, second part and entry page. The
    // second part brings its own slashes, so none is added around it.
    QTest::newRow("index") << "label_tupian_tupian1_3001" << "/imgslide/" << "imgslide3001"
                           << "../html/1001/2001/imgslide3001/imgslide/index.html";
    // The object name picks the entry page: shengzi leads to dialog.html, while the ydShengzi row
    // below, with its capital S, must still get index.html.
    QTest::newRow("shengzi dialog") << "label_tupian_shengzi_17" << "/shiZi/szTab1/" << "p17keWen"
                                    << "../html/1001/2001/p17keWen/shiZi/szTab1/dialog.html";
    QTest::newRow("ydShengzi index") << "label_tupian_ydShengzi_17" << "/xiezi/" << "x17"
                                     << "../html/1001/2001/x17/xiezi/index.html";
    // Folder names may contain %1 or %2. They must come out unchanged, which chained
    // QString::arg() calls would not ensure, since a later call replaces markers brought in by an
    // earlier one.
    QTest::newRow("percent stays") << "label_tupian_tupian1_1" << "/%2/" << "a%1"
                                   << "../html/1001/2001/a%1/%2/index.html";
}

void TestPageAddress::addressOfPage()
{
    QFETCH(QString, objName);
    QFETCH(QString, part2);
    QFETCH(QString, part1);
    QTEST(PageAddress::getFunctionUrlByName(objName, part2, part1, 1001, 2001), "url");
}

void TestPageAddress::entryPageRemoved_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected");
    QTest::newRow("index") << "../html/1/2/a/b/index.html" << "../html/1/2/a/b/";
    QTest::newRow("dialog") << "../html/1/2/a/b/dialog.html" << "../html/1/2/a/b/";
    QTest::newRow("every occurrence") << "../html/页/2/a/index.html?q=index.html" << "../html/页/2/a/?q=";
    QTest::newRow("one after the other") << "index.htmlindex.html" << "";
    QTest::newRow("both kinds") << "dialog.htmlindex.html" << "";
    // What a removal joins stays, as in the addresses written so far.
    QTest::newRow("joined by the removal") << "indindex.htmlex.html" << "index.html";
    // Cutting the inner dialog.html joins "dialog.htm" and "l" into a new dialog.html. The search
    // goes on behind the cut and does not look at the joined text again.
    QTest::newRow("joined, second word") << "dialog.htmdialog.htmll" << "dialog.html";
    // The first i starts a match that breaks off at the second one. The search must try again from
    // that second i, or the word would be missed.
    QTest::newRow("after a false start") << "iindex.html" << "i";
    // Shows the order of the two words: removing index.html first leaves "x/dialog.html/", and
    // removing dialog.html from that leaves "x//". The other way round, dialog.html would remain.
    QTest::newRow("index removed inside dialog") << "x/dialog.index.htmlhtml/" << "x//";
    QTest::newRow("cut short") << "../html/1/2/a/index.htm" << "../html/1/2/a/index.htm";
    QTest::newRow("empty") << "" << "";
}

void TestPageAddress::entryPageRemoved()
{
    QFETCH(QString, url);
    QFETCH(QString, expected);
    // Built from the raw characters, this copy has its own text. A plain QString copy would share
    // data with url and would change along with it, hiding the very fault the last comparison
    // looks for.
    const QString original(url.constData(), url.size());
    QCOMPARE(PageAddress::withoutEntryPage(url), expected);
    QString inPlace = url;   // shares the text of url
    PageAddress::removeEntryPage(inPlace);
    QCOMPARE(inPlace, expected);
    QCOMPARE(url, original);   // copied before the change, never changed under url
}

void TestPageAddress::entryPageFolders()
{
    // Both entry pages give the same folder parts.
    for (const char *entry : {"index.html", "dialog.html"}) {
        // The entry page is cut off before the parts are read, in the order the second part needs,
        // as it takes in what follows the third folder.
        const QString url = PageAddress::withoutEntryPage(QStringLiteral("../html/1/2/p5keWen/shiZi/") + entry);
        QCOMPARE(PageAddress::getUrlValue(url, QString(), PageAddress::FolderPart1), QStringLiteral("p5keWen"));
        QCOMPARE(PageAddress::getUrlValue(url, QString(), PageAddress::FolderPart2), QStringLiteral("/shiZi/"));
    }
}

void TestPageAddress::plainFolder_data()
{
    QTest::addColumn<QString>("part1");
    QTest::addColumn<QString>("part2");
    QTest::addColumn<bool>("plain");

    QTest::newRow("template page") << "imgslide3001" << "/imgslide/" << true;
    QTest::newRow("deep") << "p5keWen" << "/shiZi/szTab1/" << true;
    // An empty second part is accepted, an empty first part is not, as the row "empty first part"
    // shows.
    QTest::newRow("no sub-folder") << "imgslide3001" << "" << true;
    QTest::newRow("Chinese") << "图片3001" << "/图片/" << true;
    QTest::newRow("empty first part") << "" << "/imgslide/" << false;
    QTest::newRow("dot dot first") << ".." << "/x/" << false;
    QTest::newRow("dot first") << "." << "/x/" << false;
    QTest::newRow("dot dot later") << "a" << "/../../../etc/" << false;
    QTest::newRow("dot dot in the middle") << "a" << "/b/../../c/" << false;
    // The text is a\..\.. and holds no forward slash, so splitting at "/" alone would see one
    // harmless-looking name. Backslashes are therefore refused themselves.
    QTest::newRow("backslash") << "a\\..\\.." << "/x/" << false;
    QTest::newRow("drive") << "C:" << "/x/" << false;
    // A second part that is not empty must begin with a slash, because the parts are joined as
    // they are: "a" and "b/" would become the single folder "ab/".
    QTest::newRow("relative second part") << "a" << "b/" << false;
    QTest::newRow("control character") << "a\nb" << "/x/" << false;
    // Dots are refused only when "." or ".." is the whole folder name; inside a longer name such
    // as a..b they are allowed.
    QTest::newRow("dots in a name") << "a..b" << "/x.y/" << true;
}

void TestPageAddress::plainFolder()
{
    QFETCH(QString, part1);
    QFETCH(QString, part2);
    QTEST(PageAddress::isPlainFolder(part1, part2), "plain");
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestPageAddress)
#include "tst_pageaddress.moc"
