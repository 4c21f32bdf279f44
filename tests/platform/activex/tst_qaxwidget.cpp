// The ActiveX container with the Flash control: class ids, methods by signature, the movie's
// calls as the FlashCall signal answered synchronously.
#include "flashcontrol.h"
#include "flashxml.h"
#include "qaxwidget.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

class TestQAxWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void unknownControl_data();
    void unknownControl();
    void missingControlCode();
    void callsWithoutControl();
    void flashCallsAndAnswers();
};

void TestQAxWidget::initTestCase()
{
    // A skip in initTestCase skips the whole test class, so a machine without Ruffle reports no
    // failures.
    if (!QFile::exists(QStringLiteral(VEMO_RUFFLE_CODE)))
        QSKIP("Ruffle is not installed beside the programs (scripts/install-deps.sh)");
}

// Even the program id of the Flash control is refused: these rows expect setControl to take
// neither it nor a foreign class id.
void TestQAxWidget::unknownControl_data()
{
    QTest::addColumn<QString>("classId");
    QTest::newRow("empty") << "";
    QTest::newRow("another class") << "{8856F961-340A-11D0-A96B-00C04FD705A2}";
    QTest::newRow("a program id") << "ShockwaveFlash.ShockwaveFlash";
}

// A refused class id must leave the widget as empty as a new one, which isNull() shows.
void TestQAxWidget::unknownControl()
{
    QFETCH(QString, classId);
    QAxWidget widget;
    QVERIFY(!widget.setControl(classId));
    QVERIFY(widget.isNull());
}

// The class id is right here, so the refusal can only come from the control code file that does
// not exist.
void TestQAxWidget::missingControlCode()
{
    QTemporaryDir dir;
    QAxWidget::setControlCodePath(dir.filePath(QStringLiteral("ruffle.js")));
    QAxWidget widget;
    QVERIFY(!widget.setControl(QString::fromLatin1(QAxWidget::flashClassId)));
    QVERIFY(widget.isNull());
    // The path is static and shared by all widgets; without putting it back flashCallsAndAnswers
    // would find no control code.
    QAxWidget::setControlCodePath(QStringLiteral(VEMO_RUFFLE_CODE));
}

// Without a control a call does nothing but return an invalid QVariant, also for methods the
// control would know.
void TestQAxWidget::callsWithoutControl()
{
    QAxWidget widget;
    QVERIFY(!widget.dynamicCall("LoadMovie(long,string)", 0, QStringLiteral(VEMO_TEST_MOVIE_DIR "/shapes.swf")).isValid());
    QVERIFY(!widget.dynamicCall("Stop()").isValid());
}

// protocol.swf asks isReady, IsReady and setSWFIsReady and reports each answer; the movie
// function called while a call is handled runs before the movie gets its answer.
void TestQAxWidget::flashCallsAndAnswers()
{
    QWidget top;
    top.resize(320, 240);
    // Owned by top, which deletes it at the end of the test.
    auto *widget = new QAxWidget(&top);
    widget->setGeometry(top.rect());
    // Braces and letter case as any caller writes them.
    QVERIFY(widget->setControl(QStringLiteral("d27cdb6e-ae6d-11cf-96b8-444553540000")));
    QVERIFY(!widget->isNull());
    // An unknown method on a live control gives the same invalid QVariant as a call without a
    // control.
    QVERIFY(!widget->dynamicCall("NoSuchMethod()").isValid());

    QStringList reports;
    QStringList calls;
    // The movie waits while this handler runs, so SetReturnValue has to be called before it
    // returns. For Loading the handler calls back into the movie, which nests one call inside the
    // other.
    connect(widget, &QAxWidget::FlashCall, widget, [&](const QString &request) {
        QString name;
        QJsonArray args;
        QVERIFY(FlashXml::parseInvoke(request, &name, &args));
        calls.append(name);
        // report carries its text as the first argument. The answers go back as XML values:
        // <string>123</string> returns to the list as setSWFIsReady=123.
        if (name == QLatin1String("report"))
            reports.append(args.at(0).toString());
        else if (name == QLatin1String("isReady"))
            widget->dynamicCall("SetReturnValue(string)", QStringLiteral("<true />"));
        else if (name == QLatin1String("setSWFIsReady"))
            widget->dynamicCall("SetReturnValue(string)", QStringLiteral("<string>123</string>"));
        else if (name == QLatin1String("Loading"))
            widget->dynamicCall("CallFunction(string)", QStringLiteral("<invoke name=\"cSharpCallFlash\" returntype=\"xml\">"
                                                                       "<arguments><string>1</string></arguments></invoke>"));
    });
    top.show();
    QVERIFY(widget->dynamicCall("LoadMovie(long,string)", 0, QStringLiteral(VEMO_TEST_MOVIE_DIR "/protocol.swf")).toBool());
    // The movie runs only while events are processed. This loop processes them until done is
    // reported, for at most 60 seconds, and the checks below then read the collected list.
    QTRY_VERIFY_WITH_TIMEOUT(reports.contains(QStringLiteral("done")), 60000);
    QVERIFY2(reports.contains(QStringLiteral("isReady=true")), qPrintable(reports.join(QLatin1Char('|'))));
    QVERIFY(reports.contains(QStringLiteral("setSWFIsReady=123")));
    // Needed before the order check: indexOf gives -1 for a missing report, and -1 would pass as
    // earlier than done.
    QVERIFY(reports.indexOf(QStringLiteral("cSharpCallFlash:1")) >= 0);
    QVERIFY(reports.indexOf(QStringLiteral("cSharpCallFlash:1")) < reports.indexOf(QStringLiteral("done")));
    widget->dynamicCall("Stop()");
    widget->clear();
    QVERIFY(widget->isNull());
}

int main(int argc, char *argv[])
{
    // Has to come before the QApplication, which is why main is written out: QTEST_MAIN would
    // create the application first.
    FlashControl::initializeBeforeApplication();
    QApplication app(argc, argv);
    // Set before any test runs, because setControl fails when the control code is not found.
    QAxWidget::setControlCodePath(QStringLiteral(VEMO_RUFFLE_CODE));
    TestQAxWidget test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_qaxwidget.moc"
