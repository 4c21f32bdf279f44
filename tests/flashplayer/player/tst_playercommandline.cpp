/*
 * Checks how PlayerCommandLine::parse turns an argument list into a movie and a user type, using a
 * table of lists and expected results. parse_data fills the table and Qt Test runs parse once for
 * each row, fetching the columns by name. One more test goes through the argc/argv overload with a
 * path in the local 8-bit encoding. The rows fix these rules: option names match by case, the
 * later of two values wins, and a user type that is absent or unreadable gives 0.
 */
#include "playercommandline.h"

#include <QtTest>

class TestPlayerCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("movie");
        QTest::addColumn<int>("userType");
        const QString p = QStringLiteral("/opt/vemo/vemo_flashplayer");
        QTest::newRow("as vemo starts it") << QStringList{p, "-url", "/c/start.swf", "-user_type", "2"} << "/c/start.swf" << 2;
        QTest::newRow("no arguments") << QStringList{p} << "" << 0;
        QTest::newRow("nothing at all") << QStringList{} << "" << 0;
        QTest::newRow("url last") << QStringList{p, "-url"} << "" << 0;
        QTest::newRow("user type last") << QStringList{p, "-url", "a.swf", "-user_type"} << "a.swf" << 0;
        QTest::newRow("empty movie") << QStringList{p, "-url", "", "-user_type", "3"} << "" << 3;
        QTest::newRow("user type not a number") << QStringList{p, "-url", "a.swf", "-user_type", "teacher"} << "a.swf" << 0;
        QTest::newRow("user type given twice") << QStringList{p, "-url", "a.swf", "-user_type", "3", "-user_type", "5"} << "a.swf" << 5;
        // The later value wins even when it is no number: the 3 read first is replaced by 0, not
        // kept as a fallback.
        QTest::newRow("later bad user type") << QStringList{p, "-user_type", "3", "-url", "a.swf", "-user_type", "x"} << "a.swf" << 0;
        QTest::newRow("negative user type") << QStringList{p, "-url", "a.swf", "-user_type", "-1"} << "a.swf" << -1;
        QTest::newRow("hexadecimal is not decimal") << QStringList{p, "-url", "a.swf", "-user_type", "0x10"} << "a.swf" << 0;
        QTest::newRow("movie given twice") << QStringList{p, "-url", "first.swf", "-url", "second.swf"} << "second.swf" << 0;
        // Taking a value does not use up the word: "-user_type" becomes the movie and is then
        // still seen as an option, which takes 7.
        QTest::newRow("value read as option too") << QStringList{p, "-url", "-user_type", "7"} << "-user_type" << 7;
        QTest::newRow("case matters") << QStringList{p, "-URL", "a.swf", "-User_Type", "4"} << "" << 0;
        QTest::newRow("other arguments ignored") << QStringList{p, "--url=a.swf", "x", "-url", "b.swf", "y"} << "b.swf" << 0;
        QTest::newRow("program path is compared too") << QStringList{"-url", "a.swf"} << "a.swf" << 0;
        QTest::newRow("address") << QStringList{p, "-url", "http://127.0.0.1:8080/files/course/c1101a/start.swf"}
                                 << "http://127.0.0.1:8080/files/course/c1101a/start.swf" << 0;
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, movie);
        QFETCH(int, userType);
        const PlayerCommandLine line = PlayerCommandLine::parse(arguments);
        QCOMPARE(line.movie, movie);
        QCOMPARE(line.userType, userType);
    }

    void processArgumentsInLocalCodePage()
    {
        // A named array, because argv needs a writable char pointer that stays valid until parse
        // has returned.
        QByteArray path = QStringLiteral("/课程/第一课/start.swf").toLocal8Bit();
        char program[] = "vemo_flashplayer";
        char url[] = "-url";
        char *argv[] = {program, url, path.data()};
        QCOMPARE(PlayerCommandLine::parse(3, argv).movie, QStringLiteral("/课程/第一课/start.swf"));
    }
};

QTEST_GUILESS_MAIN(TestPlayerCommandLine)
#include "tst_playercommandline.moc"
