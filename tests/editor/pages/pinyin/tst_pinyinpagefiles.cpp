// The data files of the pinyin and phonetic pages as plain classes: the forms the pages write
// (their examples byte for byte), what they read back, hostile values, and the checks that keep
// a typed text from reaching a look-up it is not meant for.

#include "pagemediafiles.h"
#include "pinyinkapagefile.h"
#include "pinyinlookups.h"
#include "pinyinpagefile.h"
#include "pinyinzicipagefile.h"
#include "scriptdatareader.h"
#include "yinbiaopagefile.h"
#include "zimufandupagefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Takes a whole data file, variable name and assignment included, since that is the form the page
// files' read functions are given. The result of loadText is not looked at, so a text that cannot
// be read shows up as missing values in the caller's comparison.
DataValue parse(const QString &text)
{
    ScriptDataReader reader;
    reader.loadText(text);
    return reader.value();
}

// Holds both kinds of quote, a backslash, a line break, a closing script tag, markup and U+2028,
// which counted as a line end inside JavaScript strings before ES2019. Written without escaping,
// several of these would end the literal or the script early.
const QString kHostile = QStringLiteral("a\"b\\c'd\n</script><b>x</b>\u2028");

// The fixed part of every pinyin card page, as the page writes it.
const char kPinYinKaFixed[] =
    "pyJson={itemList:[{itemContent:['a','o','e']},{itemContent:['i','u','ü','y','w']},"
    "{itemContent:['b','p','m','f']},{itemContent:['d','t','n','l']},{itemContent:['g','k','h']},"
    "{itemContent:['j','q','x']},{itemContent:['z','c','s']},{itemContent:['zh','ch','sh','r']},"
    "{itemContent:['ai','ei','ui']},{itemContent:['ao','ou','iu']},{itemContent:['ie','üe','er']},"
    "{itemContent:['an','en','in','un','ün']},{itemContent:['ang','eng','ing','ong']},"
    "{itemContent:['zhi','chi','shi','ri']},{itemContent:['zi','ci','si']},{itemContent:['yi','wu','yu']},"
    "{itemContent:['ye','yue','yuan']},{itemContent:['yin','yun','ying']},],"
    "content:[{img:'images/sm.png',smContent:['b','p','m','f','d','t','n','l','g','k','h','j','q','x','zh','ch',"
    "'sh','r','z','c','s','y','w']},{img:'images/ym.png',smContent:['a','o','e','i','u','ü','ai','ei','ui','ao',"
    "'ou','iu','ie','üe','er','an','en','in','un','ün','ang','eng','ing','ong']},{img:'images/ztrd.png',"
    "smContent:['zhi','chi','shi','ri','zi','ci','si','yi','wu','yu','ye','yue','yuan','yin','yun','ying']}],";

} // namespace

// Most cases come in one of two shapes: a writer's text is compared byte for byte, or a text is
// read and its fields compared. Several do both, so writer and reader are held to the same form.
// The last two groups check which typed texts may be looked up and which media files may be
// removed.
class TstPinYinPageFiles : public QObject
{
    Q_OBJECT

private slots:
    // ---- pinyin picture page
    void pinYinWritesThePageForm_data()
    {
        QTest::addColumn<QList<QStringList>>("cards");
        QTest::addColumn<QString>("text");
        // The first syllable is written even when empty, the second only when it has text, so an
        // empty card gives py:[""]. A comma follows each card, the last one included, but an empty
        // list is a plain [].
        QTest::newRow("two cards") << QList<QStringList>{{"a.png", "ba", "ma"}, {"", "", ""}}
                                   << "pData = [{img:\"a.png\",py:[\"ba\",\"ma\"]},{img:\"\",py:[\"\"]},]";
        QTest::newRow("no cards") << QList<QStringList>{} << "pData = []";
        // The empty first syllable must be kept here. Without it "ma" would move to the front and
        // be read back as the first syllable.
        QTest::newRow("second syllable only") << QList<QStringList>{{"", "", "ma"}}
                                              << "pData = [{img:\"\",py:[\"\",\"ma\"]},]";
        QTest::newRow("first syllable only") << QList<QStringList>{{"b.png", "bo", ""}}
                                             << "pData = [{img:\"b.png\",py:[\"bo\"]},]";
        // The value a"b\c is written as a\"b\\c, with one backslash added before the quote and one
        // before the backslash; the further backslashes in this row belong to the C++ literal.
        QTest::newRow("quote and backslash") << QList<QStringList>{{"", "a\"b\\c", ""}}
                                             << "pData = [{img:\"\",py:[\"a\\\"b\\\\c\"]},]";
    }
    void pinYinWritesThePageForm()
    {
        QFETCH(QList<QStringList>, cards);
        QFETCH(QString, text);
        QList<struPinYinInfo> list;
        for (const QStringList &c : cards)
            list << struPinYinInfo{c.at(0), c.at(1), c.at(2)};
        const PageLiteralWriter w = PinYinPageFile::write(list);
        // The writer carries its own error state, so this is checked first and a failure prints
        // the reason instead of a mere difference in text.
        QVERIFY2(w.ok(), qPrintable(w.error()));
        QCOMPARE(w.text(), text);
        // What is written reads back the same.
        const QList<struPinYinInfo> back = PinYinPageFile::read(parse(text));
        QCOMPARE(back.size(), list.size());
        for (int i = 0; i < list.size(); ++i) {
            QCOMPARE(back.at(i).img, list.at(i).img);
            QCOMPARE(back.at(i).py1, list.at(i).py1);
            QCOMPARE(back.at(i).py2, list.at(i).py2);
        }
    }

    void pinYinReadsWhatItCan_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("flat");   // img|py1|py2 per card
        // A card has room for two syllables, so "c" is dropped on reading and a later save would
        // not bring it back.
        QTest::newRow("three syllables") << "pData = [{img:'x.png',py:['a','b','c']}]" << QStringList{"x.png|a|b"};
        // An element without fields still counts as a card, which keeps the number and order of
        // cards. A py that is plain text and no array gives no syllables.
        QTest::newRow("no img, no py") << "pData = [{},{py:'ba'}]" << QStringList{"||", "||"};
        // An object in place of the array gives no cards at all, even though it has an img of its
        // own.
        QTest::newRow("not an array") << "pData = {img:'x.png'}" << QStringList{};
        QTest::newRow("number values") << "pData = [{img:5,py:[1,2]}]" << QStringList{"5|1|2"};
    }
    void pinYinReadsWhatItCan()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, flat);
        QStringList got;
        for (const struPinYinInfo &c : PinYinPageFile::read(parse(text)))
            got << c.img + "|" + c.py1 + "|" + c.py2;
        QCOMPARE(got, flat);
    }

    // ---- pinyin card page
    void pinYinKaWritesTheFixedPartThenTheCards()
    {
        QCOMPARE(PinYinKaPageFile::write({}).text(), QString::fromUtf8(kPinYinKaFixed) + "itemTxt:[]}");
        const PageLiteralWriter w =
            PinYinKaPageFile::write({struPinYinKaInfo{"b", "a.png", QStringLiteral("爸爸"), "b.mp3"}});
        QCOMPARE(w.text(), QString::fromUtf8(kPinYinKaFixed)
                               + QStringLiteral("itemTxt:[{symbols:'b',img:'images/a.png',txt:'爸爸',songs:'b.mp3'},]}"));
    }
    void pinYinKaReadsTheCardsOnly()
    {
        const QString text = QString::fromUtf8(kPinYinKaFixed)
                             + "itemTxt:[{symbols:'b',img:'images/a.png',txt:'t',songs:'s.mp3'},"
                               "{symbols:'p',img:'bare.png'},{symbols:'m',img:'images/sub/x.png'},]}";
        // Only itemTxt yields cards: the entries of itemList and content in the same text add
        // nothing, so the count is 3.
        const QList<struPinYinKaInfo> cards = PinYinKaPageFile::read(parse(text));
        QCOMPARE(cards.size(), 3);
        QCOMPARE(cards.at(0).img, QStringLiteral("a.png"));
        QCOMPARE(cards.at(0).songs, QStringLiteral("s.mp3"));
        // Without "/" the whole name; with several, everything after the first.
        QCOMPARE(cards.at(1).img, QStringLiteral("bare.png"));
        QCOMPARE(cards.at(2).img, QStringLiteral("sub/x.png"));
        // Written back, "images/" comes first again.
        QVERIFY(PinYinKaPageFile::write(cards).text().contains("{symbols:'p',img:'images/bare.png',txt:'',songs:''}"));
    }
    void pinYinKaRoundTripsHostileValues()
    {
        const struPinYinKaInfo card{kHostile, kHostile, kHostile, kHostile};
        const QString text = PinYinKaPageFile::write({card}).text();
        // The value contains a closing script tag, so the writer has to spell it differently in
        // the file. The comparisons below show that only the spelling changes: once read, the text
        // is the same again.
        QVERIFY(!text.contains("</script"));
        const QList<struPinYinKaInfo> back = PinYinKaPageFile::read(parse(text));
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.at(0).symbols, kHostile);
        QCOMPARE(back.at(0).txt, kHostile);
        QCOMPARE(back.at(0).songs, kHostile);
    }

    // ---- letter model-reading page
    void ziMuFanDuWritesThePageForm()
    {
        QCOMPARE(ZiMuFanDuPageFile::write({struZiMuFanDuInfo{"a", "a.mp4", "a.mp3"}}).text(),
                 QStringLiteral("readingJson={item:[{txt:'a',readingSource:'a.mp4',readingSourceMp3:'a.mp3'},]}"));
        QCOMPARE(ZiMuFanDuPageFile::write({}).text(), QStringLiteral("readingJson={item:[]}"));
        // An item with fields missing is kept and the gaps become empty strings, so the second
        // item has an audio but no letter.
        const QList<struZiMuFanDuInfo> back =
            ZiMuFanDuPageFile::read(parse("readingJson={item:[{txt:'o'},{readingSourceMp3:'x.mp3'}]}"));
        QCOMPARE(back.size(), 2);
        QCOMPARE(back.at(0).txt, QStringLiteral("o"));
        QCOMPARE(back.at(0).readingSource, QString());
        QCOMPARE(back.at(1).txt, QString());
        QCOMPARE(back.at(1).readingSourceMp3, QStringLiteral("x.mp3"));
    }

    // ---- phonetic symbol page
    void yinBiaoWritesThePageForm_data()
    {
        QTest::addColumn<QStringList>("pictures");
        QTest::addColumn<bool>("withAudio");
        QTest::addColumn<bool>("mobile");
        QTest::addColumn<QString>("text");
        // The one escaper writes the wrap's single quotes as \' (the same value for every reader).
        const QString group = QStringLiteral("words:[{py:[{font:\"<span class='sz_idx'>ā</span>\",vol:\"a1.mp3\"},"
                                             "{font:\"á\",vol:\"\"},],volume:\"all.mp3\"},],");
        // The span is put around a symbol only when that symbol has an audio. With a1.mp3 the ā is
        // wrapped, without it the ā is written bare; the á has no audio in either text.
        const QString bare = QStringLiteral("words:[{py:[{font:\"ā\",vol:\"\"},{font:\"á\",vol:\"\"},],volume:\"all.mp3\"},],");
        // Four empty pictures collapse to an empty array, while the next row keeps all four places
        // because one of them is filled. The position of a picture carries meaning, so p2.png must
        // stay second.
        QTest::newRow("no pictures") << QStringList{"", "", "", ""} << true << false
                                     << "findData={ybImg:[]," + group + "modal:\"media/v.mp4\",bg:\"bg1.png\",}";
        QTest::newRow("second picture only") << QStringList{"", "p2.png", "", ""} << false << false
                                             << "findData={ybImg:[\"\",\"p2.png\",\"\",\"\"]," + bare
                                                    + "modal:\"media/v.mp4\",bg:\"bg1.png\",}";
        // The page in the test body has a video and a background in every row. The mobile form
        // leaves both empty, so the tail shows what the flag does and not missing input.
        QTest::newRow("mobile tail") << QStringList{"p1.png", "", "", ""} << true << true
                                     << "findData={ybImg:[\"p1.png\",\"\",\"\",\"\"]," + group + "modal:\"\",bg:\"\",}";
    }
    void yinBiaoWritesThePageForm()
    {
        QFETCH(QStringList, pictures);
        QFETCH(bool, withAudio);
        QFETCH(bool, mobile);
        QFETCH(QString, text);
        YinBiaoPageFile::Page page;
        page.pictures = pictures;
        struYinBiaoGroup g;
        struZiCiInfo first;
        first.font = QStringLiteral("ā");
        first.vol = withAudio ? QStringLiteral("a1.mp3") : QString();
        struZiCiInfo second;
        second.font = QStringLiteral("á");
        g.py = {first, second};
        g.volume = "all.mp3";
        page.groups = {g};
        page.video = "v.mp4";
        page.background = "bg1.png";
        QCOMPARE(YinBiaoPageFile::write(page, mobile).text(), text);

        // Read back: the symbol without its wrapping, the video without "media/".
        const YinBiaoPageFile::Page back = YinBiaoPageFile::read(parse(text));
        QCOMPARE(back.groups.size(), 1);
        QCOMPARE(back.groups.at(0).py.at(0).font, QStringLiteral("ā"));
        QCOMPARE(back.groups.at(0).py.at(0).vol, first.vol);
        // What the mobile form leaves out cannot be read back, so a page written that way and
        // loaded again has no video.
        QCOMPARE(back.video, mobile ? QString() : QStringLiteral("v.mp4"));
    }
    void yinBiaoBackgroundOfTheEmptyLookIsNone()
    {
        YinBiaoPageFile::Page page;
        // This one file name stands for no background and is written as an empty bg. The second
        // check also shows that an empty video stays empty and gets no media/ in front.
        page.background = "upload_image.png";
        QVERIFY(YinBiaoPageFile::write(page, false).text().endsWith("modal:\"\",bg:\"\",}"));
        QCOMPARE(YinBiaoPageFile::write(page, false).text(), QStringLiteral("findData={ybImg:[],words:[],modal:\"\",bg:\"\",}"));
    }
    void yinBiaoReadsPicturesElementByElement_data()
    {
        QTest::addColumn<QString>("ybImg");
        QTest::addColumn<QStringList>("pictures");
        // In an array a comma belongs to the name, so "a,b.png" stays one picture.
        QTest::newRow("array") << "[\"a,b.png\",\"\",\"c.png\"]" << QStringList{"a,b.png", "", "c.png"};
        // A plain text is split at its commas and empty parts are kept: "a.png,,c.png" gives three
        // entries with the middle one empty, so c.png keeps its third place.
        QTest::newRow("text") << "\"a.png,,c.png\"" << QStringList{"a.png", "", "c.png"};
        // An empty text means no pictures, not a list with one empty name, which a simple split at
        // commas would give.
        QTest::newRow("missing") << "\"\"" << QStringList{};
    }
    void yinBiaoReadsPicturesElementByElement()
    {
        QFETCH(QString, ybImg);
        QFETCH(QStringList, pictures);
        QCOMPARE(YinBiaoPageFile::read(parse("findData={ybImg:" + ybImg + "}")).pictures, pictures);
    }

    // ---- pinyin word and sentence page
    void ziCiWritesByStart()
    {
        struPinYinZiCiInfo one;
        one.start = 1;
        one.biaozhi = "11";
        one.strZi = QStringLiteral("爸");
        one.strPinYin = QStringLiteral("bà");
        one.strTuPian = "p.png";
        one.strZuCi = QStringLiteral("爸爸");
        one.strZuCiYinPin = "zc.mp3";
        one.strDuYin = "dy.mp3";
        one.strZaoJu = QStringLiteral("爸爸在看书。");
        one.strZaoJuYinPin = "zj.mp3";
        // The copies keep every field filled, so whatever is absent from their output is left out
        // because of start and not for want of data.
        struPinYinZiCiInfo zero = one;
        zero.start = 0;
        zero.biaozhi = "0";
        struPinYinZiCiInfo other = one;
        other.start = 2;
        other.biaozhi = "12";
        // Start decides how many content elements are written: 1 gives two, 0 gives one and 2
        // gives none. The first element takes the picture, the word group and its audio; the
        // second takes the character, its pinyin, the reading audio, the sentence and its audio.
        const QString text = PinYinZiCiPageFile::write({one, zero, other}).text();
        QCOMPARE(text, QStringLiteral(
                           "pyziciJson={item:[{start:\"1\",biaozhi:\"11\",content:[{pinyin:\"\",imgOrfont:\"p.png\",txtmp3:\"\","
                           "sentenceMp3:\"zc.mp3\",txt:\"爸爸\"},{pinyin:\"bà\",imgOrfont:\"爸\",txtmp3:\"dy.mp3\","
                           "sentenceMp3:\"zj.mp3\",txt:\"爸爸在看书。\"}]},{start:\"0\",biaozhi:\"0\",content:[{pinyin:\"\","
                           "imgOrfont:\"p.png\",txtmp3:\"\",sentenceMp3:\"zc.mp3\",txt:\"爸爸\"}]},{start:\"2\",biaozhi:\"12\","
                           "content:[]},]}"));
        QCOMPARE(PinYinZiCiPageFile::write({}).text(), QStringLiteral("pyziciJson={item:[]}"));

        const QList<struPinYinZiCiInfo> back = PinYinZiCiPageFile::read(parse(text));
        QCOMPARE(back.size(), 3);
        QCOMPARE(back.at(0).start, 1);
        QCOMPARE(back.at(0).strZi, one.strZi);
        QCOMPARE(back.at(0).strZaoJuYinPin, one.strZaoJuYinPin);
        QCOMPARE(back.at(1).start, 0);
        QCOMPARE(back.at(1).biaozhi, QStringLiteral("0"));
        // The character was set in the item but never written, since start 0 leaves out the second
        // element. The word group from the first element does come back.
        QCOMPARE(back.at(1).strZi, QString());
        QCOMPARE(back.at(1).strZuCi, one.strZuCi);
    }
    void ziCiReadsOddItems()
    {
        // The items leave out or spoil one thing after another: a start that is no number with one
        // content element too many, no content, and neither content nor biaozhi. None of them may
        // be dropped, or the items after it would move up.
        const QList<struPinYinZiCiInfo> back = PinYinZiCiPageFile::read(parse(
            "pyziciJson={item:[{start:'x',biaozhi:'7',content:[{imgOrfont:'a'},{imgOrfont:'b'},{imgOrfont:'c'}]},"
            "{start:'1',biaozhi:'8'},{start:'1'}]}"));
        QCOMPARE(back.size(), 3);
        QCOMPARE(back.at(0).start, 0);              // not a number
        QCOMPARE(back.at(0).strTuPian, QStringLiteral("a"));
        QCOMPARE(back.at(0).strZi, QStringLiteral("b"));   // a third element is ignored
        QCOMPARE(back.at(1).biaozhi, QStringLiteral("8"));  // no content
        QCOMPARE(back.at(2).biaozhi, QString());
        // Saved again, the item whose start was no number has one element.
        QVERIFY(PinYinZiCiPageFile::write({back.at(0)}).text().contains("content:[{pinyin:\"\",imgOrfont:\"a\""));
        // The second element was read into strZi, but the start that fell back to 0 keeps it out
        // of the file, so saving such an item loses that part.
        QVERIFY(!PinYinZiCiPageFile::write({back.at(0)}).text().contains("imgOrfont:\"b\""));
    }

    // ---- what may reach a look-up
    void typedTextsThatMayBeLookedUp_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("final");
        QTest::addColumn<bool>("characters");
        // Both checks go by the form of the text, not by a list of known entries: "ba" passes as a
        // final although it begins with a consonant. Lower-case letters and ü are accepted up to a
        // limited length; a tone mark, an upper-case letter or a quote is not.
        QTest::newRow("a") << "a" << true << false;
        QTest::newRow("iang") << "iang" << true << false;
        QTest::newRow("ü") << QStringLiteral("ü") << true << false;
        QTest::newRow("üe") << QStringLiteral("üe") << true << false;
        QTest::newRow("upper case") << "A" << false << false;
        QTest::newRow("too long") << "aaaaaaa" << false << false;
        QTest::newRow("quote") << "a' or '1'='1" << false << false;
        QTest::newRow("tone mark") << QStringLiteral("ā") << false << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("character") << QStringLiteral("爸") << false << true;
        // Commas may stand between or after characters, but the next row shows that at least one
        // character is needed. A single space or quote rejects the whole text; nothing is stripped
        // out to make it fit.
        QTest::newRow("characters and commas") << QStringLiteral("学,习,") << false << true;
        QTest::newRow("commas only") << ",," << false << false;
        QTest::newRow("character and quote") << QStringLiteral("天'") << false << false;
        QTest::newRow("character and space") << QStringLiteral("天 地") << false << false;
        QTest::newRow("latin") << "ba" << true << false;
        // Forty times the same character: each one would be accepted alone, so only the length can
        // make this text fail.
        QTest::newRow("long word") << QString(40, QChar(0x5929)) << false << false;
    }
    void typedTextsThatMayBeLookedUp()
    {
        QFETCH(QString, text);
        QFETCH(bool, final);
        QFETCH(bool, characters);
        QCOMPARE(PinYinLookups::isFinalText(text), final);
        QCOMPARE(PinYinLookups::isCharacterText(text), characters);
    }

    // ---- removing media files of a page
    void removesOnlyBareNamesInsideTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removed");
        QTest::newRow("inside") << "a.mp3" << true;
        // The file outside.mp3 does exist one level up, so the false result comes from the path in
        // the name and not from a missing file. The same holds for sub/a.mp3 in the next row,
        // which even lies inside the folder.
        QTest::newRow("up and out") << "../outside.mp3" << false;
        QTest::newRow("sub-folder") << "sub/a.mp3" << false;
        // A link in the folder counts as a file of the folder. Removing it takes away the link
        // alone, and the check on outside.mp3 at the end shows that its target stays.
        QTest::newRow("link out, removed itself") << "link.mp3" << true;
        QTest::newRow("missing") << "none.mp3" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("folder") << "sub" << false;
    }
    void removesOnlyBareNamesInsideTheFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, removed);
        // Each row builds its own folder tree, so a file removed in one row is there again for the
        // next.
        QTemporaryDir dir;
        const QString songs = dir.path() + "/page/songs/";
        QVERIFY(QDir().mkpath(songs + "sub"));
        for (const QString &f : {songs + "a.mp3", songs + "sub/a.mp3", dir.path() + "/page/outside.mp3"}) {
            QFile file(f);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The first argument is the target and the second the new link, so the link lies in songs
        // and points out of it.
        QVERIFY(QFile::link(dir.path() + "/page/outside.mp3", songs + "link.mp3"));
        QCOMPARE(PageMediaFiles::removeInside(songs, name), removed);
        // QFile::exists follows a link and would also be false for one whose target is gone, so
        // isSymLink is asked too to make sure the link itself has been removed.
        if (removed)
            QVERIFY(!QFile::exists(songs + name) && !QFileInfo(songs + name).isSymLink());
        // These two files must survive every row, including those in which something is removed.
        QVERIFY(QFile::exists(dir.path() + "/page/outside.mp3"));
        QVERIFY(QFile::exists(songs + "sub/a.mp3"));
    }
};

// The guiless main creates only a QCoreApplication, so the classes tested here have to work
// without widgets. A test that builds an editor belongs in a file that uses QTEST_MAIN.
QTEST_GUILESS_MAIN(TstPinYinPageFiles)
#include "tst_pinyinpagefiles.moc"
