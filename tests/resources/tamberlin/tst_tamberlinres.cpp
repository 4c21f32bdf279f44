/*
 * Checks the resource trees that the linked library brings into this process, by opening names
 * under ":/" as any user of the library would. Data-driven tests decode sample pictures and
 * compare the number of files in each listed tree, while the others pin the style sheet's exact
 * form and the exported class. The expected names and counts are written out here, so a change to
 * the library's resources has to be matched in these tables.
 */
#include "tamberlin_res.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QResource>
#include <QtTest>

// The linked library's trees, its style sheet and its export.
class TestTamberlinRes : public QObject
{
    Q_OBJECT

    static int countFiles(const QString &root)
    {
        // A root that does not exist gives 0 rather than an error, so a tree that was not
        // registered fails in trees() by its count.
        int count = 0;
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            ++count;
        }
        return count;
    }

private slots:
    void homePageLabelPathIsNotCarried()
    {
        const QString path = QString::fromLatin1(Tamberlin_res::getResPath_HomePageLabel());
        QCOMPARE(path, QStringLiteral(":/Tamberlin_res/resource/image/shouye_logo.png"));
        // The library hands out this name although no file is compiled in under it; both halves
        // are pinned, so adding the picture would fail here.
        QVERIFY(!QFile::exists(path));
        Tamberlin_res a;
        Tamberlin_res b;
        QCOMPARE(&(a = b), &a);
        // The temporary on the right selects move assignment if the class has one, where the line
        // before uses copy assignment. Both must return the object assigned to.
        QCOMPARE(&(a = Tamberlin_res()), &a);
    }

    void styleSheet()
    {
        QFile qss(QStringLiteral(":/qss/defaultStyle.qss"));
        // Text mode turns "\r\n" into "\n", so the search below for a selector followed by "\n"
        // does not depend on the file's line ends.
        QVERIFY(qss.open(QIODevice::ReadOnly | QIODevice::Text));
        const QByteArray bytes = qss.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QString text = QString::fromUtf8(bytes);
        // The mix of ":" and "::" is part of what is checked. The line end after each selector
        // keeps a longer one, with a further state appended, from passing for it.
        for (const char *selector : {"QScrollBar::handle:vertical:pressed", "QScrollBar:left-arrow:horizontal:hover",
                                     "QScrollBar::right-arrow:horizontal", "QScrollBar:right-arrow:horizontal:pressed",
                                     "QScrollBar:up-arrow:vertical:pressed", "QScrollBar::down-arrow:vertical:hover"})
            QVERIFY2(text.contains(QLatin1String(selector) + QLatin1Char('\n')), selector);
        QVERIFY(!text.contains(QLatin1String("QScrollBar::left-arrow")));
        // Stored compressed; the pictures are not.
        QVERIFY(QResource(QStringLiteral(":/qss/defaultStyle.qss")).compressionAlgorithm() != QResource::NoCompression);
        QCOMPARE(QResource(QStringLiteral(":/flash/resource/image/flash/playExit.png")).compressionAlgorithm(),
                 QResource::NoCompression);
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("movie window button") << ":/flash/resource/image/flash/playExit.png";
        QTest::newRow("hover form") << ":/flash/resource/image/flash/playNormalEnter.png";
        QTest::newRow("product icon") << ":/ico/resource/tarqo.ico";
        QTest::newRow("loading") << ":/Tamberlin_res/resource/image/main/loading.gif";
        QTest::newRow("name with a space") << ":/main/resource/image/main/close image_n.png";
        QTest::newRow("template picture") << ":/mubanpic/resource/image/mubanpic/miaoohong_n.png";
        QTest::newRow("annotation icon") << ":/pinxi/resource/image/pinxi/beisong_icon.png";
        QTest::newRow("red word marker") << ":/pinxi/resource/image/pinxi/zici_n.png";
    }

    void pictures()
    {
        QFETCH(QString, path);
        // The image is null both when the name is missing and when the data cannot be decoded, so
        // the .ico and .gif rows also need Qt's support for those formats.
        QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
    }

    void trees_data()
    {
        // The counts are exact and include subfolders: one picture more or less in a tree fails
        // its row.
        QTest::addColumn<QString>("root");
        QTest::addColumn<int>("count");
        QTest::newRow("flash") << ":/flash" << 8;
        QTest::newRow("ico") << ":/ico" << 2;
        QTest::newRow("main") << ":/main" << 52;
        QTest::newRow("daoru") << ":/daoru" << 4;
        QTest::newRow("login") << ":/login" << 6;
        QTest::newRow("pinxi") << ":/pinxi" << 70;
        QTest::newRow("video") << ":/video" << 22;
        QTest::newRow("kecheng") << ":/kecheng" << 13;
        QTest::newRow("target") << ":/target" << 6;
        QTest::newRow("lianxi") << ":/lianxi" << 25;
        QTest::newRow("mubanpic") << ":/mubanpic" << 49;
        QTest::newRow("shengziciyu") << ":/shengziciyu" << 20;
        QTest::newRow("shuxie") << ":/shuxie" << 24;
        QTest::newRow("tingxie") << ":/tingxie" << 9;
        QTest::newRow("yindaoye") << ":/yindaoye" << 23;
        QTest::newRow("zici") << ":/zici" << 10;
    }

    void trees()
    {
        QFETCH(QString, root);
        QFETCH(int, count);
        QCOMPARE(countFiles(root), count);
    }
};

QTEST_MAIN(TestTamberlinRes)
#include "tst_tamberlinres.moc"
