// The course-code catalogue: one row per rule, in the order the rules are tried.
#include "coursecodecatalogue.h"

#include <QtTest>

// Checks parseCourseCode, which turns a disk's descriptor into a title and appends records to
// g_listDiskCourse, and the small lookups for launchers and names. The list and g_strDiskDir are
// globals shared by the tests, so a test that parses clears the list and sets the folder first.
class TestCourseCodeCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void appendsToTheList();
    void launchers_data();
    void launchers();
    void names();
};

// A plain record code is subject digit, edition pair, grade digit and term letter: 1204a is
// Chinese, 20, grade 4, first term. A bundle passes its grade and term on to its records, so 1404a
// gives 3204a and 4204a.
void TestCourseCodeCatalogue::parse_data()
{
    QTest::addColumn<QString>("descriptor");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("records");   // "sub-code|launcher|title|subject|edition"
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QString>("term");

    QTest::newRow("1: English + S4") << "1404a" << "英语+自然拼读四年级上册"
        << QStringList{"3204a|vandi.exe|英语四年级上册·精装版|英语|精装版",
                       "4204a|pellocan.exe|自然拼读四年级上册·精装版|自然拼读|精装版"}
        << "四年级" << "上册";
    QTest::newRow("2: maths + S5") << "2403b" << "数学+思维训练三年级下册"
        << QStringList{"2203b|tovmel.exe|数学三年级下册·精装版|数学|精装版",
                       "5203b|drusko.exe|三年级下册思维训练·精装版|思维训练|精装版"}
        << "三年级" << "下册";
    QTest::newRow("3: Chinese + maths") << "1502a" << "语文+数学二年级上册"
        << QStringList{"1202a|tovrak.exe|语文二年级上册·精装版|语文|精装版",
                       "2202a|tovmel.exe|数学二年级上册·精装版|数学|精装版"}
        << "二年级" << "上册";
    QTest::newRow("4: S4") << "4201a" << "自然拼读一年级上册"
        << QStringList{"4201a|pellocan.exe|一年级上册自然拼读·精装版|自然拼读|精装版"} << "一年级" << "上册";
    QTest::newRow("5: three subjects") << "1605b" << "五年级下册精装版（语文+数学+英语）"
        << QStringList{"1205b|tovrak.exe|语文五年级下册·精装版|语文|精装版", "2205b|tovmel.exe|数学五年级下册·精装版|数学|精装版",
                       "3205b|vandi.exe|英语五年级下册·精装版|英语|精装版"}
        << "五年级" << "下册";
    // English gets the pair 10 as the Oxford edition here, while the plain code 3101b below reads
    // 10 as the simple edition. The title has ASCII brackets where the row above has full-width
    // ones, and the comparison is exact.
    QTest::newRow("6: contains 170, Oxford English") << "1706a" << "六年级上册精装版(语文+数学+英语)"
        << QStringList{"1206a|tovrak.exe|语文六年级上册·精装版|语文|精装版", "2206a|tovmel.exe|数学六年级上册·精装版|数学|精装版",
                       "3106a|vandi.exe|英语六年级上册·牛津版|英语|牛津版"}
        << "六年级" << "上册";
    // Read by position all the same: the grade digit is "0" (no grade), the term letter "4" (no term).
    QTest::newRow("6: 170 not at the start") << "21704a" << "精装版(语文+数学+英语)"
        << QStringList{"12004|tovrak.exe|语文·精装版|语文|精装版", "22004|tovmel.exe|数学·精装版|数学|精装版",
                       "31004|vandi.exe|英语·牛津版|英语|牛津版"}
        << "" << "";
    QTest::newRow("7: series, first volume") << "6201a" << "国学启蒙第一辑"
        << QStringList{"6201a|kamiru.exe|国学启蒙第一辑|国学启蒙|第一辑"} << "一年级" << "上册";
    // The fourth digit gives both volume and grade: 6202a is the second volume and 二年级.
    QTest::newRow("8: series, second volume") << "c6202a-x" << "国学启蒙第二辑"
        << QStringList{"6202a|kamiru.exe|国学启蒙第二辑|国学启蒙|第二辑"} << "二年级" << "上册";
    QTest::newRow("9: series, third volume") << "6203a" << "国学启蒙第三辑"
        << QStringList{"6203a|kamiru.exe|国学启蒙第三辑|国学启蒙|第三辑"} << "三年级" << "上册";
    QTest::newRow("10: contains 520") << "5204a" << "四年级上册思维训练·精装版"
        << QStringList{"5204a|drusko.exe|四年级上册思维训练·精装版|思维训练|精装版"} << "四年级" << "上册";
    QTest::newRow("11: plain code, c and text after -") << "c1204a-123456" << "语文四年级上册·精装版"
        << QStringList{"1204a|tovrak.exe|语文四年级上册·精装版|语文|精装版"} << "四年级" << "上册";
    QTest::newRow("11: English, simple edition") << "3101b" << "英语一年级下册·简装版"
        << QStringList{"3101b|vandi.exe|英语一年级下册·简装版|英语|简装版"} << "一年级" << "下册";
    // With no dash to cut at, the line end stays in the record's code, though the title is
    // unaffected.
    QTest::newRow("11: without -, line end kept") << "c2306b\n" << "数学六年级下册·教师版"
        << QStringList{"2306b\n|tovmel.exe|数学六年级下册·教师版|数学|教师版"} << "六年级" << "下册";
    QTest::newRow("11: non-digit grade") << "120xa" << "语文上册·精装版"
        << QStringList{"120xa|tovrak.exe|语文上册·精装版|语文|精装版"} << "" << "上册";
    // 7 names no subject, yet grade, term and edition still make a title. The last two columns are
    // not compared here, as parse() checks them once per record.
    QTest::newRow("unknown subject: a title, no record") << "7301a" << "一年级上册·教师版" << QStringList() << "" << "";
    QTest::newRow("empty descriptor") << "" << "·" << QStringList() << "" << "";
}

void TestCourseCodeCatalogue::parse()
{
    QFETCH(QString, descriptor);
    QFETCH(QString, title);
    QFETCH(QStringList, records);
    QFETCH(QString, grade);
    QFETCH(QString, term);

    g_listDiskCourse.clear();
    // Must be set before the call, as the records take their strDir from this global.
    g_strDiskDir = QStringLiteral("/media/teacher/COURSE/");
    QCOMPARE(parseCourseCode(descriptor), title);
    // QCOMPARE leaves the function on a mismatch, so at(i) below cannot run past the list.
    QCOMPARE(g_listDiskCourse.size(), records.size());
    for (int i = 0; i < records.size(); ++i) {
        const struDiskCourse &c = g_listDiskCourse.at(i);
        QCOMPARE(QStringList({c.strCourseNameFrom, c.strExeName, c.strCourseName, c.strKeMu, c.strBanBen})
                     .join(QLatin1Char('|')),
                 records.at(i));
        QCOMPARE(c.strNianJi, grade);
        QCOMPARE(c.strXueQi, term);
        QCOMPARE(c.strDir, QStringLiteral("/media/teacher/COURSE/"));
    }
}

void TestCourseCodeCatalogue::appendsToTheList()
{
    g_listDiskCourse.clear();
    g_strDiskDir = QStringLiteral("/media/a/");
    parseCourseCode(QStringLiteral("1204a"));
    g_strDiskDir = QStringLiteral("/media/b/");
    parseCourseCode(QStringLiteral("1605b"));
    // One record from 1204a and three from 1605b; the earlier one keeps the folder of its own
    // disk.
    QCOMPARE(g_listDiskCourse.size(), 4);
    QCOMPARE(g_listDiskCourse.first().strDir, QStringLiteral("/media/a/"));
    QCOMPARE(g_listDiskCourse.last().strDir, QStringLiteral("/media/b/"));
}

void TestCourseCodeCatalogue::launchers_data()
{
    QTest::addColumn<QString>("digit");
    QTest::addColumn<QString>("launcher");
    QTest::newRow("1") << "1" << "tovrak.exe";
    QTest::newRow("2") << "2" << "tovmel.exe";
    // The English records in parse_data do name vandi.exe; this lookup by digit alone gives
    // nothing for 3.
    QTest::newRow("3: the player picks the English one") << "3" << "";
    QTest::newRow("4") << "4" << "pellocan.exe";
    QTest::newRow("5") << "5" << "drusko.exe";
    QTest::newRow("6") << "6" << "kamiru.exe";
    QTest::newRow("other") << "7" << "";
    QTest::newRow("empty") << "" << "";
}

void TestCourseCodeCatalogue::launchers()
{
    QFETCH(QString, digit);
    QFETCH(QString, launcher);
    QCOMPARE(launcherForSubject(digit), launcher);
}

void TestCourseCodeCatalogue::names()
{
    QCOMPARE(subjectName(QStringLiteral("2")), QStringLiteral("数学"));
    // 4 has no name in this lookup, although the 4201a record carries the subject 自然拼读.
    QCOMPARE(subjectName(QStringLiteral("4")), QString());
    QCOMPARE(editionName(QStringLiteral("10")), QStringLiteral("简装版"));
    QCOMPARE(editionName(QStringLiteral("40")), QString());
    QCOMPARE(gradeName(6), QStringLiteral("六年级"));
    // 0 and 7 lie just outside the six grades and give an empty name.
    QCOMPARE(gradeName(0), QString());
    QCOMPARE(gradeName(7), QString());
    QCOMPARE(termName(QStringLiteral("b")), QStringLiteral("下册"));
    // Term letters are matched by case: b is known, a capital A is not.
    QCOMPARE(termName(QStringLiteral("A")), QString());
}

QTEST_GUILESS_MAIN(TestCourseCodeCatalogue)
#include "tst_coursecodecatalogue.moc"
