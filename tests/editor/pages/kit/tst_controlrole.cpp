// The role a control is given when it is made: read back as given, whatever its object name,
// and found again under its parent.

#include <QtTest>
#include <QLabel>

#include "controlrole.h"

class TstControlRole : public QObject
{
    Q_OBJECT

private slots:
    void roleIsWhatTheControlWasGiven_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("row");
        QTest::newRow("text row") << QString("delete") << QString("label_jiexi_1");
        QTest::newRow("empty row") << QString("shape") << QString();
    }
    void roleIsWhatTheControlWasGiven()
    {
        QFETCH(QString, action);
        QFETCH(QString, row);
        QWidget parent;
        auto *control = new QLabel(&parent);
        control->setObjectName(QStringLiteral("label_other_") + row);
        QCOMPARE(ControlRole::action(control), QString());
        QVERIFY(!ControlRole::is(control, ""));
        ControlRole::set(control, action, row);
        QVERIFY(ControlRole::is(control, action));
        QVERIFY(!ControlRole::is(control, "other"));
        QCOMPARE(ControlRole::row(control), row);
        QCOMPARE(ControlRole::find(&parent, action, row), control);
        QCOMPARE(ControlRole::find(&parent, action, row + QLatin1Char('x')), nullptr);
    }
};

QTEST_MAIN(TstControlRole)
#include "tst_controlrole.moc"
