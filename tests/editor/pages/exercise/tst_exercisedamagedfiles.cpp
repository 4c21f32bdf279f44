// A page whose data file is there but cut off opens empty with a notice, and leaving it (the
// window's save of the page left) does not write the damaged file over until the teacher
// changed the page.

#include <QtTest>

#include <QTemporaryDir>
#include <QTextEdit>

#include "clianxitimudialog.h"
#include "clianyiliandialog.h"
#include "ctiankongtwodialog.h"
#include "ctianyitiandialog.h"
#include "exercisefixture.h"
#include "exerciseglobals.h"
#include "scriptdatareader.h"

using namespace exercisefixture;

class TestExerciseDamagedFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    Boxes m_boxes;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Must come before the first load: the flow counts the notices recorded here.
        m_boxes.install();
    }

    void damagedFileOpensEmptyAndStays_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("cut");
        // Each literal stops inside an open string or array with its braces unclosed, so no
        // complete value can be read from it.
        QTest::newRow("lianxi") << "lianxi" << QByteArray("lx_Data={judge:{\"title:\":\"判断题\",\"result\":[\"正确\"],\"content\":[\"甲");
        QTest::newRow("wNull1") << "wNull1" << QByteArray("spokeData = {spokeTxt:[{img:\"\",content:\"春天");
        QTest::newRow("lianyilian") << "lianyilian" << QByteArray("lineData = {sort:\"0\",lineTxt:{two:{left:[\"a\"");
        QTest::newRow("tianyitian") << "tianyitian" << QByteArray("lx_Data = {fill_txt: [{'answer':[\"地\"],'con");
    }
    void damagedFileOpensEmptyAndStays()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, cut);
        const QString page = openPage(m_dir.path() + "/" + key, key + "1", "/" + key + "/");
        // The folder path is used as a plain prefix, so it has to end with a slash.
        const QString file = page + "js/json.js";
        QVERIFY(writeBytes(file, cut));
        QScopedPointer<CPageEditorBase> editor;
        if (key == "lianxi")
            editor.reset(new CLianXiTiMuDialog());
        else if (key == "wNull1")
            editor.reset(new CTianKongTwoDialog());
        else if (key == "lianyilian")
            editor.reset(new CLianYiLianDialog());
        else
            editor.reset(new CTianYiTianDialog());
        // The list is shared by all rows; clearing it here makes the count below cover this load
        // alone.
        m_boxes.notices.clear();
        editor->load(key, file);
        QCOMPARE(m_boxes.notices.size(), 1);
        // The return value is left unchecked on purpose of the flow: what counts is that the bytes
        // on disk stay the same.
        editor->save(key, file);
        QCOMPARE(readBytes(file), cut);

        // Once the teacher changed the page, it is written (and reads again).
        if (auto *e = qobject_cast<CLianXiTiMuDialog *>(editor.data())) {
            struLianXiTiMu q;
            q.iLeiXing = kPanDuan;
            q.strTiMu = QStringLiteral("新题");
            e->setLianXiTiMuLayout({q});
        } else if (auto *e = qobject_cast<CTianKongTwoDialog *>(editor.data())) {
            e->textEdit()->setPlainText(QStringLiteral("新的文字"));
        } else if (auto *e = qobject_cast<CLianYiLianDialog *>(editor.data())) {
            e->addLianYiLianWidget(QStringLiteral("甲"), QStringLiteral("乙"), QString());
        } else if (auto *e = qobject_cast<CTianYiTianDialog *>(editor.data())) {
            // Even a card with default fields counts as a change that allows writing.
            e->addCiYuWidget(struTianYiTianInfo());
        }
        // After an edit the save has to report success, and the next lines check that the result
        // is a complete literal.
        QVERIFY(editor->save(key, file));
        ScriptDataReader reader;
        QVERIFY2(reader.loadFile(file), qPrintable(reader.error()));
        QVERIFY(readBytes(file) != cut);
    }
};

QTEST_MAIN(TestExerciseDamagedFiles)
#include "tst_exercisedamagedfiles.moc"
