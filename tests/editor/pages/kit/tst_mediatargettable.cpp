// The media target table (one row per key, PC and mobile course, the card's own folders, keys
// of no row), the copy of a media file (whole or nothing, readable, progress in percent with
// 64-bit counts), the time-stamp names that are free, and the names that may become files.

#include <QtTest>

#include "mediafilecopy.h"
#include "mediatargettable.h"

namespace {

using T = MediaTargetTable;

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TstMediaTargetTable : public QObject
{
    Q_OBJECT

private slots:
    // Every key of the table, each kind it takes and a kind it does not, PC and mobile.
    void resolver_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("muBanType");
        QTest::addColumn<QString>("p1");
        QTest::addColumn<QString>("folder");   // after "/p/vemoyw/html/10/20/"; "-" no row, "" no folder
        QTest::addColumn<bool>("renames");
        QTest::addColumn<int>("transfer");
        QTest::addColumn<int>("answer");

        const int pic = T::PictureTransfer, srv = T::ServerTransfer;
        const QString page = "spoken30";
        auto row = [&](const char *tag, const QString &key, int kind, int type, const QString &p1, const QString &folder,
                       bool renames, int transfer, int answer) {
            QTest::newRow(tag) << key << kind << type << p1 << folder << renames << transfer << answer;
        };
        row("blockTuPian", "blockTuPian", 1, 1, page, "spoken30/spoken/images/", true, pic, T::AnswerPictureBlock);
        row("ydMuBiao", "ydMuBiao", 1, 2, page, "spoken30/spoken/ydMuBiao/images/", true, pic, T::AnswerPictureBlock);
        row("backgroundImg", "backgroundImg", 1, 1, page, "/p/vemoyw/images/", false, pic, T::AnswerBackground);
        row("mubiao keeps names", "mubiao", 1, 1, page, "spoken30/keWen/muBiao/imgData/", false, pic, T::AnswerPath);
        row("wenzhang", "wenzhang", 1, 1, page, "spoken30/spoken/images/", true, pic, T::AnswerPath);
        row("ydSpoken", "ydSpoken", 1, 2, page, "spoken30/spoken/images/", true, pic, T::AnswerPath);
        row("wenzhangTanKuang pc", "wenzhangTanKuang", 1, 1, page, "spoken30/spoken/images/", true, pic, T::AnswerPath);
        row("wenzhangTanKuang mobile", "wenzhangTanKuang", 1, 2, page, "spoken30/ydSpoken/images/", true, pic, T::AnswerPath);
        row("wenzhangTanKuang other", "wenzhangTanKuang", 1, 0, page, "spoken30/ydSpoken/images/", true, pic, T::AnswerPath);
        row("wNull1", "wNull1", 1, 1, page, "spoken30/wNull/images/", true, pic, T::AnswerPathAndName);
        row("wNull2 is never a key", "wNull2", 1, 1, page, "-", true, pic, 0);
        row("pinxiJiexi pc", "pinxiJiexi", 1, 1, "ydShigepinxi31", "ydShigepinxi31/keWen/pinXi/imgData/", true, pic, T::AnswerPath);
        row("pinxiJiexi mobile poem", "pinxiJiexi", 1, 2, "ydShigepinxi31", "ydShigepinxi31/ydShigepinxi/imgData/", true, pic,
            T::AnswerPath);
        row("pinxiJiexi mobile", "pinxiJiexi", 1, 2, "ydPinxi32", "ydPinxi32/ydPinxi/imgData/", true, pic, T::AnswerPath);
        row("shipin", "shipin", 2, 1, page, "spoken30/spoken/kewen/media/", true, srv, T::AnswerName);
        row("shengzi picture", "shengzi", 1, 1, page, "own/imgData/", true, pic, T::AnswerName);
        row("shengzi video", "shengzi", 2, 1, page, "own/media/", true, srv, T::AnswerName);
        row("ydShengzi audio", "ydShengzi", 3, 2, page, "own/songs/", true, srv, T::AnswerName);
        row("zici1 picture", "zici1", 1, 1, page, "spoken30/spoken/images/", true, pic, T::AnswerPathAndName);
        row("zici1 audio", "zici1", 3, 1, page, "spoken30/spoken/songs/", true, srv, T::AnswerPathAndName);
        row("zici1 no video", "zici1", 2, 1, page, "-", true, pic, 0);
        row("zici2 audio", "zici2", 3, 1, page, "spoken30/spoken/songs/", true, srv, T::AnswerPathAndName);
        row("zici3 picture", "zici3", 1, 1, page, "spoken30/spoken/kewen/images/", true, pic, T::AnswerPathAndName);
        row("zici4 audio", "zici4", 3, 1, page, "spoken30/spoken/kewen/songs/", true, srv, T::AnswerPathAndName);
        row("shuxie picture", "shuxie", 1, 1, page, "spoken30/spoken/images/", true, pic, T::AnswerPathAndName);
        row("tingxie picture pc", "tingxie", 1, 1, page, "spoken30/shengZi/imgData/", true, pic, T::AnswerPathAndName);
        row("tingxie video pc", "tingxie", 2, 1, page, "spoken30/shengZi/tingxie/media/", true, srv, T::AnswerPathAndName);
        row("tingxie audio other", "tingxie", 3, 0, page, "spoken30/shengZi/tingxie/songs/", true, srv, T::AnswerPathAndName);
        row("ydTingxie picture", "ydTingxie", 1, 2, page, "spoken30/ydTingxie/imgData/", true, pic, T::AnswerPathAndName);
        row("ydTingxie video", "ydTingxie", 2, 2, page, "spoken30/ydTingxie/media/", true, srv, T::AnswerPathAndName);
        row("ydTingxie audio", "ydTingxie", 3, 2, page, "spoken30/ydTingxie/songs/", true, srv, T::AnswerPathAndName);
        row("ceyan pc", "ceyan", 1, 1, page, "spoken30/shengZi/imgData/", true, pic, T::AnswerPathAndName);
        row("ydRendu", "ydRendu", 1, 2, page, "spoken30/ydRendu/imgData/", true, pic, T::AnswerPathAndName);
        row("ceyan no audio", "ceyan", 3, 1, page, "-", true, pic, 0);
        row("renzi picture", "renzi", 1, 1, page, "spoken30/shengZi/imgData/", true, pic, T::AnswerPathAndName);
        row("renzi audio", "renzi", 3, 1, page, "spoken30/shengZi/rendu/songs/", true, srv, T::AnswerPathAndName);
        row("lianyilian", "lianyilian", 1, 1, page, "spoken30/spoken/kewen/images/", true, pic, T::AnswerPathAndName);
        row("lianyilian no video", "lianyilian", 2, 1, page, "-", true, pic, 0);
        row("pinyin", "pinyin", 1, 2, page, "spoken30/spoken/kewen/images/", true, pic, T::AnswerPathAndName);
        row("tupian1", "tupian1", 1, 1, page, "spoken30/imgShow/images/", true, pic, T::AnswerTuPianRows);
        row("tupian3 picture", "tupian3", 1, 1, page, "spoken30/imgShow/images/", true, pic, T::AnswerTuPianPath);
        row("tupian3 audio", "tupian3", 3, 1, page, "spoken30/imgShow/imgTxt/songs/", true, srv, T::AnswerPathAndName);
        row("ppbs", "ppbs", 1, 1, page, "spoken30/spoken/kewen/images/", true, pic, T::AnswerPathAndName);
        row("yinbiao picture", "yinbiao", 1, 1, page, "spoken30/spoken/kewen/images/", true, pic, T::AnswerPathAndName);
        row("yinbiao video", "yinbiao", 2, 1, page, "spoken30/spoken/kewen/media/", true, srv, T::AnswerPathAndName);
        row("yinbiao audio", "yinbiao", 3, 1, page, "spoken30/spoken/kewen/songs/", true, srv, T::AnswerPathAndName);
        row("jihe audio", "jihe", 3, 1, page, "spoken30/spoken/kewen/songs/", true, srv, T::AnswerPathAndName);
        row("nice", "nice", 1, 1, page, "spoken30/nice/images/", true, pic, T::AnswerPathAndName);
        row("ydZiMuFanDu video", "ydZiMuFanDu", 2, 2, page, "spoken30/ydZiMuFanDu/media/", true, srv, T::AnswerName);
        row("ydZiMuFanDu audio", "ydZiMuFanDu", 3, 2, page, "spoken30/ydZiMuFanDu/songs/", true, srv, T::AnswerName);
        row("ydZiMuFanDu no picture", "ydZiMuFanDu", 1, 2, page, "-", true, pic, 0);
        row("ydPinYinZiCi picture", "ydPinYinZiCi", 1, 2, page, "spoken30/ydPinYinZiCi/images/", true, pic, T::AnswerPathAndName);
        row("ydPinYinZiCi video", "ydPinYinZiCi", 2, 2, page, "spoken30/ydPinYinZiCi/media/", true, srv, T::AnswerPathAndName);
        row("ydPinYinZiCi audio", "ydPinYinZiCi", 3, 2, page, "spoken30/ydPinYinZiCi/songs/", true, srv, T::AnswerPathAndName);
        row("ydSpokenTwo", "ydSpokenTwo", 1, 2, page, "spoken30/ydSpokenTwo/images/", true, pic, T::AnswerPathAndName);
        row("ydPinyinKa picture", "ydPinyinKa", 1, 2, page, "spoken30/ydPinyinka/images/", true, pic, T::AnswerName);
        row("ydPinyinKa audio", "ydPinyinKa", 3, 2, page, "spoken30/ydPinyinka/songs/", true, srv, T::AnswerName);
        row("unknown key", "nothing", 1, 1, page, "-", true, pic, 0);
        row("keys are case-sensitive", "WenZhang", 1, 1, page, "-", true, pic, 0);
        row("a page folder that is no plain name", "wenzhang", 1, 1, "..", "", true, pic, T::AnswerPath);
    }
    void resolver()
    {
        QFETCH(QString, key);
        QFETCH(int, kind);
        QFETCH(int, muBanType);
        QFETCH(QString, p1);
        QFETCH(QString, folder);
        QFETCH(bool, renames);
        QFETCH(int, transfer);
        QFETCH(int, answer);
        T::Place place;
        place.project = "/p";
        place.keWenId = 10;
        place.lanMuId = 20;
        place.p1 = p1;
        place.p2 = "/spoken/kewen/";
        place.muBanType = muBanType;
        place.ownFolders = {{1, "/10/20/own/imgData/"}, {2, "/10/20/own/media/"}, {3, "/10/20/own/songs/"}};
        const T::Target target = T::resolve(key, kind, place);
        if (folder == "-") {
            QVERIFY(!target.found);
            return;
        }
        QVERIFY(target.found);
        const QString expected = folder.isEmpty() ? QString()
                                 : folder.startsWith('/') ? folder
                                                          : "/p/vemoyw/html/10/20/" + folder;
        QCOMPARE(target.folder, expected);
        QCOMPARE(target.renamesOnClash, renames);
        QCOMPARE(int(target.transfer), transfer);
        QCOMPARE(int(target.answer), answer);
    }

    // The table holds exactly the keys of the media import, each once.
    void everyKeyHasOneRow()
    {
        const QStringList keys = {"blockTuPian", "ydMuBiao", "backgroundImg", "mubiao", "wenzhang", "ydSpoken",
                                  "wenzhangTanKuang", "wNull1", "pinxiJiexi", "shipin", "shengzi", "ydShengzi",
                                  "zici1", "zici2", "zici3", "zici4", "shuxie", "tingxie", "ydTingxie", "ceyan",
                                  "ydRendu", "renzi", "lianyilian", "pinyin", "tupian1", "tupian3", "ppbs", "yinbiao",
                                  "jihe", "nice", "ydZiMuFanDu", "ydPinYinZiCi", "ydSpokenTwo", "ydPinyinKa"};
        QStringList inTable;
        for (const T::Row &r : T::rows())
            inTable << r.keys;
        QStringList sortedKeys = keys;
        sortedKeys.sort();
        inTable.sort();
        QCOMPARE(inTable, sortedKeys);
    }

    // The card's own folders: only plain sub-paths become folders.
    void cardFoldersMustBePlain_data()
    {
        QTest::addColumn<QString>("own");
        QTest::addColumn<bool>("used");
        QTest::newRow("lesson") << "/10/20/shiZi1/keWen/shiZi/imgData/" << true;
        QTest::newRow("font source") << "/font_src/images/" << true;
        QTest::newRow("climbing out") << "/10/../../../etc/" << false;
        QTest::newRow("none set") << "" << false;
    }
    void cardFoldersMustBePlain()
    {
        QFETCH(QString, own);
        QFETCH(bool, used);
        T::Place place;
        place.project = "/p";
        place.p1 = "x1";
        place.p2 = "/x/";
        place.ownFolders.insert(1, own);
        const T::Target target = T::resolve("shengzi", 1, place);
        QVERIFY(target.found);
        QCOMPARE(target.folder, used ? "/p/vemoyw/html" + own : QString());
    }

    void copiesWholeAndReadable_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::newRow("empty") << qint64(0);
        QTest::newRow("one byte") << qint64(1);
        QTest::newRow("one block") << qint64(MediaFileCopy::kBlockSize);
        QTest::newRow("a block and one") << qint64(MediaFileCopy::kBlockSize + 1);
        QTest::newRow("many blocks") << qint64(300 * MediaFileCopy::kBlockSize + 17);
    }
    void copiesWholeAndReadable()
    {
        QFETCH(qint64, size);
        QTemporaryDir dir;
        QByteArray bytes(int(size), Qt::Uninitialized);
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7);
        QVERIFY(writeFile(dir.path() + "/in.mp4", bytes));
        QList<int> seen;
        QString error;
        QVERIFY(QDir().mkpath(dir.path() + "/media"));
        QVERIFY2(MediaFileCopy::copy(dir.path() + "/in.mp4", dir.path() + "/media/out.mp4", [&seen](int p) { seen << p; },
                                     &error),
                 qPrintable(error));
        QCOMPARE(readFile(dir.path() + "/media/out.mp4"), bytes);
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.first(), 0);
        QCOMPARE(seen.last(), 100);
        for (int i = 1; i < seen.size(); ++i)
            QVERIFY(seen.at(i) > seen.at(i - 1));
        // Readable by everyone, not execute-only.
        const QFileDevice::Permissions modes = QFileInfo(dir.path() + "/media/out.mp4").permissions();
        QVERIFY(modes & QFileDevice::ReadOwner);
        QVERIFY(modes & QFileDevice::ReadOther);
        QVERIFY(!(modes & QFileDevice::ExeOwner));
        // Only the file: nothing else is left beside it.
        QCOMPARE(QDir(dir.path() + "/media").entryList(QDir::Files | QDir::Hidden), QStringList{"out.mp4"});
    }

    void failedCopiesLeaveNothing()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.path() + "/in.png", "picture"));
        QVERIFY(writeFile(dir.path() + "/out/there.png", "old"));
        QString error;
        // No source.
        QVERIFY(!MediaFileCopy::copy(dir.path() + "/gone.png", dir.path() + "/out/new.png", {}, &error));
        QVERIFY(!error.isEmpty());
        // A file of the name is there: it stays as it was.
        QVERIFY(!MediaFileCopy::copy(dir.path() + "/in.png", dir.path() + "/out/there.png", {}, &error));
        QCOMPARE(readFile(dir.path() + "/out/there.png"), QByteArray("old"));
        // No folder to write into.
        QVERIFY(!MediaFileCopy::copy(dir.path() + "/in.png", dir.path() + "/none/new.png", {}, &error));
        QCOMPARE(QDir(dir.path() + "/out").entryList(QDir::Files | QDir::Hidden), QStringList{"there.png"});
        QVERIFY(!QFileInfo::exists(dir.path() + "/none"));
    }

    void percents_data()
    {
        QTest::addColumn<qint64>("done");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("percent");
        QTest::newRow("start") << qint64(0) << qint64(100) << 0;
        QTest::newRow("half") << qint64(50) << qint64(100) << 50;
        QTest::newRow("done") << qint64(100) << qint64(100) << 100;
        QTest::newRow("over") << qint64(150) << qint64(100) << 100;
        QTest::newRow("empty total") << qint64(0) << qint64(0) << 0;
        QTest::newRow("5 GB, past 2^31") << qint64(3) * 1024 * 1024 * 1024 << qint64(5) * 1024 * 1024 * 1024 << 60;
        QTest::newRow("near the 64-bit top") << std::numeric_limits<qint64>::max() / 2 << std::numeric_limits<qint64>::max()
                                             << 50;
    }
    void percents()
    {
        QFETCH(qint64, done);
        QFETCH(qint64, total);
        QFETCH(int, percent);
        QCOMPARE(MediaFileCopy::percent(done, total), percent);
    }

    void stampNamesAreFree()
    {
        QTemporaryDir dir;
        const QDateTime now(QDate(2021, 3, 7), QTime(14, 5, 9));
        QCOMPARE(MediaFileCopy::stampName("a.png", 0, now), QStringLiteral("2107140509.png"));
        QCOMPARE(MediaFileCopy::stampName("a.png", 1, now), QStringLiteral("2107140510.png"));
        QCOMPARE(MediaFileCopy::stampName("readme", 2, now), QStringLiteral("2107140511readme"));
        QCOMPARE(MediaFileCopy::stampName("x.tar.gz", 0, now), QStringLiteral("2107140509.gz"));
        // The stamp name is itself taken: the next number, and so on.
        QVERIFY(writeFile(dir.path() + "/2107140509.png", "1"));
        QVERIFY(writeFile(dir.path() + "/2107140510.png", "2"));
        QCOMPARE(MediaFileCopy::freeName(dir.path(), "a.png", 0, now), QStringLiteral("2107140511.png"));
        // Names given in the same choice count as taken.
        QCOMPARE(MediaFileCopy::freeName(dir.path() + "/", "a.png", 0, now, {"2107140511.png"}),
                 QStringLiteral("2107140512.png"));
    }

    void bareFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bare");
        QTest::newRow("picture") << "春天.png" << true;
        QTest::newRow("quote") << "it's.png" << true;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("climbing") << "../../evil.png" << false;
        QTest::newRow("folder") << "a/b.png" << false;
        QTest::newRow("backslash") << "a\\b.png" << false;
        QTest::newRow("drive") << "c:x.png" << false;
        QTest::newRow("line break") << "a\nb.png" << false;
        QTest::newRow("empty") << "" << false;
    }
    void bareFileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, bare);
        QCOMPARE(MediaFileCopy::isBareFileName(name), bare);
    }
};

QTEST_MAIN(TstMediaTargetTable)
#include "tst_mediatargettable.moc"
