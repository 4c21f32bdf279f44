/*
 * Loads the resource library at run time and follows one cycle: its names are absent, appear on
 * loading, and vanish on unloading. The library must therefore not be linked into this program.
 */
#include <QFile>
#include <QLibrary>
#include <QtTest>

// Loading the library registers its trees; unloading it takes them away again.
class TestTamberlinResLoad : public QObject
{
    Q_OBJECT
private slots:
    void loadAndUnload()
    {
        const QString qss = QStringLiteral(":/qss/defaultStyle.qss");
        QVERIFY(!QFile::exists(qss));
        QLibrary library(QStringLiteral(TAMBERLIN_RES_FILE));
        QVERIFY2(library.load(), qPrintable(library.errorString()));
        QVERIFY(QFile::exists(qss));
        QVERIFY(QFile::exists(QStringLiteral(":/zici/resource/image/zici/zi_icon.png")));
        QVERIFY(QFile::exists(QStringLiteral(":/Tamberlin_res/resource/image/main/loading.gif")));
        // The export, by its C++ name.
        using HomePageLabel = const char *(*)();
        // resolve() looks up the plain symbol, so the compiler's encoded form of
        // Tamberlin_res::getResPath_HomePageLabel() is needed.
        auto label = reinterpret_cast<HomePageLabel>(library.resolve("_ZN13Tamberlin_res24getResPath_HomePageLabelEv"));
        QVERIFY(label);
        // The returned text lies in the library, so it is read before unload().
        QCOMPARE(QByteArray(label()), QByteArray(":/Tamberlin_res/resource/image/shouye_logo.png"));
        QVERIFY(library.unload());
        QVERIFY(!QFile::exists(qss));
        QVERIFY(!QFile::exists(QStringLiteral(":/zici/resource/image/zici/zi_icon.png")));
    }
};

QTEST_GUILESS_MAIN(TestTamberlinResLoad)
#include "tst_tamberlinresload.moc"
