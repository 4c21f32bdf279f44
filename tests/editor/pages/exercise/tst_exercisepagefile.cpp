// The exercise page's data file: the empty form, every question type written and read back,
// answers beyond the fourth option, files whose groups do not agree, hostile texts.

#include <QtTest>

#include <QSet>

#include "exercisepagefile.h"
#include "scriptdatareader.h"

namespace {

using Questions = QList<struLianXiTiMu>;

// The tag ends up in every classification field, so a value that lands on the wrong question or in
// the wrong field is noticed. With an empty tag strKaoDian stays empty while the other three keep
// their base texts.
struLianXiTiMu classified(int type, const QString &tag)
{
    struLianXiTiMu q;
    q.iLeiXing = type;
    q.strNianJi = QStringLiteral("一年级") + tag;
    q.strKeWen = QStringLiteral("天地人") + tag;
    q.strNanDu = QStringLiteral("简单") + tag;
    q.strKaoDian = tag.isEmpty() ? QString() : QStringLiteral("考点") + tag;
    return q;
}

// The answer is 1 for true and 2 for false.
struLianXiTiMu judge(const QString &text, int answer, const QString &tag = QString())
{
    struLianXiTiMu q = classified(kPanDuan, tag);
    q.strTiMu = text;
    q.iPanDuanDaAn = answer;
    return q;
}

// Serves single and multiple choice alike; the answers are option numbers counted from 1, kept as
// strings.
struLianXiTiMu choice(int type, const QString &text, const QStringList &options, const QStringList &answers,
                      const QString &tag = QString())
{
    struLianXiTiMu q = classified(type, tag);
    q.strTiMu = text;
    q.xuanXiangList = options;
    q.daAnList = answers;
    return q;
}

struLianXiTiMu fill(const QString &text, const QString &answers, const QString &tag = QString())
{
    struLianXiTiMu q = classified(kTianKong, tag);
    q.strTiMu = text;
    q.strDaAn = answers;
    return q;
}

// Each entry of answers belongs to the sentence at the same index. Within an entry "," separates
// the answers of several blanks, while "/" stays part of one blank's answer.
struLianXiTiMu choiceFill(const QString &caption, const QStringList &sentences, const QStringList &answers,
                          const QString &tag = QString())
{
    struLianXiTiMu q = classified(kXuanZeTianKong, tag);
    q.strTiMu = caption;
    q.xuanTianNeiRongList = sentences;
    q.xuanTianDaAnList = answers;
    return q;
}

// A text that fails to parse is logged and whatever value the reader holds is read anyway, so the
// caller's comparison fails with the reason in the log.
ExercisePageFile::Loaded readText(const QString &text)
{
    ScriptDataReader reader;
    if (!reader.loadText(text))
        qWarning() << "not a data literal:" << reader.error() << text;
    return ExercisePageFile::read(reader.value());
}

bool parses(const QString &text)
{
    ScriptDataReader reader;
    return reader.loadText(text);
}

// The seed is fixed because the pool of a choice fill-in question is shuffled; without it the
// exact text comparisons would change from run to run. Both template types are 1.
QString write(const Questions &questions, quint32 seed = 7)
{
    return ExercisePageFile::write(questions, 1, 1, seed).text();
}

// What a question carries through a save and a load, type by type.
void compareQuestion(const struLianXiTiMu &got, const struLianXiTiMu &want)
{
    // A failing QCOMPARE returns from this helper only, not from the test function, so a caller
    // that wants to stop has to ask QTest::currentTestFailed() afterwards.
    QCOMPARE(got.iLeiXing, want.iLeiXing);
    QCOMPARE(got.strTiMu, want.strTiMu);
    QCOMPARE(got.strNianJi, want.strNianJi);
    QCOMPARE(got.strKeWen, want.strKeWen);
    QCOMPARE(got.strNanDu, want.strNanDu);
    QCOMPARE(got.strKaoDian, want.strKaoDian);
    switch (want.iLeiXing) {
    case kPanDuan:
        // Only 1 means true; any other answer is stored as not true and comes back as 2.
        QCOMPARE(got.iPanDuanDaAn, want.iPanDuanDaAn == 1 ? 1 : 2);
        break;
    case kDanXuan:
        QCOMPARE(got.xuanXiangList, want.xuanXiangList);
        // A single choice question stores one letter, so only the first answer survives. mid(0, 1)
        // also copes with an empty list and gives an empty one.
        QCOMPARE(got.daAnList, want.daAnList.mid(0, 1));
        break;
    case kDuoXuan:
        QCOMPARE(got.xuanXiangList, want.xuanXiangList);
        QCOMPARE(got.daAnList, want.daAnList);
        break;
    case kTianKong:
        QCOMPARE(got.strDaAn, want.strDaAn);
        break;
    case kXuanZeTianKong:
        QCOMPARE(got.xuanTianNeiRongList, want.xuanTianNeiRongList);
        QCOMPARE(got.xuanTianDaAnList, want.xuanTianDaAnList);
        break;
    }
}

// The form is fixed to the character: the true/false group's key is "title:" with the colon inside
// the quotes, only sel and fill carry a type, and sel_fill has fill_txt where the other groups
// have their classification arrays and content.
const QString kEmptyPage = QStringLiteral(
    "lx_Data={judge:{\"title:\":\"判断题\",\"grade\":[],\"keWen\":[],\"nanDu\":[],\"kaoDian\":[],\"result\":[],"
    "\"content\":[]},sel:{\"type\":1,\"title\":\"单选题\",\"grade\":[],\"keWen\":[],\"nanDu\":[],\"kaoDian\":[],"
    "\"result\":[],\"content\":[]},moreSel:{\"title\":\"多选题\",\"grade\":[],\"keWen\":[],\"nanDu\":[],"
    "\"kaoDian\":[],\"result\":[],\"content\":[]},fill:{\"type\":1,\"title\":\"填空题\",\"grade\":[],\"keWen\":[],"
    "\"nanDu\":[],\"kaoDian\":[],\"result\":[],\"content\":[]},sel_fill:{\"title\":\"选择填空题\",\"fill_txt\":[],"
    "\"result\":[],}}");

} // namespace

// Columns of type Questions pass through QVariant; Qt derives the metatype of a QList from its
// element type, so declaring the element is enough.
Q_DECLARE_METATYPE(struLianXiTiMu)

class TestExercisePageFile : public QObject
{
    Q_OBJECT

private slots:
    void emptyPageIsTheEmptyForm()
    {
        QCOMPARE(write({}), kEmptyPage);
        const ExercisePageFile::Loaded loaded = readText(kEmptyPage);
        QVERIFY(loaded.questions.isEmpty());
        // hasSelType says whether the file named a type at all, so that a stored 1 can be told
        // from a value that was never there.
        QVERIFY(loaded.hasSelType);
        QCOMPARE(loaded.selType, 1);
    }

    void templateTypesAreWrittenAndRead()
    {
        // Two different numbers, so that swapping the types of sel and fill would show.
        const QString text = ExercisePageFile::write({}, 3, 2).text();
        QVERIFY(text.contains(QStringLiteral("sel:{\"type\":3,")));
        QVERIFY(text.contains(QStringLiteral("fill:{\"type\":2,")));
        const ExercisePageFile::Loaded loaded = readText(text);
        QCOMPARE(loaded.selType, 3);
        QCOMPARE(loaded.fillType, 2);
    }

    // (The data-file writer escapes the other quote kind inside a value: the markup's "'".)
    void oneOfEachTypeExactly()
    {
        // The questions are given in the reverse of the file's group order, so the writer has to
        // sort them by type and cannot just follow the list.
        const Questions questions = {
            choiceFill("选词填空", {"天（）"}, {"地"}, "5"),
            fill("x_y", "a/b,c", "4"),
            choice(kDuoXuan, "多（）", {"p", "q"}, {"1", "2"}, "3"),
            choice(kDanXuan, "单（）", {"m", "n"}, {"2"}, "2"),
            judge("对吗", 1, "1"),
        };
        // Answers become letters: option 2 is "B", options 1 and 2 together are "AB". Each type
        // has its own blank: in choice questions a span goes between the full-width brackets, in
        // fill-in questions "_" turns into a bracketed input element, and in choice fill-in
        // sentences "（）" turns into a ul element between half-width brackets.
        const QString expected = QStringLiteral(
            "lx_Data={judge:{\"title:\":\"判断题\",\"grade\":[{name:\"一年级1\",index:0}],\"keWen\":[{name:\"天地人1\",index:0}],"
            "\"nanDu\":[{name:\"简单1\",index:0}],\"kaoDian\":[{name:\"考点1\",index:0}],\"result\":[\"正确\"],"
            "\"content\":[\"对吗\"]},"
            "sel:{\"type\":1,\"title\":\"单选题\",\"grade\":[{name:\"一年级2\",index:0}],\"keWen\":[{name:\"天地人2\",index:0}],"
            "\"nanDu\":[{name:\"简单2\",index:0}],\"kaoDian\":[{name:\"考点2\",index:0}],\"result\":[\"B\"],"
            "\"content\":[{qus:\"单（<span class='key_a'></span>）\",ans:[\"m\",\"n\"]}]},"
            "moreSel:{\"title\":\"多选题\",\"grade\":[{name:\"一年级3\",index:0}],\"keWen\":[{name:\"天地人3\",index:0}],"
            "\"nanDu\":[{name:\"简单3\",index:0}],\"kaoDian\":[{name:\"考点3\",index:0}],\"result\":[\"AB\"],"
            "\"content\":[{qus:\"多（<span class='key_a'></span>）\",ans:[\"p\",\"q\"]}]},"
            "fill:{\"type\":1,\"title\":\"填空题\",\"grade\":[{name:\"一年级4\",index:0}],\"keWen\":[{name:\"天地人4\",index:0}],"
            "\"nanDu\":[{name:\"简单4\",index:0}],\"kaoDian\":[{name:\"考点4\",index:0}],\"result\":[\"a/b,c\"],"
            "\"content\":[\"x（<input type='text' class='input_auto'>）y\"]},"
            "sel_fill:{\"title\":\"选择填空题\",\"fill_txt\":[{'caption':\"选词填空\",'grade':[{name:\"一年级5\",index:0}],"
            "'keWen':[{name:\"天地人5\",index:0}],'nanDu':[{name:\"简单5\",index:0}],'kaoDian':[{name:\"考点5\",index:0}],"
            "'answer':[\"地\"],'content':[\"天(<ul></ul>)\"]},],\"result\":[\"地\"],}}");
        QCOMPARE(write(questions), expected);
    }

    // One question of each type, alone and all together in an order the file does not keep:
    // each comes back in group order with its texts, answers and classification.
    void eachTypeReadsBack_data()
    {
        QTest::addColumn<Questions>("questions");
        QTest::addColumn<Questions>("expected");
        const struLianXiTiMu j = judge("地球是圆的", 1, "a");
        // The answer "not true" beside the true one shows that the two values are kept apart.
        const struLianXiTiMu jNo = judge("太阳是方的", 2, "b");
        const struLianXiTiMu s = choice(kDanXuan, "春天来了（）", {"花开了", "雪下了", "叶落了"}, {"1"}, "c");
        const struLianXiTiMu m = choice(kDuoXuan, "会飞的（）", {"鸟", "鱼", "蜻蜓", "蝴蝶"}, {"1", "3", "4"}, "d");
        const struLianXiTiMu f = fill("_是春天的颜色，_是秋天的颜色", "绿,黄", "e");
        const struLianXiTiMu c = choiceFill("选字填空", {"（）天（）地", "小（）"}, {"蓝,大", "鸟"}, "f");
        QTest::newRow("true/false") << Questions{j, jNo} << Questions{j, jNo};
        QTest::newRow("single choice") << Questions{s} << Questions{s};
        QTest::newRow("multiple choice") << Questions{m} << Questions{m};
        QTest::newRow("fill-in") << Questions{f} << Questions{f};
        QTest::newRow("choice fill-in") << Questions{c} << Questions{c};
        // The file keeps groups, not the order of the list: true/false, single choice, multiple
        // choice, fill-in, choice fill-in. So c, m, j, f, s comes back as j, s, m, f, c.
        QTest::newRow("mixed, file order") << Questions{c, m, j, f, s} << Questions{j, s, m, f, c};
        // "、" separates the answers in the result text; an answer holding it stays one answer.
        const struLianXiTiMu c1 = choiceFill("顿号", {"（）"}, {"甲、乙"});
        // The comma separates the two blanks of the first sentence, so its answers are "春、夏" and
        // "秋". Plain splitting at "、" would give six pieces for three blanks, and the pieces have
        // to be put together again.
        const struLianXiTiMu c2 = choiceFill("顿号", {"（）（）", "（）"}, {"春、夏,秋", "冬、雪、霜"});
        // Here the answer holding "、" also holds "/", which the pool splits but the answer itself
        // keeps.
        const struLianXiTiMu c3 = choiceFill("顿号", {"（）", "（）"}, {"甲、乙/丙", "丁"});
        // The hardest case to regroup: "甲" and "乙" are answers of their own and also the two
        // halves of the middle one, so pieces that match a known answer are not enough to decide
        // where an answer ends.
        const struLianXiTiMu c4 = choiceFill("顿号", {"（）", "（）", "（）"}, {"甲", "甲、乙", "乙"});
        QTest::newRow("choice fill-in, answer holding 、") << Questions{c1} << Questions{c1};
        QTest::newRow("choice fill-in, 、 with , parts") << Questions{c2} << Questions{c2};
        QTest::newRow("choice fill-in, 、 with / pieces") << Questions{c3} << Questions{c3};
        QTest::newRow("choice fill-in, 、 next to its parts") << Questions{c4} << Questions{c4};
    }
    void eachTypeReadsBack()
    {
        QFETCH(Questions, questions);
        QFETCH(Questions, expected);
        const ExercisePageFile::Loaded loaded = readText(write(questions));
        QCOMPARE(loaded.questions.size(), expected.size());
        // A file from our own writer may not contain an entry the reader has to leave out.
        QCOMPARE(loaded.skipped, 0);
        for (int i = 0; i < expected.size(); ++i) {
            compareQuestion(loaded.questions.at(i), expected.at(i));
            // Stops at the first question that differs and names its index, since the failure
            // inside the helper does not end this function.
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("question %1").arg(i)));
            QCOMPARE(loaded.questions.at(i).iNianJiIndex, -1);   // chosen by name in the wizard
        }
    }

    // The answer pool of a choice fill-in question holds every answer part once, in the order
    // the random source gives; the same seed gives the same file.
    void choicePoolIsTheAnswersAsASet()
    {
        // Both "," and "/" separate pool entries: "甲,乙", "丙/丁" and "戊" make five.
        const Questions questions = {choiceFill("选", {"（）（）", "（）", "（）"}, {"甲,乙", "丙/丁", "戊"})};
        const QString text = write(questions, 42);
        QCOMPARE(write(questions, 42), text);
        ScriptDataReader reader;
        QVERIFY(reader.loadText(text));
        const DataValue pool = reader.value().property(u"sel_fill").property(u"fill_txt").at(0).property(u"answer");
        QSet<QString> got;
        for (int i = 0; i < pool.length(); ++i)
            got << ScriptDataReader::str(pool.at(i));
        // The length is checked besides the set, because a set would hide an entry that was
        // written twice.
        QCOMPARE(pool.length(), 5);
        QCOMPARE(got, (QSet<QString>{"甲", "乙", "丙", "丁", "戊"}));
        // The result keeps the order of the sentences and is not shuffled. Commas turn into "、",
        // while "丙/丁" stays whole as the answer of one blank.
        QCOMPARE(ScriptDataReader::str(reader.value().property(u"sel_fill").property(u"result").at(0)),
                 QStringLiteral("甲、乙、丙/丁、戊"));
        // Other seeds give other orders: each answer comes first for some seed.
        QSet<QString> first;
        // The seeds are fixed, so the outcome does not vary between runs. With five entries in
        // fair orders, the chance that a given one leads in none of 200 tries is 0.8 to the power
        // of 200, practically zero.
        for (quint32 seed = 0; seed < 200; ++seed) {
            ScriptDataReader r;
            QVERIFY(r.loadText(write(questions, seed)));
            first << ScriptDataReader::str(
                r.value().property(u"sel_fill").property(u"fill_txt").at(0).property(u"answer").at(0));
        }
        QCOMPARE(first.size(), 5);
    }

    void answersBeyondTheFourthOption_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("readBack");
        // The letter is counted on from A without stopping at D: 8 gives "H" and 26 gives "Z", the
        // last letter there is.
        QTest::newRow("single, 8th") << int(kDanXuan) << QStringList{"8"} << "H" << QStringList{"8"};
        QTest::newRow("single, 26th") << int(kDanXuan) << QStringList{"26"} << "Z" << QStringList{"26"};
        QTest::newRow("single, none") << int(kDanXuan) << QStringList{} << "" << QStringList{};
        // An answer that is no number is written as an empty result and comes back as no answer at
        // all.
        QTest::newRow("single, not a number") << int(kDanXuan) << QStringList{"x"} << "" << QStringList{};
        // A multiple choice result is one string with a letter per answer, so "BH" is taken apart
        // again into 2 and 8.
        QTest::newRow("multiple, 2nd and 8th") << int(kDuoXuan) << QStringList{"2", "8"} << "BH"
                                               << QStringList{"2", "8"};
        QTest::newRow("multiple, none") << int(kDuoXuan) << QStringList{} << "" << QStringList{};
    }
    void answersBeyondTheFourthOption()
    {
        QFETCH(int, type);
        QFETCH(QStringList, answers);
        QFETCH(QString, result);
        QFETCH(QStringList, readBack);
        QStringList options;
        // Twenty-six options, so that every answer number in the table belongs to an existing
        // option.
        for (int i = 1; i <= 26; ++i)
            options << QStringLiteral("选项%1").arg(i);
        // A question of the same type after it must keep its own answer.
        const Questions questions = {choice(type, "甲（）", options, answers), choice(type, "乙（）", {"a", "b"}, {"2"})};
        const QString text = write(questions);
        ScriptDataReader reader;
        QVERIFY(reader.loadText(text));
        const DataValue results = reader.value().property(type == kDanXuan ? u"sel" : u"moreSel").property(u"result");
        // A question without an answer still takes a place in the result array. If it were left
        // out, the next question's "B" would slide to index 0 and be read as the answer of the
        // first.
        QCOMPARE(results.length(), 2);
        QCOMPARE(ScriptDataReader::str(results.at(0)), result);
        const ExercisePageFile::Loaded loaded = readText(text);
        QCOMPARE(loaded.questions.size(), 2);
        QCOMPARE(loaded.questions.at(0).daAnList, readBack);
        QCOMPARE(loaded.questions.at(1).daAnList, QStringList{"2"});
    }

    // Files written elsewhere: groups whose arrays disagree, entries that are no question.
    void oneBadEntryDropsOnlyItself_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("skipped");
        // One result for two questions: "a" gets option 2, "b" gets no answer, and neither is
        // dropped or counted as skipped. The true/false question comes first because reading
        // follows the group order, not the order in the file.
        QTest::newRow("single choice result missing")
            << "lx_Data={sel:{\"result\":[\"B\"],\"content\":[{qus:\"a\",ans:[\"x\",\"y\"]},{qus:\"b\",ans:[\"x\"]}]},"
               "judge:{\"result\":[\"正确\"],\"content\":[\"j\"]}}"
            << QStringList{"j", "a", "b"} << QStringList{"1", "2", ""} << 0;
        // The number 7 is skipped and counted, but its place still uses up the result "B": "c"
        // stays with the result at its own index, "C", which is option 3.
        QTest::newRow("single choice entry that is no object")
            << "lx_Data={sel:{\"result\":[\"A\",\"B\",\"C\"],\"content\":[{qus:\"a\",ans:[]},7,{qus:\"c\",ans:[]}]}}"
            << QStringList{"a", "c"} << QStringList{"1", "3"} << 1;
        // A true/false question without a result reads as 2, the same as any answer that is not
        // 正确.
        QTest::newRow("true/false results short")
            << "lx_Data={judge:{\"result\":[\"正确\"],\"content\":[\"p\",\"q\"]}}"
            << QStringList{"p", "q"} << QStringList{"1", "2"} << 0;
        // The null entry is counted as skipped; "z" is at index 2, where there is no result, and
        // gets an empty answer.
        QTest::newRow("fill-in result short, entry null")
            << "lx_Data={fill:{\"result\":[\"r\"],\"content\":[\"x_\",null,\"z\"]}}"
            << QStringList{"x_", "z"} << QStringList{"r", ""} << 1;
        QTest::newRow("choice fill-in result missing, entry a text")
            << "lx_Data={sel_fill:{\"fill_txt\":[{'caption':\"c1\",'content':[\"甲(<ul></ul>)\"]},\"x\","
               "{'caption':\"c3\",'content':[]}],\"result\":[\"乙\"]}}"
            << QStringList{"c1", "c3"} << QStringList{"乙", ""} << 1;
        QTest::newRow("empty object") << "lx_Data={}" << QStringList{} << QStringList{} << 0;
        // A string in place of the array gives no answers, even though "AB" would be a valid entry
        // inside one.
        QTest::newRow("result is no array")
            << "lx_Data={moreSel:{\"result\":\"AB\",\"content\":[{qus:\"m\",ans:[\"1\",\"2\"]}]}}"
            << QStringList{"m"} << QStringList{""} << 0;
    }
    void oneBadEntryDropsOnlyItself()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, answers);
        QFETCH(int, skipped);
        const ExercisePageFile::Loaded loaded = readText(file);
        QStringList gotTexts, gotAnswers;
        for (const struLianXiTiMu &q : loaded.questions) {
            gotTexts << q.strTiMu;
            switch (q.iLeiXing) {
            case kPanDuan: gotAnswers << QString::number(q.iPanDuanDaAn); break;
            case kTianKong:
            // Reading also puts a choice fill-in question's result text into strDaAn, which is
            // what this compares; the answers per sentence are in xuanTianDaAnList.
            case kXuanZeTianKong: gotAnswers << q.strDaAn; break;
            default: gotAnswers << q.daAnList.join(QLatin1Char(' ')); break;
            }
        }
        QCOMPARE(gotTexts, texts);
        QCOMPARE(gotAnswers, answers);
        QCOMPARE(loaded.skipped, skipped);
    }

    // What the stored forms turn back into.
    void storedFormsReadBack_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("options");
        // The whole span is taken out and the bare "（）" is left. The option "a,b" stays one
        // option, because a comma separates nothing in the list of options.
        QTest::newRow("single choice blank markup")
            << "lx_Data={sel:{\"result\":[\"A\"],\"content\":[{qus:\"春（<span class='key_a'></span>）来\",ans:[\"a,b\",\"c\"]}]}}"
            << "春（）来" << QStringList{"a,b", "c"};
        // The brackets around the input element go away with it, so each blank is a single "_"
        // again.
        QTest::newRow("fill-in input element")
            << "lx_Data={fill:{\"result\":[\"a,b\"],\"content\":[\"（<input type='text' class='input_auto'>）和（<input type='text' class='input_auto'>）\"]}}"
            << "_和_" << QStringList{};
        // Only the exact word 正确 means true; "对" reads as 2.
        QTest::newRow("judge answer other than 正确")
            << "lx_Data={judge:{\"result\":[\"对\"],\"content\":[\"t\"]}}" << "t" << QStringList{};
    }
    void storedFormsReadBack()
    {
        QFETCH(QString, file);
        QFETCH(QString, text);
        QFETCH(QStringList, options);
        const ExercisePageFile::Loaded loaded = readText(file);
        QCOMPARE(loaded.questions.size(), 1);
        QCOMPARE(loaded.questions.first().strTiMu, text);
        QCOMPARE(loaded.questions.first().xuanXiangList, options);
        // Just one row holds a true/false question, and the table has no column for its answer, so
        // it is checked here.
        if (loaded.questions.first().iLeiXing == kPanDuan)
            QCOMPARE(loaded.questions.first().iPanDuanDaAn, 2);
    }

    // A text saved, loaded and saved again keeps one blank element per blank.
    void savedTwiceIsTheSame()
    {
        const Questions questions = {choice(kDanXuan, "（）和（）", {"a"}, {"1"}), fill("_与_", "x,y"),
                                     choiceFill("c", {"甲（）"}, {"乙"})};
        const QString once = write(questions);
        // If reading left any of the blank markup in the text, or the writer wrapped a blank once
        // more, the second text would be longer than the first.
        const QString twice = write(readText(once).questions);
        QCOMPARE(twice, once);
        // Two blanks in the choice question and two in the fill-in question, so each marker has to
        // be found exactly twice.
        QCOMPARE(once.count(QStringLiteral("key_a")), 2);
        QCOMPARE(once.count(QStringLiteral("input_auto")), 2);
    }

    // A sentence with two blanks keeps its two answers (and a later sentence its own).
    void choiceFillAnswersStayPerSentence_data()
    {
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("sentences");
        QTest::addColumn<QStringList>("answers");
        // The parts are handed out by the number of blanks: the first sentence has two and takes a
        // and b, joined with a comma, and the second takes c.
        QTest::newRow("two blanks, then one") << "a、b、c" << QStringList{"（）（）", "（）"} << QStringList{"a,b", "c"};
        QTest::newRow("slash stays whole") << "a/b、c" << QStringList{"（）", "（）"} << QStringList{"a/b", "c"};
        // When the parts run out, the first sentence keeps the one it got without a comma after
        // it, and the second gets an empty entry, so the list stays as long as the sentences.
        QTest::newRow("too few parts") << "a" << QStringList{"（）（）", "（）"} << QStringList{"a", ""};
        // Parts left over after the last blank are not lost: the last sentence takes them, which
        // gives "a,b,c" for its one blank.
        QTest::newRow("too many parts") << "a、b、c" << QStringList{"（）"} << QStringList{"a,b,c"};
        // With no sentence there is nothing to attach an answer to, and the list is empty.
        QTest::newRow("no sentence") << "a" << QStringList{} << QStringList{};
    }
    void choiceFillAnswersStayPerSentence()
    {
        QFETCH(QString, result);
        QFETCH(QStringList, sentences);
        QFETCH(QStringList, answers);
        QCOMPARE(ExercisePageFile::xuanTianAnswers(result, sentences), answers);
    }

    void answerListsAsText_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::newRow("type 2") << QStringList{"a", "b"} << 2 << "a,b";
        // Type 3 is the form for sentences: quoted like type 4, with each "（）" turned into the
        // blank element.
        QTest::newRow("type 3") << QStringList{"x（）y", "b"} << 3 << "\"x(<ul></ul>)y\",\"b\"";
        QTest::newRow("type 4") << QStringList{"a", "b"} << 4 << "\"a\",\"b\"";
        // A type outside those handled gives an empty text even for a list that has entries.
        QTest::newRow("type 5") << QStringList{"a"} << 5 << "";
        QTest::newRow("empty, type 4") << QStringList{} << 4 << "";
        QTest::newRow("empty, type 1") << QStringList{} << 1 << "";
    }
    void answerListsAsText()
    {
        QFETCH(QStringList, list);
        QFETCH(int, type);
        QFETCH(QString, text);
        // The signature asks for a random source, but the rows for types 2, 3 and 4 compare the
        // exact order, so those types have to keep the order of the list.
        QRandomGenerator random(3);
        QCOMPARE(ExercisePageFile::daAnListToString(list, type, random), text);
    }

    void answerPoolSplitsComposites()
    {
        QRandomGenerator random(11);
        // Type 1 builds the pool and splits entries at "/" and ",": five entries give eight
        // pieces. "/x" has nothing before its slash and stays whole.
        const QString text = ExercisePageFile::daAnListToString({"a/b", "c", "d,e", "f/g", "/x"}, 1, random);
        QStringList got = text.split(QLatin1Char(','));
        // The pool comes out shuffled, so it is sorted before comparing. Splitting at commas is
        // fine here because no piece holds one any more.
        std::sort(got.begin(), got.end());
        QCOMPARE(got, (QStringList{"\"/x\"", "\"a\"", "\"b\"", "\"c\"", "\"d\"", "\"e\"", "\"f\"", "\"g\""}));
    }

    void answerTextToList()
    {
        // An empty text gives a list with one empty entry, not an empty list; a caller cannot use
        // isEmpty() to find out that there was no answer.
        QCOMPARE(ExercisePageFile::daAnStringToList(QString()), QStringList{QString()});
        QCOMPARE(ExercisePageFile::daAnStringToList("a,,b"), (QStringList{"a", "", "b"}));
        // Cuts off the last character and accepts an empty text, which stays empty.
        QCOMPARE(ExercisePageFile::strMidLast("abc"), QString("ab"));
        QCOMPARE(ExercisePageFile::strMidLast(QString()), QString());
    }

    // Quotes, backslashes, line breaks and "</script>" in every text of every type: the file
    // still reads, everything comes back as typed, and the page markup holds none of it raw.
    void hostileTextsRoundTrip()
    {
        // The "&amp;" typed here shows whether escaping is exact both ways: it has to be stored as
        // "&amp;amp;", or it would come back as a bare "&". The text holds no "_", "（）" or "、", so
        // the only blanks are those added below.
        const QString h = QStringLiteral("a\"b\\c\nd</script><b>&amp;'");
        struLianXiTiMu j = judge(h, 1, h);
        struLianXiTiMu s = choice(kDanXuan, h + "（）", {h, h + "2"}, {"2"}, h);
        struLianXiTiMu m = choice(kDuoXuan, "（）" + h, {h}, {"1"}, h);
        struLianXiTiMu f = fill(h + "_", h, h);
        struLianXiTiMu c = choiceFill(h, {h + "（）"}, {h}, h);
        // classified puts a prefix before the tag; this sets the field to the bare text, so that
        // one classification value also starts with it.
        for (struLianXiTiMu *q : {&j, &s, &m, &f, &c})
            q->strKaoDian = h;
        const Questions questions = {j, s, m, f, c};
        const QString text = write(questions);
        QVERIFY(parses(text));
        QVERIFY(!text.contains(QStringLiteral("</script")));
        // Line breaks have to be written as escapes, since a raw one would break a quoted string
        // literal; the whole file is a single line.
        QVERIFY(!text.contains(QLatin1Char('\n')));
        // The texts that page markup is wrapped around carry the typed markup as text.
        ScriptDataReader reader;
        QVERIFY(reader.loadText(text));
        const DataValue v = reader.value();
        // The reader has already undone the literal's escapes, so these are the strings as the
        // page receives them, with just the markup escaping left to check.
        for (const DataValue &html : {v.property(u"sel").property(u"content").at(0).property(u"qus"),
                                      v.property(u"moreSel").property(u"content").at(0).property(u"qus"),
                                      v.property(u"fill").property(u"content").at(0),
                                      v.property(u"sel_fill").property(u"fill_txt").at(0).property(u"content").at(0)}) {
            QVERIFY(ScriptDataReader::str(html).contains(QStringLiteral("&lt;b&gt;&amp;amp;")));
            // Looks for the typed tag alone, because the writer's own span, input and ul elements
            // do belong in these strings.
            QVERIFY(!ScriptDataReader::str(html).contains(QStringLiteral("<b>")));
        }
        const ExercisePageFile::Loaded loaded = readText(text);
        QCOMPARE(loaded.questions.size(), questions.size());
        // The questions were listed in group order, so they can be compared index by index.
        for (int i = 0; i < questions.size(); ++i)
            compareQuestion(loaded.questions.at(i), questions.at(i));
    }
};

// Nothing here needs a window: writing and reading work on strings and data values, so the test
// runs with a QCoreApplication.
QTEST_GUILESS_MAIN(TestExercisePageFile)
#include "tst_exercisepagefile.moc"
