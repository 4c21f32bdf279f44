// The recognition table's data file: the empty table, characters and words kept apart, readings
// of words, analyses and pictures (red entries with their log objects), audio names holding ",",
// missing audio names, words whose readings do not fit, and hostile values.

#include "renzitablefile.h"
#include "scriptdatareader.h"

#include <QtTest>

namespace {

using Row = RenZiTableFile::Row;

// A row for the fonts list. The character flag decides this, and showText follows the display
// form: "天(tiān)" with a reading, plain "天" without one.
Row character(const QString &zi, const QString &py, const QString &audio = QString())
{
    Row r;
    r.ziCi = zi;
    r.pinYin = py;
    r.audio = audio;
    r.showText = py.isEmpty() ? zi : zi + "(" + py + ")";
    r.character = true;
    return r;
}

// A row for the words list. Only showText is filled, since the writer derives the name and the
// readings from it.
Row word(const QString &showText, const QString &audio = QString())
{
    Row r;
    r.showText = showText;
    r.audio = audio;
    return r;
}

// Goes through the script reader as a page file would, so quoting and escapes are tested along
// with the table's own structure.
QList<struShengZiZiCi> readText(const QString &text)
{
    ScriptDataReader reader;
    reader.loadText(text);
    return RenZiTableFile::read(reader.value());
}

} // namespace

// Most cases write rows and read them back. The file ties its lists together by position: songs[0]
// runs parallel to fonts, songs[1] to words, and fontLog to the red fonts in order. A change to
// one list must keep the others in step.
class TstRenZiTableFile : public QObject
{
    Q_OBJECT

private slots:
    void emptyTable()
    {
        const QString text = RenZiTableFile::text({});
        QCOMPARE(text, QStringLiteral("txData = {songs:[[],[]],fonts:[],words:[],fontLog:[],wordLog:[]};"));
        QVERIFY(readText(text).isEmpty());
    }

    // The rows go in as word, character, word and come back as character, word, word, because the
    // two kinds are saved in separate lists. Order within a kind is kept.
    void wordCharacterWordIsSavedCharactersFirst()
    {
        Row dajia = word("大(dà)家", "dajia.mp3");
        Row tian = character("天", "tiān ");
        Row shanshui = word("山(shān)水(shuǐ)");
        const QString text = RenZiTableFile::text({dajia, tian, shanshui});
        // The exact text is compared, including the comma after each fonts and words entry, the
        // empty audio names that hold a place, and the trailing blank of "tiān ".
        QCOMPARE(text, QStringLiteral("txData = {songs:[[\"\"],[\"dajia.mp3\",\"\"]],fonts:[{name:\"天\",py:\"tiān \"},],"
                                      "words:[{name:\"大家\",py:[\"dà\",\"\"]},{name:\"山水\",py:[\"shān\",\"shuǐ\"]},],"
                                      "fontLog:[],wordLog:[]};"));
        const QList<struShengZiZiCi> back = readText(text);
        QCOMPARE(back.size(), 3);
        QCOMPARE(back.at(0).strZiCi, QStringLiteral("天"));
        QCOMPARE(back.at(0).strType, QStringLiteral("zi"));
        QCOMPARE(back.at(0).strShowText, QStringLiteral("天(tiān )"));
        QCOMPARE(back.at(0).strAudio, QString());
        QCOMPARE(back.at(1).strZiCi, QStringLiteral("大家"));
        QCOMPARE(back.at(1).strType, QStringLiteral("ci"));
        // The readings "dà" and "" are joined with a blank, hence the blank at the end.
        QCOMPARE(back.at(1).strPinYin, QStringLiteral("dà "));
        QCOMPARE(back.at(1).strShowText, QStringLiteral("大(dà)家"));
        QCOMPARE(back.at(1).strAudio, QStringLiteral("dajia.mp3"));
        QCOMPARE(back.at(2).strShowText, QStringLiteral("山(shān)水(shuǐ)"));
    }

    void analysisAndPicture_data()
    {
        QTest::addColumn<QString>("jieXi");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("fontLog");
        QTest::addColumn<QString>("jieXiBack");
        // Each non-empty line becomes one logArr element. The empty line is dropped, so this
        // analysis does not come back as it was typed.
        QTest::newRow("three lines, second empty") << "一\n\n三" << "" << "fontLog:[{logArr:[\"一\",\"三\"],logImg:\"\"},]"
                                                   << "一\n三";
        // A picture alone is enough for a log object and the red mark; logArr is then empty.
        QTest::newRow("picture without analysis") << "" << "p.png" << "fontLog:[{logArr:[],logImg:\"p.png\"},]" << "";
        QTest::newRow("neither") << "" << "" << "fontLog:[]" << "";
    }
    void analysisAndPicture()
    {
        QFETCH(QString, jieXi);
        QFETCH(QString, picture);
        QFETCH(QString, fontLog);
        QFETCH(QString, jieXiBack);
        Row r = character("天", "tiān");
        r.jieXi = jieXi;
        r.picture = picture;
        const QString text = RenZiTableFile::text({r});
        QVERIFY(text.contains(fontLog));
        // The red mark must agree with the log. An entry marked without a log, or the reverse,
        // would shift the logs of the entries after it.
        QCOMPARE(text.contains("red:true"), !jieXi.isEmpty() || !picture.isEmpty());
        const struShengZiZiCi back = readText(text).value(0);
        QCOMPARE(back.strJieXi, jieXiBack);
        QCOMPARE(back.strTuPian, picture);
        QCOMPARE(back.bRed, !jieXi.isEmpty() || !picture.isEmpty());
    }

    // Audio names are separate array elements, so a comma inside one must not split it or move the
    // names that follow.
    void audioNameWithACommaStaysOne()
    {
        Row r = character("天", "tiān", "a,b.mp3");
        Row w = word("大家", "c,d.mp3");
        const QList<struShengZiZiCi> back = readText(RenZiTableFile::text({r, w}));
        QCOMPARE(back.size(), 2);
        QCOMPARE(back.at(0).strAudio, QStringLiteral("a,b.mp3"));
        QCOMPARE(back.at(1).strAudio, QStringLiteral("c,d.mp3"));
    }

    void missingAudioNamesKeepTheEntries()
    {
        // A songs list shorter than its entries: the entries load, without audio.
        const QList<struShengZiZiCi> back =
            readText("txData = {songs:[[\"a.mp3\"],[]],fonts:[{name:\"天\",py:\"\"},{name:\"地\",py:\"\"},],"
                     "words:[{name:\"大家\",py:[\"\",\"\"]},],fontLog:[],wordLog:[]};");
        QCOMPARE(back.size(), 3);
        QCOMPARE(back.at(0).strAudio, QStringLiteral("a.mp3"));
        // 地 is the second character but songs[0] has one name only, so its place is missing and
        // reads as empty.
        QCOMPARE(back.at(1).strAudio, QString());
        QCOMPARE(back.at(2).strAudio, QString());
        // Older files join the names into one text.
        QCOMPARE(readText("txData = {songs:\"\",fonts:[{name:\"天\",py:\"\"}]};").size(), 1);
    }

    // Logs are handed out to the red entries in order: 天 takes the only one, and 地 stays without
    // an analysis but is still loaded.
    void moreRedEntriesThanLogs()
    {
        const QList<struShengZiZiCi> back =
            readText("txData = {songs:[[\"\",\"\"],[]],fonts:[{name:\"天\",py:\"\",red:true},{name:\"地\",py:\"\",red:true},],"
                     "words:[],fontLog:[{logArr:[\"说明\"],logImg:\"\"},],wordLog:[]};");
        QCOMPARE(back.size(), 2);
        QCOMPARE(back.at(0).strJieXi, QStringLiteral("说明"));
        QCOMPARE(back.at(1).strJieXi, QString());
    }

    // Readings are matched to the name's characters by position. With too few, the last characters
    // go without brackets; with too many, the extra "x" is dropped.
    void wordReadingsThatDoNotFit_data()
    {
        QTest::addColumn<QString>("py");
        QTest::addColumn<QString>("showText");
        QTest::newRow("fewer readings") << "[\"dà\"]" << "大(dà)家";
        QTest::newRow("more readings") << "[\"dà\",\"jiā\",\"x\"]" << "大(dà)家(jiā)";
        QTest::newRow("no readings") << "[]" << "大家";
    }
    void wordReadingsThatDoNotFit()
    {
        QFETCH(QString, py);
        QFETCH(QString, showText);
        // This text has no fontLog or wordLog at all, and the word must still load.
        const struShengZiZiCi back =
            readText("txData = {songs:[[],[\"\"]],fonts:[],words:[{name:\"大家\",py:" + py + "},]};").value(0);
        QCOMPARE(back.strShowText, showText);
        // The word's characters survive a save.
        Row again = word(back.strShowText);
        // The rebuilt display text is split again by the writer, so brackets put in the wrong
        // place would change the saved name.
        QCOMPARE(readText(RenZiTableFile::text({again})).value(0).strZiCi, QStringLiteral("大家"));
    }

    void unclosedReadingOfAWordEnds()
    {
        const QString text = RenZiTableFile::text({word("大(dà")});
        QVERIFY(text.contains("{name:\"大\",py:[\"dà\"]}"));
    }

    void hostileValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("double quote") << "\"";
        QTest::newRow("backslash") << "\\";
        QTest::newRow("script end") << "</script>";
        QTest::newRow("statement text") << "好') OR 1=1 --";
    }
    // The value is put into the name, the reading, the audio name and both analysis lines, so each
    // of them has to be quoted.
    void hostileValues()
    {
        QFETCH(QString, value);
        Row r = character("天" + value, value, "a" + value + ".mp3");
        r.jieXi = value + "\n" + value;
        const QString text = RenZiTableFile::text({r});
        // Inside a script element this sequence would end the script even within a quoted string,
        // so it must not appear literally.
        QVERIFY(!text.contains("</script"));
        const struShengZiZiCi back = readText(text).value(0);
        QCOMPARE(back.strZiCi, r.ziCi);
        QCOMPARE(back.strPinYin, value);
        QCOMPARE(back.strJieXi, r.jieXi);
        // The audio name comes back as written, bare or not.
        QCOMPARE(back.strAudio, r.audio);
    }

    // Names that are no bare file names are kept as written (the table shows no such picture
    // and never opens it) and written back unchanged.
    void mediaNamesAreKeptAsWritten()
    {
        const QString text = "txData = {songs:[[\"../../../victim.txt\"],[]],fonts:[{name:\"天\",py:\"\",red:true},],"
                             "words:[],fontLog:[{logArr:[],logImg:\"../../x.png\"},],wordLog:[]};";
        const struShengZiZiCi back = readText(text).value(0);
        QCOMPARE(back.strAudio, QStringLiteral("../../../victim.txt"));
        QCOMPARE(back.strTuPian, QStringLiteral("../../x.png"));
        Row r = character("天", "", back.strAudio);
        r.picture = back.strTuPian;
        // The comparison covers the whole text, so the fixture above has to keep the writer's own
        // layout, trailing commas included.
        QCOMPARE(RenZiTableFile::text({r}), text);
    }
};

QTEST_APPLESS_MAIN(TstRenZiTableFile)
#include "tst_renzitablefile.moc"
