#include "fontsubstitution.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {
int threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// The letters of pinyin: the four tones of a e i o u ü, and ü itself, in both cases.
const QString kToneLetters = QStringLiteral("āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜü"
                                            "ĀÁǍÀĒÉĚÈĪÍǏÌŌÓǑÒŪÚǓÙǕǗǙǛÜ");
const QString kMicroHei = QStringLiteral("WenQuanYi Micro Hei");

QImage drawn(const QFont &font, const QString &text)
{
    const int px = QFontInfo(font).pixelSize();
    QImage image(px * (text.size() + 2), px * 3, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(px, px * 2), text);
    return image;
}

int ink(const QImage &image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(line[x]) < 128;
    }
    return dark;
}
} // namespace

// Every program calls install() at its start; a second call must be harmless. The fonts it chooses
// must draw every pinyin letter and keep the characters the forms were laid out for.
class TestFontSubstitution : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The desktop's default font as Qt gives it without a desktop theme: fontconfig's sans font,
        // which on a Chinese desktop is WenQuanYi Micro Hei.
        QGuiApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9));
        const int threads = threadCount();
        FontSubstitution::install();
        // A second call changes nothing and, like the first, leaves no thread behind.
        FontSubstitution::install();
        QCOMPARE(threadCount(), threads);
    }

    void formFamilyIsMapped_data()
    {
        QTest::addColumn<QString>("family");
        for (const QString &family : FontSubstitution::formFamilies())
            QTest::newRow(qPrintable(family)) << family;
    }

    void formFamilyIsMapped()
    {
        QFETCH(QString, family);
        if (QFontDatabase().hasFamily(family))
            QSKIP("the form font itself is installed here");
        QStringList expected;
        for (const QString &substitute : FontSubstitution::substitutes())
            expected << substitute.toLower();   // Qt keeps the names in lower case
        QCOMPARE(QFont::substitutes(family), expected);

        QString installed;
        for (const QString &substitute : FontSubstitution::substitutes()) {
            if (QFontDatabase().hasFamily(substitute)) {
                installed = substitute;
                break;
            }
        }
        if (installed.isEmpty())
            QSKIP("no substitute font installed here");
        QFont font(family);
        font.setPixelSize(20);
        QCOMPARE(QFontInfo(font).family(), installed);
    }

    void defaultFontIsTheFormFont()
    {
        QCOMPARE(QGuiApplication::font().family(), FontSubstitution::formFamilies().constFirst());
        // At the desktop's size.
        QCOMPARE(QGuiApplication::font().pointSize(), 9);
    }

    // Each font the programs draw with, after the mapping: the named ones and the default of the
    // widgets that name none.
    void fonts_data()
    {
        QTest::addColumn<QFont>("font");
        // The forms and their style sheets.
        QTest::newRow("微软雅黑") << QFont(QStringLiteral("微软雅黑"));
        QTest::newRow("Microsoft YaHei") << QFont(QStringLiteral("Microsoft YaHei"));
        // The board's text tool, the text appreciation editor.
        QTest::newRow("KaiTi") << QFont(QStringLiteral("KaiTi"));
        QTest::newRow("华文楷体") << QFont(QStringLiteral("华文楷体"));
        // The big pinyin of the pinyin card and letter reading editors.
        QTest::newRow("Poppins Light") << QFont(QStringLiteral("Poppins Light"));
        QTest::newRow("default") << QGuiApplication::font();
    }

    // An empty glyph draws nothing and no other font stands in for it: each letter must draw
    // more ink than its letter without the tone mark.
    void toneLettersHaveInk_data() { fonts_data(); }
    void toneLettersHaveInk()
    {
        QFETCH(QFont, font);
        font.setPixelSize(40);
        QString blank;
        for (const QChar letter : kToneLetters) {
            const QChar bare = QString(letter).normalized(QString::NormalizationForm_D).at(0);
            if (ink(drawn(font, letter)) <= ink(drawn(font, bare)))
                blank += letter;
        }
        QVERIFY2(blank.isEmpty(), qPrintable(QFontInfo(font).family() + QStringLiteral(" draws no tone mark on ") + blank));
    }

    // The characters stay those of WenQuanYi Micro Hei, one em wide, as the forms were laid out for.
    void charactersKeepTheirFont_data() { fonts_data(); }
    void charactersKeepTheirFont()
    {
        QFETCH(QFont, font);
        if (!QFontDatabase().hasFamily(kMicroHei))
            QSKIP("WenQuanYi Micro Hei is not installed here");
        for (const int px : {12, 14, 20, 40}) {
            font.setPixelSize(px);
            QFont reference = font;
            reference.setFamily(kMicroHei);
            const QString text = QStringLiteral("汉语拼音，认字。");
            QCOMPARE(QFontMetrics(font).horizontalAdvance(text), QFontMetrics(reference).horizontalAdvance(text));
            QCOMPARE(QFontMetrics(font).horizontalAdvance(text), px * text.size());
            QVERIFY2(drawn(font, text) == drawn(reference, text), qPrintable(QString::number(px)));
        }
    }
};

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    TestFontSubstitution test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fontsubstitution.moc"
