// The new-character page's data file: a page of three characters read and written back byte for
// byte, the writer's rules for memory aids, words, the sentence, look-alike rows, the video folder
// and the picture name, the strip order of a save, and hostile values (quotes, backslashes,
// markup, "../" media names).

#include "scriptdatareader.h"
#include "shengzicardfile.h"

#include <QtTest>

namespace {

// This is exactly what the writer produces for template type 1, and the round trip compares it
// byte for byte, so member order, spacing and quotes all count. The records are a full one, an
// almost empty one and a mixed one. The keys of "by" must stand in ascending order (夫 before 夭),
// because reading sorts them.
const char kThreeCharacters[] =
    "szData ={data_arr:["
    "{font:[\"天\",\"tiān\",\"tian.mp3\"],videoSrc:\"../media/tian.mp4\","
    "fontFx:[\"音序:T\",\"部首:大\",\"结构:独体字\",\"反义词:地\",\"笔画数:4\"],bs:\"tian_bs.png\","
    "sy:[\"天空；一昼夜。\",\"tian_sy.mp3\"],sz_bg:\"tian.png\",jf:[[\"“一”和“大”合成天。\",\"tian_jf.png\"]],"
    "zc:[[\"<span class='main-color'>天空</span>\",\"tiankong.mp3\"],[\"<span class='zc-py'>今<i>jīn</i></span>天\",\"\"]],"
    "zj:[\"蓝蓝的<span class='main-color'>天空</span>。\",\"tian_zj.mp3\"],"
    "by:{\"夫\":[\"丈夫\",\"\",\"夫人\"],\"夭\":[\"夭折\",\"\",\"\"]},sxts:[\"两横上短下长。\",\"tian_sx.mp3\"]},"
    "{font:[\"地\",\"dì\",\"\"],videoSrc:\"\",fontFx:[],bs:\"\",sy:[\"\",\"\"],sz_bg:\"\",jf:[[\"\",\"\"]],zc:[[\"\"]],"
    "zj:[\"\",\"\"],by:\"\",sxts:[\"\",\"\"]},"
    "{font:[\"人\",\"rén\",\"\"],videoSrc:\"\",fontFx:[\"部首:人\"],bs:\"\",sy:[\"能制造工具的高等动物。\",\"\"],sz_bg:\"\","
    "jf:[[\"一撇一捺。\",\"\"]],zc:[[\"<span class='main-color'>人们</span>\",\"\"],[\"大人\",\"\"]],"
    "zj:[\"<span class='main-color'>人们</span>在公园里散步。\",\"\"],by:{\"入\":[\"入口\",\"出入\",\"\"]},"
    "sxts:[\"撇捺舒展。\",\"\"]}"
    "]}";

// Parses the text and hands the resulting value to the card reader; a text that holds no page
// gives an empty list.
QList<struShengZiInfo> readText(const QString &text)
{
    ScriptDataReader reader;
    reader.loadText(text);
    return ShengZiCardFile::read(reader.value());
}

// A record with nothing but its character, so that a test shows the effect of just the fields it
// sets.
struShengZiInfo character(const QString &c)
{
    struShengZiInfo r;
    r.shengzi = c;
    return r;
}

// The text of one member of the single record of a written page.
QString memberOf(const QString &page, const QString &member)
{
    // Looks for the member after a comma first, then as the first one of an object; the added 1
    // skips that separator. This is a plain text search that takes the first hit, so the page
    // should hold one record, and no earlier value may contain the same ",name:" text.
    const int start = page.indexOf("," + member + ":") >= 0 ? page.indexOf("," + member + ":") + 1
                                                              : page.indexOf("{" + member + ":") + 1;
    int end = start;
    int depth = 0;
    bool quoted = false;
    for (; end < page.size(); ++end) {
        const QChar ch = page.at(end);
        // Brackets and commas inside a quoted string are content. A backslash skips the character
        // after it, so an escaped quote does not end the string.
        if (quoted) {
            if (ch == '\\')
                ++end;
            else if (ch == '"')
                quoted = false;
            continue;
        }
        if (ch == '"')
            quoted = true;
        else if (ch == '[' || ch == '{')
            ++depth;
        else if (ch == ']' || ch == '}') {
            // A closing bracket at depth 0 belongs to the enclosing record, which is how its last
            // member ends. In "by:{...},sxts" the inner brace is matched first and the comma after
            // it ends the member.
            if (depth == 0)
                break;
            --depth;
        } else if (ch == ',' && depth == 0)
            break;
    }
    return page.mid(start, end - start);
}

} // namespace

// The tests work in three ways: reading a fixture, comparing single members of written text
// through memberOf, and writing and then reading again. Writing normalizes some input, such as
// empty rows and the order of look-alike rows, so a round trip is exact only for data already in
// that form.
class TstShengZiCardFile : public QObject
{
    Q_OBJECT

private slots:
    // The count is checked first, so a record lost in reading shows up as such and not as a long
    // text difference.
    void threeCharactersRoundTrip()
    {
        const QString fixture = QString::fromUtf8(kThreeCharacters);
        const QList<struShengZiInfo> records = readText(fixture);
        QCOMPARE(records.size(), 3);
        QCOMPARE(ShengZiCardFile::text(records, 1), fixture);
    }

    // Shows how the page's form maps to the edit form: the video loses its folder, "音序:T" becomes
    // the plain value T, and the markup around words and readings is taken off again.
    void fieldsOfARecord()
    {
        const QList<struShengZiInfo> records = readText(QString::fromUtf8(kThreeCharacters));
        const struShengZiInfo &tian = records.at(0);
        QCOMPARE(tian.shengzi, QStringLiteral("天"));
        QCOMPARE(tian.duyin, QStringLiteral("tiān"));
        QCOMPARE(tian.duyinWave, QStringLiteral("tian.mp3"));
        QCOMPARE(tian.shipinVideo, QStringLiteral("tian.mp4"));
        QCOMPARE(tian.yinxu, QStringLiteral("T"));
        QCOMPARE(tian.bushou, QStringLiteral("大"));
        QCOMPARE(tian.fanyizi, QStringLiteral("地"));
        QCOMPARE(tian.bihua, QStringLiteral("4"));
        QCOMPARE(tian.jinyizi, QString());
        QCOMPARE(tian.tupian, QStringLiteral("tian.png"));
        // The zc-py span with its i element turns back into a bracketed reading: 今 with jīn
        // becomes "今(jīn)天". The highlight around 天空 leaves no trace.
        QCOMPARE(tian.zuciList, (QStringList{"天空", "今(jīn)天"}));
        QCOMPARE(tian.zuciWaveList, (QStringList{"tiankong.mp3", ""}));
        QCOMPARE(tian.zaoju, QStringLiteral("蓝蓝的天空。"));
        // The middle word of 夫 is empty but keeps its comma, so 夫人 stays the third word.
        QCOMPARE(tian.bianyongList, (QStringList{"夫---丈夫,,夫人", "夭---夭折,,"}));
        // Fields the page does not keep come back empty.
        QCOMPARE(tian.jieshi, QString());
        QCOMPARE(tian.zuci, QString());
        // An empty row in the file gives a list with one empty entry, not an empty list.
        QCOMPARE(records.at(1).jifaList, QStringList{""});
        QCOMPARE(records.at(1).zuciList, QStringList{""});
    }

    // A row is dropped only when both its text and its picture are empty: of the three rows in the
    // first case, the middle one goes and the picture-only one stays. A single empty row is still
    // written as one empty pair, while a list without rows gives "[]".
    void memoryAids_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("pictures");
        QTest::addColumn<QString>("jf");
        QTest::newRow("text only, empty, picture only")
            << QStringList{"记", "", ""} << QStringList{"", "", "p.png"} << "jf:[[\"记\",\"\"],[\"\",\"p.png\"]]";
        QTest::newRow("one empty row") << QStringList{""} << QStringList{""} << "jf:[[\"\",\"\"]]";
        QTest::newRow("no rows") << QStringList{} << QStringList{} << "jf:[]";
        // An empty first row keeps the rows after it.
        QTest::newRow("empty first row") << QStringList{"", "记"} << QStringList{"", ""} << "jf:[[\"记\",\"\"]]";
    }
    void memoryAids()
    {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, pictures);
        QFETCH(QString, jf);
        struShengZiInfo r = character("天");
        r.jifaList = texts;
        r.jifaPicList = pictures;
        QCOMPARE(memberOf(ShengZiCardFile::text({r}, 1), "jf"), jf);
    }

    // Empty words are dropped together with their audio, so "b.mp3" vanishes and 今天 keeps "c.mp3".
    // The first word written is highlighted in the word list and at each place where it occurs in
    // the sentence.
    void words_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("audios");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("zc");
        QTest::addColumn<QString>("zj");
        QTest::newRow("second word empty")
            << QStringList{"天空", "", "今天"} << QStringList{"a.mp3", "b.mp3", "c.mp3"} << "天空和天空"
            << "zc:[[\"<span class='main-color'>天空</span>\",\"a.mp3\"],[\"今天\",\"c.mp3\"]]"
            << "zj:[\"<span class='main-color'>天空</span>和<span class='main-color'>天空</span>\",\"\"]";
        // The word is stored with its bracketed reading, and "大(dà)家" does not occur in "大家好", so
        // the sentence gets no highlight.
        QTest::newRow("reading in a word")
            << QStringList{"大(dà)家"} << QStringList{""} << "大家好"
            << "zc:[[\"<span class='main-color'><span class='zc-py'>大<i>dà</i></span>家</span>\",\"\"]]"
            << "zj:[\"大家好\",\"\"]";
        // The empty word is written as an array with one element and no audio name, unlike the
        // empty memory aid, which keeps both.
        QTest::newRow("one empty word") << QStringList{""} << QStringList{""} << "" << "zc:[[\"\"]]" << "zj:[\"\",\"\"]";
        // An empty first row keeps the words after it; the first word written is highlighted.
        QTest::newRow("empty first word")
            << QStringList{"", "今天"} << QStringList{"", "c.mp3"} << "今天晴"
            << "zc:[[\"<span class='main-color'>今天</span>\",\"c.mp3\"]]"
            << "zj:[\"<span class='main-color'>今天</span>晴\",\"\"]";
        // Typed markup is escaped while the writer's own highlight span stays real markup, so the
        // two have to be kept apart: escaping the finished text would destroy the highlight.
        QTest::newRow("markup typed stays text")
            << QStringList{"<b>天</b>"} << QStringList{""} << "<img src=x onerror=alert(1)>"
            << "zc:[[\"<span class='main-color'>&lt;b&gt;天&lt;/b&gt;</span>\",\"\"]]"
            << "zj:[\"&lt;img src=x onerror=alert(1)&gt;\",\"\"]";
    }
    void words()
    {
        QFETCH(QStringList, words);
        QFETCH(QStringList, audios);
        QFETCH(QString, sentence);
        QFETCH(QString, zc);
        QFETCH(QString, zj);
        struShengZiInfo r = character("天");
        r.zuciList = words;
        r.zuciWaveList = audios;
        r.zaoju = sentence;
        const QString page = ShengZiCardFile::text({r}, 1);
        QCOMPARE(memberOf(page, "zc"), zc);
        QCOMPARE(memberOf(page, "zj"), zj);
        // Read back: the non-empty words in their edit form, the sentence as typed.
        const struShengZiInfo back = readText(page).value(0);
        // Builds the list expected after reading: the words without the empty ones, or one empty
        // entry if nothing is left, matching the single empty row that gets written.
        QStringList nonEmpty;
        for (const QString &w : words) {
            if (!w.isEmpty())
                nonEmpty << w;
        }
        if (nonEmpty.isEmpty())
            nonEmpty << "";
        QCOMPARE(back.zuciList, nonEmpty);
        // The highlight spans and escapes must both be undone, or each save would add another
        // layer to the sentence.
        QCOMPARE(back.zaoju, sentence);
    }

    // Covers the way from "character---word,word,word" rows to an object keyed by the character,
    // and back.
    void lookAlikeRows()
    {
        struShengZiInfo r = character("天");
        // The rows are given in descending order. The writer keeps that order, and only reading
        // sorts them.
        r.bianyongList = QStringList{"夭---夭折,,", "夫---丈夫,夫人,"};
        const QString page = ShengZiCardFile::text({r}, 1);
        QCOMPARE(memberOf(page, "by"), QStringLiteral("by:{\"夭\":[\"夭折\",\"\",\"\"],\"夫\":[\"丈夫\",\"夫人\",\"\"]}"));
        // Read back in ascending order of the characters.
        QCOMPARE(readText(page).value(0).bianyongList, (QStringList{"夫---丈夫,夫人,", "夭---夭折,,"}));

        // When the first row has no character, the whole member becomes an empty text and the 夫
        // row after it is not written either. This differs from memory aids and words, where an
        // empty first row keeps the later ones.
        r.bianyongList = QStringList{"---a,b,c", "夫---丈夫,,"};
        QCOMPARE(memberOf(ShengZiCardFile::text({r}, 1), "by"), QStringLiteral("by:\"\""));
        r.bianyongList.clear();
        QCOMPARE(memberOf(ShengZiCardFile::text({r}, 1), "by"), QStringLiteral("by:\"\""));
    }

    // The folder depends on the course type: type 1 writes "../media/" and type 2 writes "media/".
    void videoFolder_data()
    {
        QTest::addColumn<int>("muBanType");
        QTest::addColumn<QString>("videoSrc");
        QTest::newRow("PC course") << 1 << "videoSrc:\"../media/v.mp4\"";
        QTest::newRow("mobile course") << 2 << "videoSrc:\"media/v.mp4\"";
    }
    void videoFolder()
    {
        QFETCH(int, muBanType);
        QFETCH(QString, videoSrc);
        struShengZiInfo r = character("天");
        r.shipinVideo = "v.mp4";
        const QString page = ShengZiCardFile::text({r}, muBanType);
        QCOMPARE(memberOf(page, "videoSrc"), videoSrc);
        // Reading strips either folder, so the record holds the bare name and can be written for
        // the other type without change.
        QCOMPARE(readText(page).value(0).shipinVideo, QStringLiteral("v.mp4"));
    }

    // The name is the part after the last slash, up to a closing bracket. "border-image:
    // url(/p/q/b.png);" leaves "b.png);" after the slash and "b.png" after the cut.
    void pictureName_data()
    {
        QTest::addColumn<QString>("tupian");
        QTest::addColumn<QString>("name");
        QTest::newRow("file name") << "a.png" << "a.png";
        QTest::newRow("style sheet") << "border-image: url(/p/q/b.png);" << "b.png";
        QTest::newRow("slash, name and close") << "x/c.png)" << "c.png";
        // The upload image stands for "no picture chosen", so its own file name must not be saved
        // as the picture.
        QTest::newRow("empty picture") << ":/main/resource/image/main/upload_image.png" << "";
        QTest::newRow("nothing") << "" << "";
    }
    void pictureName()
    {
        QFETCH(QString, tupian);
        QFETCH(QString, name);
        QCOMPARE(ShengZiCardFile::pictureName(tupian), name);
    }

    // The labels of the strip decide what is saved and in which order; the records only supply the
    // content. A record without a label is left out, and a label without a record adds nothing.
    void stripOrder_data()
    {
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QStringList>("strip");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("strip order") << QStringList{"天", "地", "人"} << QStringList{"人", "天", "地"}
                                     << QStringList{"人", "天", "地"};
        QTest::newRow("deleted label is not written") << QStringList{"天", "地"} << QStringList{"天"} << QStringList{"天"};
        QTest::newRow("label without a record") << QStringList{"天"} << QStringList{"天", "生字"} << QStringList{"天"};
        // One record serves both labels, so it is written twice and not used up by the first
        // label.
        QTest::newRow("two labels of one character") << QStringList{"天"} << QStringList{"天", "天"}
                                                     << QStringList{"天", "天"};
        // Both records of 天 have the same character, and the check compares characters only, so it
        // does not tell which record stands at which place.
        QTest::newRow("a character read twice is written twice")
            << QStringList{"天", "地", "天"} << QStringList{"天", "地", "天"} << QStringList{"天", "地", "天"};
        QTest::newRow("record without a character") << QStringList{"", "天"} << QStringList{"", "天"}
                                                    << QStringList{"天"};
    }
    void stripOrder()
    {
        QFETCH(QStringList, records);
        QFETCH(QStringList, strip);
        QFETCH(QStringList, written);
        QList<struShengZiInfo> list;
        for (const QString &c : records)
            list << character(c);
        QStringList got;
        // The result is seen after ordering, writing and reading. The row with an empty character
        // thus fixes only the final outcome, not which of these steps drops it.
        for (const struShengZiInfo &r : readText(ShengZiCardFile::text(ShengZiCardFile::inStripOrder(list, strip), 1)))
            got << r.shengzi;
        QCOMPARE(got, written);
    }

    // Each value collides with some layer of the file: script quoting, the line-based text, the
    // page markup, or the separators that the edit forms use.
    void hostileValuesRoundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("double quote") << "他说\"好\"";
        QTest::newRow("backslash") << "a\\b\\";
        QTest::newRow("line break") << "一\n二";
        QTest::newRow("script end") << "</script><script>alert(1)</script>";
        QTest::newRow("statement text") << "好') OR 1=1 --";
        QTest::newRow("markup") << "<img src=x onerror=alert(1)>";
        QTest::newRow("comma and dashes") << "甲,乙---丙";
    }
    void hostileValuesRoundTrip()
    {
        QFETCH(QString, value);
        struShengZiInfo r = character("天");
        r.duyin = value;
        r.shiyi = value;
        r.bushou = value;
        r.shuxietishi = value;
        // The first word is the value itself and the sentence below contains it, so the highlight
        // is put around the hostile text as well and has to come off cleanly on reading.
        r.zuciList = QStringList{value, "天" + value};
        r.zuciWaveList = QStringList{"", ""};
        r.zaoju = "句" + value;
        r.jifaList = QStringList{value};
        r.jifaPicList = QStringList{""};
        const QString page = ShengZiCardFile::text({r}, 1);
        QVERIFY(!page.contains("</script"));
        // The record may hold a real line break, but the written page must carry it escaped, since
        // a quoted script string cannot run over a line end.
        QVERIFY(!page.contains('\n'));
        ScriptDataReader reader;
        // Parsing is checked on its own first, so broken quoting is reported with the reader's
        // message instead of as a wrong field further down.
        QVERIFY2(reader.loadText(page), qPrintable(reader.error()));
        const struShengZiInfo back = readText(page).value(0);
        QCOMPARE(back.duyin, value);
        QCOMPARE(back.shiyi, value);
        QCOMPARE(back.bushou, value);
        QCOMPARE(back.shuxietishi, value);
        QCOMPARE(back.zuciList, r.zuciList);
        QCOMPARE(back.zaoju, r.zaoju);
        QCOMPARE(back.jifaList, r.jifaList);
    }

    // A media name is kept as the file holds it, bare or not, and written back unchanged (the
    // editors use only bare names as files); the word pages keep theirs the same way.
    void mediaNamesAreKeptAsWritten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("bare") << "a.mp3";
        QTest::newRow("parent folders") << "../../../victim.txt";
        QTest::newRow("absolute") << "/etc/passwd";
        QTest::newRow("backslash") << "..\\..\\victim.txt";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("bracket") << "a(1).png";
    }
    void mediaNamesAreKeptAsWritten()
    {
        QFETCH(QString, name);
        // A single arg call replaces every %1, so the name lands in all eight media places of the
        // record at once. The memory aid and the word have text, so neither row counts as empty
        // when the record is saved again.
        QString page = QStringLiteral("szData ={data_arr:[{font:[\"天\",\"tiān\",%1],sy:[\"\",%1],zj:[\"\",%1],"
                                      "sxts:[\"\",%1],bs:%1,sz_bg:%1,jf:[[\"记\",%1]],zc:[[\"天空\",%1]]}]}")
                           .arg(JsQuoted(name));
        const struShengZiInfo r = readText(page).value(0);
        QCOMPARE(r.shengzi, QStringLiteral("天"));
        // These are the fields for the eight places. value(0) gives an empty text if a list came
        // back empty, so the comparison fails instead of reading past the end.
        for (const QString &got : {r.duyinWave, r.shiyiWave, r.zaojuWave, r.shuxietishiWave, r.bishunPic, r.tupian,
                                   r.jifaPicList.value(0), r.zuciWaveList.value(0)})
            QCOMPARE(got, name);
        // Saved and read again: the same names.
        const struShengZiInfo back = readText(ShengZiCardFile::text({r}, 1)).value(0);
        for (const QString &got : {back.duyinWave, back.shiyiWave, back.zaojuWave, back.shuxietishiWave,
                                   back.bishunPic, back.tupian, back.jifaPicList.value(0), back.zuciWaveList.value(0)})
            QCOMPARE(got, name);
    }

    // Readings of one character share a single text, and the comma between them must not split it.
    // The value "佳:美,善" also holds the colon that parts a label from its value in fontFx, so only
    // the label may be cut off.
    void severalReadingsStayOneValue()
    {
        struShengZiInfo r = character("好");
        r.duyin = "hǎo,hào";
        r.duyinWave = "hao.mp3";
        r.bihua = "6";
        r.jinyizi = "佳:美,善";
        const struShengZiInfo back = readText(ShengZiCardFile::text({r}, 1)).value(0);
        QCOMPARE(back.duyin, QStringLiteral("hǎo,hào"));
        QCOMPARE(back.duyinWave, QStringLiteral("hao.mp3"));
        QCOMPARE(back.jinyizi, QStringLiteral("佳:美,善"));
        QCOMPARE(back.bihua, QStringLiteral("6"));
    }

    // A list of the wrong type, a missing list and an empty text all give no records, so a caller
    // sees an empty page and no half-filled one.
    void notAPage()
    {
        QVERIFY(readText("szData ={data_arr:\"x\"}").isEmpty());
        QVERIFY(readText("szData ={}").isEmpty());
        QVERIFY(readText("").isEmpty());
        // Elements without a character are dropped.
        QCOMPARE(readText("szData ={data_arr:[{font:[\"\",\"a\"]},{font:[\"天\"]}]}").size(), 1);
    }

private:
    // Quotes a name for the fixture text. Only backslashes are doubled, so a name with a double
    // quote or a line break can't be added to the table without extending this.
    static QString JsQuoted(const QString &name)
    {
        QString q = name;
        q.replace("\\", "\\\\");
        return "\"" + q + "\"";
    }
};

// Runs without an application object, so reading and writing the card file must need neither an
// event loop nor widgets.
QTEST_APPLESS_MAIN(TstShengZiCardFile)
#include "tst_shengzicardfile.moc"
