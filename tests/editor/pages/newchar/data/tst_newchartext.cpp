// The text rules of the new-character pages: bracketed readings added and removed, entries split
// into characters and readings (unmatched brackets end at the text's end), the keys a look-up may
// send, and the escaping of typed text for page markup.

#include "newchartext.h"

#include <QtTest>

// Table-driven checks of the NewCharText functions: each _data slot fills the rows, and the slot
// of the same name runs once per row. The functions build on each other's formats, so a changed
// bracket rule shows up in several of these tables.
class TstNewCharText : public QObject
{
    Q_OBJECT

private slots:
    // A reading is the bracketed part after a character. The rows fix what happens to brackets
    // that do not follow this form.
    void removeBracketedPinYin_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two readings") << "山(shān)水(shuǐ)" << "山水";
        QTest::newRow("the same reading twice goes at once") << "长(cháng)长(cháng)" << "长长";
        // A bracket at the very start has no character before it to belong to, so the text is left
        // whole.
        QTest::newRow("leading bracket stays") << "(a)b" << "(a)b";
        // Without any opening bracket both closing ones are dropped: ")a)b" becomes "ab".
        QTest::newRow("leading close, no open") << ")a)b" << "ab";
        QTest::newRow("leading close, then a reading") << ")a(b)c" << "ac";
        QTest::newRow("unclosed reading runs to the end") << "大(dà" << "大";
        QTest::newRow("plain") << "大家" << "大家";
        QTest::newRow("empty") << "" << "";
    }
    void removeBracketedPinYin()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(NewCharText::removeBracketedPinYin(text), expected);
    }

    // The readings list holds only what stood in brackets, with no placeholder for a character
    // without a reading: "好" gives an empty list. It can't be matched to the characters by index;
    // wordCharacters does that.
    void splitEntry_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("characters");
        QTest::addColumn<QStringList>("readings");
        QTest::newRow("word with readings") << "山(shān)水(shuǐ)" << "山水" << QStringList{"shān", "shuǐ"};
        QTest::newRow("one character") << "好" << "好" << QStringList{};
        QTest::newRow("leading bracket stays whole") << "(a)b" << "(a)b" << QStringList{};
        QTest::newRow("unclosed ends at the text's end") << "大(dà" << "大" << QStringList{"dà"};
        // The stray closing bracket stays among the characters, and the later opening one starts a
        // reading that runs to the end: "a)b" and "c".
        QTest::newRow("close before open") << "a)b(c" << "a)b" << QStringList{"c"};
        QTest::newRow("reading then unclosed") << "大(dà)家(jiā" << "大家" << QStringList{"dà", "jiā"};
        QTest::newRow("empty") << "" << "" << QStringList{};
    }
    void splitEntry()
    {
        QFETCH(QString, text);
        QFETCH(QString, characters);
        QFETCH(QStringList, readings);
        const NewCharText::Split split = NewCharText::splitEntry(text);
        QCOMPARE(split.characters, characters);
        QCOMPARE(split.readings, readings);
    }

    // Unlike splitEntry, each character gets a pair, with an empty second half where it has no
    // reading: "大(dà)家" gives 大 with dà and 家 with nothing.
    void wordCharacters_data()
    {
        QTest::addColumn<QString>("showText");
        QTest::addColumn<QStringList>("pairs");   // "character|reading"
        QTest::newRow("reading on the first") << "大(dà)家" << QStringList{"大|dà", "家|"};
        QTest::newRow("empty text gives one empty character") << "" << QStringList{"|"};
        QTest::newRow("unclosed reading ends the word") << "大(dà" << QStringList{"大|dà"};
        // This character lies outside the basic plane and takes two QChars, so stepping by QChar
        // would cut it in half and attach the reading to the second half.
        QTest::newRow("surrogate pair is one character") << QString::fromUcs4(U"𠀀(a)b") << QStringList{QString::fromUcs4(U"𠀀|a"), "b|"};
    }
    void wordCharacters()
    {
        QFETCH(QString, showText);
        QFETCH(QStringList, pairs);
        QStringList got;
        for (const auto &p : NewCharText::wordCharacters(showText))
            got << p.first + "|" + p.second;
        QCOMPARE(got, pairs);
    }

    // The two keys differ in strictness. The typed key is all or nothing: one character that is
    // neither Chinese nor a comma empties it. The characters key picks out the Chinese characters
    // and joins them with commas, so "山a水1" gives "" and "山,水".
    void lookupKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typedKey");
        QTest::addColumn<QString>("charactersKey");
        QTest::newRow("one character") << "好" << "好" << "好";
        QTest::newRow("a quote") << "'" << "" << "";
        QTest::newRow("statement text") << "好') OR 1=1 --" << "" << "好";
        QTest::newRow("characters and commas") << "天,地" << "天,地" << "天,地";
        // Separators alone are no key, so a look-up gets an empty text and not ",,".
        QTest::newRow("only commas") << ",," << "" << "";
        QTest::newRow("mixed selection") << "山a水1" << "" << "山,水";
        QTest::newRow("backslash") << "好\\" << "" << "好";
    }
    void lookupKeys()
    {
        QFETCH(QString, text);
        QFETCH(QString, typedKey);
        QFETCH(QString, charactersKey);
        QCOMPARE(NewCharText::typedLookupKey(text), typedKey);
        QCOMPARE(NewCharText::charactersKey(text), charactersKey);
    }

    void addReadings()
    {
        struShengZiInfo shan;
        shan.shengzi = "山";
        shan.duyin = "shān";
        struShengZiInfo shui1;
        shui1.shengzi = "水";
        shui1.duyin = "x";
        // The same character with another reading: if the first record won, the result would hold
        // 水(x).
        struShengZiInfo shui2 = shui1;
        shui2.duyin = "shuǐ";
        // The last record of a character wins; a character the rows lack gets empty brackets;
        // a letter or a digit stays as it is.
        QCOMPARE(NewCharText::addReadings("山水a1天", {shan, shui1, shui2}), QStringLiteral("山(shān)水(shuǐ)a1天()"));
        // Adding readings and removing them again must give back the typed text.
        QCOMPARE(NewCharText::removeBracketedPinYin(NewCharText::addReadings("山水", {shan, shui2})), QStringLiteral("山水"));
    }

    // The same rows are used in both directions, so the markup column must be exactly what
    // escaping writes and must also unescape to the text.
    void escaping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("markup");
        QTest::newRow("markup as text") << "<img src=x onerror=alert(1)>" << "&lt;img src=x onerror=alert(1)&gt;";
        QTest::newRow("ampersand") << "a&b" << "a&amp;b";
        // The typed entity shows why order matters. Escaping has to treat "&" before it adds
        // entities of its own, and unescaping has to turn "&amp;" back last, or "&amp;lt;" would
        // end as "<".
        QTest::newRow("entity typed") << "&lt;" << "&amp;lt;";
        QTest::newRow("quote") << "\"引\"" << "&quot;引&quot;";
        QTest::newRow("plain") << "天空" << "天空";
    }
    void escaping()
    {
        QFETCH(QString, text);
        QFETCH(QString, markup);
        QCOMPARE(NewCharText::escapeMarkup(text), markup);
        QCOMPARE(NewCharText::unescapeMarkup(markup), text);
        // A look-alike field keeps "," and "-" apart from the row's separators.
        const QString field = text + ",a---b";
        // A bare comma would end the word early and a run of dashes could pass for the "---" after
        // the row's character.
        QVERIFY(!NewCharText::escapeRowField(field).contains(','));
        QVERIFY(!NewCharText::escapeRowField(field).contains('-'));
        // The single unescapeMarkup call undoes both forms, so a reader needn't know which one
        // wrote the text.
        QCOMPARE(NewCharText::unescapeMarkup(NewCharText::escapeRowField(field)), field);
    }

    void jieXiPreview_data()
    {
        QTest::addColumn<QString>("jieXi");
        QTest::addColumn<QString>("preview");
        QTest::newRow("short") << "一二三" << "一二三";
        QTest::newRow("nine") << "一二三四五六七八九" << "一二三四五六七八九";
        // Ten characters are cut to the first seven plus three dots, while nine still fit
        // unchanged.
        QTest::newRow("ten") << "一二三四五六七八九十" << "一二三四五六七...";
        QTest::newRow("lines joined") << "一二\n三四" << "一二三四";
    }
    void jieXiPreview()
    {
        QFETCH(QString, jieXi);
        QFETCH(QString, preview);
        QCOMPARE(NewCharText::jieXiPreview(jieXi), preview);
    }

    // The column holds either stroke names or a finished number. Names are counted between "、" or
    // ",", a number is only trimmed, and an empty column stays empty instead of becoming "0".
    void strokeCount_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("count");
        QTest::newRow("names") << "横、横、撇、捺" << "4";
        QTest::newRow("one name") << "横" << "1";
        QTest::newRow("names with commas") << "撇,捺" << "2";
        // The empty piece after the last mark is not counted.
        QTest::newRow("trailing mark") << "点、提、" << "2";
        QTest::newRow("number") << "12" << "12";
        QTest::newRow("number with blanks") << " 6 " << "6";
        QTest::newRow("empty") << "" << "";
    }
    void strokeCount()
    {
        QFETCH(QString, column);
        QFETCH(QString, count);
        QCOMPARE(NewCharText::strokeCount(column), count);
    }
};

// No application object is created, so the tested functions must not come to depend on one.
QTEST_APPLESS_MAIN(TstNewCharText)
#include "tst_newchartext.moc"
