#include "fontsubstitution.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QtTest>

namespace {
int threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}
} // namespace

// Every program calls install() at its start; a second call must be harmless.
class TestFontSubstitution : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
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
};

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    TestFontSubstitution test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fontsubstitution.moc"
