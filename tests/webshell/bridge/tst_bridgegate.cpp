// The bridge only for the platform's origins and the shell's local page.
#include "bridgegate.h"
#include "qconnect.h"
#include "servicesettings.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QtTest>

namespace {

QVariant evaluate(QWebEnginePage &page, const QString &script)
{
    QVariant result;
    bool done = false;
    page.runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    for (int i = 0; i < 2000 && !done; ++i)
        QTest::qWait(10);
    return result;
}

bool load(QWebEnginePage &page, const QUrl &url)
{
    QSignalSpy finished(&page, &QWebEnginePage::loadFinished);
    page.load(url);
    return finished.wait(30000) && finished.first().first().toBool();
}

} // namespace

class TestBridgeGate : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void isAllowed_data();
    void isAllowed();
    void onlyAllowedDocumentsReachTheBridge();

private:
    QTemporaryDir m_dir;
};

void TestBridgeGate::initTestCase()
{
    qputenv("VEMO_PLATFORM_WEBSHELL_HOME", "http://platform.example:8080/webshell/index.html");
    qputenv("VEMO_PLATFORM_BRIDGE_ORIGINS", "https://www.platform.example");
    ServiceSettings::instance().reload();
    QFile page(m_dir.filePath(QStringLiteral("index.html")));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<!DOCTYPE html><title>local</title><p>local page</p>");
    page.close();
    QVERIFY(QFile::copy(m_dir.filePath(QStringLiteral("index.html")), m_dir.filePath(QStringLiteral("other.html"))));
    BridgeGate::allowLocalPage(m_dir.filePath(QStringLiteral("sub/../index.html")));
}

void TestBridgeGate::cleanupTestCase()
{
    qunsetenv("VEMO_PLATFORM_WEBSHELL_HOME");
    qunsetenv("VEMO_PLATFORM_BRIDGE_ORIGINS");
    ServiceSettings::instance().reload();
}

void TestBridgeGate::isAllowed_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("start page") << "http://platform.example:8080/webshell/index.html" << true;
    QTest::newRow("another page of the start page's origin") << "http://platform.example:8080/x" << true;
    QTest::newRow("configured origin") << "https://www.platform.example/a" << true;
    QTest::newRow("configured origin, default port written") << "https://www.platform.example:443/a" << true;
    QTest::newRow("another port") << "http://platform.example:8081/webshell/index.html" << false;
    QTest::newRow("another scheme") << "https://platform.example:8080/" << false;
    QTest::newRow("another host") << "http://evil.example:8080/" << false;
    QTest::newRow("user info before the host") << "http://platform.example:8080@evil.example/" << false;
    QTest::newRow("blank page") << "about:blank" << false;
    QTest::newRow("data address") << "data:text/html,<p>x</p>" << false;
}

void TestBridgeGate::isAllowed()
{
    QFETCH(QString, url);
    QFETCH(bool, allowed);
    QCOMPARE(BridgeGate::isAllowed(QUrl(url)), allowed);
}

// The allowed local page reaches the bridge object; another local page has no channel at all.
void TestBridgeGate::onlyAllowedDocumentsReachTheBridge()
{
    QVERIFY(BridgeGate::isAllowed(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("index.html")))));
    QVERIFY(!BridgeGate::isAllowed(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("other.html")))));

    QWebEnginePage page;
    QConnect bridge;
    bridge.setPage(&page);
    QWebChannel channel;
    channel.registerObject(QStringLiteral("QConnect"), &bridge);
    BridgeGate::of(&page)->setChannel(&channel);
    QCOMPARE(BridgeGate::of(&page), BridgeGate::of(&page));   // one gate per page

    QVERIFY(load(page, QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("index.html")))));
    QCOMPARE(page.webChannel(), &channel);
    QSignalSpy calls(&bridge, &QConnect::showWindowMinSignal);
    evaluate(page, QStringLiteral("new QWebChannel(qt.webChannelTransport, function (c) { c.objects.QConnect.showWindowMin(); })"));
    // The call may arrive while evaluate() still waits for its own answer.
    QTRY_COMPARE_WITH_TIMEOUT(calls.count(), 1, 20000);

    QVERIFY(load(page, QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("other.html")))));
    QCOMPARE(page.webChannel(), nullptr);
    QCOMPARE(evaluate(page, QStringLiteral("typeof QWebChannel + ' ' + (typeof qt === 'undefined' ? 'undefined' : typeof qt.webChannelTransport)")).toString(),
             QStringLiteral("undefined undefined"));
    // A call the bridge got from a page it does not serve would be dropped as well.
    bridge.showWindowMin();
    QCOMPARE(calls.count(), 1);
}

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestBridgeGate test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_bridgegate.moc"
