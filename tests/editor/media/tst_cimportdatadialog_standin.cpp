// The lesson text and material import against the platform stand-in: the names the server
// offers as the teacher types (by kind, grade and term), the row a title fetches, typed text that
// reaches the platform only escaped, rows of the server's own that look like markup or
// statements, the platform gone, and the window's import tool filling the editor on screen.

#include "libraryfixture.h"
#include "pagewindowfixture.h"
#include "standinfixture.h"

#include "cimportdatadialog.h"
#include "coursesglobals.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>

using namespace PageWindowFixture;
using namespace StandinFixture;

namespace {

void press(QWidget *widget)
{
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
}

template <typename T = QWidget>
T *child(QWidget *dialog, const char *name)
{
    return dialog->findChild<T *>(QLatin1String(name));
}

// What the title field offers for the text in it: the completer's entries that begin with it.
QStringList offered(CImportDataDialog *dialog)
{
    QCompleter *completer = dialog->titleCompleter();
    if (!completer)
        return {};
    completer->setCompletionPrefix(child<QLineEdit>(dialog, "lineEdit_biaoti")->text());
    QStringList names;
    QAbstractItemModel *model = completer->completionModel();
    for (int i = 0; i < model->rowCount(); ++i)
        names << model->index(i, 0).data().toString();
    return names;
}

// Typing as an input method hands it over: one committed character at a time.
void type(QWidget *field, const QString &text)
{
    for (const QChar c : text) {
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QCoreApplication::sendEvent(field, &commit);
    }
}

// The teacher's choice of kind, grade and term (positions; 0 is "全部"), then typing.
void fill(CImportDataDialog *dialog, bool lessonText, int grade, int term, const QString &typed)
{
    child<QRadioButton>(dialog, lessonText ? "radioButton_kewen" : "radioButton_ziliao")->setChecked(true);
    child<QComboBox>(dialog, "comboBox_nianji")->setCurrentIndex(grade);
    child<QComboBox>(dialog, "comboBox_xueqi")->setCurrentIndex(term);
    QLineEdit *title = child<QLineEdit>(dialog, "lineEdit_biaoti");
    title->clear();
    type(title, typed);
}

const QString kChunXiao = QStringLiteral("春眠不觉晓，<br>处处闻啼鸟。<br>夜来风雨声，<br>花落知多少。");

// Rows of this run's own on the server start with this, so that runs side by side do not meet.
QString stem()
{
    static const QString s = QStringLiteral("导入%1_").arg(QCoreApplication::applicationPid());
    return s;
}

// Rows as the server may hold them: markup, quotes, backslashes, a "../" name, a title twice,
// a lesson without text. Grade "41" keeps them out of the other cases' grades.
const QString kMarkupTitle = QStringLiteral("'\"\\ </script><img src=x onerror=alert(1)>");
const QString kMarkupText = QStringLiteral("第一行\n<b>粗</b> 'a' \"b\" c\\d\n</script>");
const QString kTwiceTitle = QStringLiteral("两次");
const QString kNoTextName = QStringLiteral("../无正文");

bool insertRow(const QString &table, const QString &grade, const QString &kwName, const QString &title,
               const QString &content)
{
    auto q = [](const QString &v) { return "'" + CDataInterface::escapeSqlText(v) + "'"; };
    if (table == QLatin1String("kw_txt"))
        return runStatement(QStringLiteral("insert into kw_txt (grade, kw_name, Content) values (%1, %2, %3)")
                                .arg(q(grade), q(kwName), q(content)));
    return runStatement(QStringLiteral("insert into kw_ziliao (grade, kw_name, title, Content) values (%1, %2, %3, %4)")
                            .arg(q(grade), q(kwName), q(title), q(content)));
}

} // namespace

class TstCImportDataDialogStandin : public QObject
{
    Q_OBJECT

private:
    Window f;
    QScopedPointer<CImportDataDialog> m_dialog;

private slots:
    void initTestCase()
    {
        ServiceSettings::instance().reload();
        QVERIFY(!ServiceSettings::instance().apiBase().isEmpty());
        // The grade and term lists as the course dialog loads them.
        for (auto list : {qMakePair(int(KEY_SQL_QUERYNIANJI), &g_nianJiList), qMakePair(int(KEY_SQL_QUERYXUEQI), &g_xueQiList)}) {
            list.second->clear();
            CDataInterface::QueryIdNameList(CDataInterface::executePlatformSql(list.first, struSqlParam()), *list.second);
        }
        QCOMPARE(g_nianJiList.size(), 6);
        QCOMPARE(g_xueQiList.size(), 2);
        QVERIFY(insertRow("kw_ziliao", "41", stem() + "</script>", stem() + kMarkupTitle, kMarkupText));
        QVERIFY(insertRow("kw_ziliao", "41", "第一课", stem() + kTwiceTitle, "先来的"));
        QVERIFY(insertRow("kw_ziliao", "41", "第二课", stem() + kTwiceTitle, "后到的"));
        QVERIFY(insertRow("kw_txt", "41", stem() + kNoTextName, QString(), QString()));
        QVERIFY(f.dir.isValid());
        Window::registerProbes({"CWenZhangDialog"});
        probeAnswers()["CWenZhangDialog"].tools = CPageEditorBase::ImportTextTool;
        f.dialogs.install();
    }
    void cleanupTestCase()
    {
        TreeEditFixture::Dialogs::uninstall();
        Window::unregister({"CWenZhangDialog"});
    }
    void init()
    {
        m_dialog.reset(new CImportDataDialog());
        m_dialog->InitDialog();
        g_importDataInfo = struKeWenZiLiao();
    }
    void cleanup()
    {
        m_dialog.reset();
        f.close();
    }

    // The combos hold "全部" and the lists as they stood when the dialog was made.
    void gradeAndTermLists()
    {
        auto texts = [](QComboBox *combo) {
            QStringList list;
            for (int i = 0; i < combo->count(); ++i)
                list << combo->itemText(i);
            return list;
        };
        QCOMPARE(texts(child<QComboBox>(m_dialog.data(), "comboBox_nianji")),
                 (QStringList{"全部", "一年级", "二年级", "三年级", "四年级", "五年级", "六年级"}));
        QCOMPARE(texts(child<QComboBox>(m_dialog.data(), "comboBox_xueqi")), (QStringList{"全部", "上册", "下册"}));
        QVERIFY(child<QRadioButton>(m_dialog.data(), "radioButton_kewen")->isChecked());
        const QList<struIdName> grades = g_nianJiList;
        g_nianJiList.clear();
        CImportDataDialog early;
        g_nianJiList = grades;
        QCOMPARE(child<QComboBox>(&early, "comboBox_nianji")->count(), 1);
    }

    void gradeFilter_data()
    {
        QTest::addColumn<int>("grade");
        QTest::addColumn<int>("term");
        QTest::addColumn<QString>("filter");
        QTest::newRow("all") << 0 << 0 << "";
        QTest::newRow("all grades, a term") << 0 << 2 << "";
        QTest::newRow("grade 2, all terms") << 2 << 0 << "20";
        QTest::newRow("grade 3, term 1") << 3 << 1 << "31";
    }
    void gradeFilter()
    {
        QFETCH(int, grade);
        QFETCH(int, term);
        QFETCH(QString, filter);
        child<QComboBox>(m_dialog.data(), "comboBox_nianji")->setCurrentIndex(grade);
        child<QComboBox>(m_dialog.data(), "comboBox_xueqi")->setCurrentIndex(term);
        QCOMPARE(m_dialog->gradeFilter(), filter);
    }

    // Typing part of a stand-in title offers it, within the kind, grade and term chosen; a
    // typed quote or wildcard only ever matches itself.
    void suggestions_data()
    {
        QTest::addColumn<bool>("lessonText");
        QTest::addColumn<int>("grade");
        QTest::addColumn<int>("term");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offers");
        QTest::newRow("lesson text") << true << 0 << 0 << "春" << QStringList{"春晓"};
        QTest::newRow("its grade and term") << true << 1 << 2 << "春" << QStringList{"春晓"};
        QTest::newRow("another term") << true << 1 << 1 << "春" << QStringList{};
        QTest::newRow("material") << false << 0 << 0 << "孟" << QStringList{"孟浩然简介"};
        QTest::newRow("a material is no lesson text") << true << 0 << 0 << "孟" << QStringList{};
        QTest::newRow("case does not matter") << false << 0 << 0 << "tom" << QStringList{"Tom's Diary"};
        QTest::newRow("a quote typed") << false << 3 << 1 << "Tom's" << QStringList{"Tom's Diary"};
        QTest::newRow("a quote breaking out") << true << 0 << 0 << "a' OR '1'='1" << QStringList{};
        QTest::newRow("a wildcard") << true << 0 << 0 << "%" << QStringList{};
    }
    void suggestions()
    {
        QFETCH(bool, lessonText);
        QFETCH(int, grade);
        QFETCH(int, term);
        QFETCH(QString, typed);
        QFETCH(QStringList, offers);
        fill(m_dialog.data(), lessonText, grade, term, typed);
        QCOMPARE(offered(m_dialog.data()), offers);
    }

    // "确认": the first row whose name or title is the typed text, within grade and term; none
    // says "暂无数据" and keeps the dialog open with nothing stored.
    void import_data()
    {
        QTest::addColumn<bool>("lessonText");
        QTest::addColumn<int>("grade");
        QTest::addColumn<int>("term");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("row");   // grade, kw_name, title, Content; empty: none
        QTest::newRow("lesson text") << true << 0 << 0 << "春晓" << QStringList{"12", "春晓", "", kChunXiao};
        QTest::newRow("lesson text of its grade and term") << true << 1 << 2 << " 春晓 " << QStringList{"12", "春晓", "", kChunXiao};
        QTest::newRow("lesson text of another grade") << true << 2 << 1 << "春晓" << QStringList{};
        QTest::newRow("part of a name") << true << 0 << 0 << "春" << QStringList{};
        QTest::newRow("material") << false << 0 << 0 << "李白简介"
                                  << QStringList{"21", "静夜思", "李白简介", "李白，字太白，唐代诗人。<br>被誉为“诗仙”。"};
        QTest::newRow("a title with a quote") << false << 0 << 0 << "Tom's Diary"
                                              << QStringList{"31", "英语阅读", "Tom's Diary",
                                                             "Today I saw a little bird.<br>It sang a song for me."};
        QTest::newRow("a quote breaking out, lesson text") << true << 0 << 0 << "a' OR '1'='1" << QStringList{};
        QTest::newRow("a quote breaking out, material") << false << 0 << 0 << "a' OR '1'='1" << QStringList{};
        QTest::newRow("a backslash before the quote") << false << 0 << 0 << "\\' OR 1=1 -- " << QStringList{};
    }
    void import()
    {
        QFETCH(bool, lessonText);
        QFETCH(int, grade);
        QFETCH(int, term);
        QFETCH(QString, typed);
        QFETCH(QStringList, row);
        g_importDataInfo.kw_name = "earlier";
        fill(m_dialog.data(), lessonText, grade, term, typed);
        QSignalSpy closed(m_dialog.data(), &QDialog::finished);
        press(child(m_dialog.data(), "label_queren"));
        if (row.isEmpty()) {
            QVERIFY(!child(m_dialog.data(), "label_no_data")->isHidden());
            QVERIFY(m_dialog->result() != QDialog::Accepted);
            QCOMPARE(closed.size(), 0);
            QCOMPARE(g_importDataInfo.kw_name, QString("earlier"));
            return;
        }
        QVERIFY(child(m_dialog.data(), "label_no_data")->isHidden());
        QCOMPARE(closed.size(), 1);
        QCOMPARE(closed.first().first().toInt(), int(QDialog::Accepted));
        QCOMPARE((QStringList{g_importDataInfo.grade, g_importDataInfo.kw_name, g_importDataInfo.title, g_importDataInfo.Content}),
                 row);
    }

    // A title that tries to end the statement's quote reaches the platform escaped, finds no row
    // and leaves the collection as it was.
    void hostileTitleBreaksNothing()
    {
        const QString hostile = "a' OR '1'='1";
        fill(m_dialog.data(), false, 0, 0, hostile);
        press(child(m_dialog.data(), "label_queren"));
        QVERIFY(m_dialog->result() != QDialog::Accepted);
        const QList<QJsonObject> logged = loggedStatements("where title = 'a\\' OR \\'1\\'=\\'1'");
        QVERIFY(!logged.isEmpty());
        QCOMPARE(logged.last().value("result").toString(), QString("ok"));
        QCOMPARE(logged.last().value("rows").toInt(), 0);
        fill(m_dialog.data(), false, 0, 0, "孟浩然简介");
        press(child(m_dialog.data(), "label_queren"));
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
        QCOMPARE(g_importDataInfo.title, QString("孟浩然简介"));
    }

    // An empty title (or blanks) says "标题不能为空" and asks the platform nothing.
    void emptyTitle()
    {
        fill(m_dialog.data(), true, 0, 0, "   ");
        const int asked = loggedStatements("from kw_txt where kw_name = ").size();
        press(child(m_dialog.data(), "label_queren"));
        QVERIFY(!child(m_dialog.data(), "label_error")->isHidden());
        QVERIFY(m_dialog->result() != QDialog::Accepted);
        QCOMPARE(loggedStatements("from kw_txt where kw_name = ").size(), asked);
        // The labels stay as the last use left them; the title does not.
        m_dialog->InitDialog();
        QVERIFY(!child(m_dialog.data(), "label_error")->isHidden());
        QVERIFY(child<QLineEdit>(m_dialog.data(), "lineEdit_biaoti")->text().isEmpty());
    }

    // Rows of the server's own: a title with quotes, a backslash and markup is offered and found
    // by its exact text and arrives as it stands (its line breaks as "<br>"); a title held twice
    // gives the first row; a "../" lesson name is only a name.
    void serverRows_data()
    {
        QTest::addColumn<bool>("lessonText");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offers");
        QTest::addColumn<QStringList>("row");   // grade, kw_name, title, Content
        QTest::newRow("markup and quotes")
            << false << stem() + kMarkupTitle.left(3) << QStringList{stem() + kMarkupTitle}
            << QStringList{"41", stem() + "</script>", stem() + kMarkupTitle,
                           QString(kMarkupText).replace('\n', "<br>")};
        QTest::newRow("a title twice") << false << stem() + kTwiceTitle
                                       << QStringList{stem() + kTwiceTitle, stem() + kTwiceTitle}
                                       << QStringList{"41", "第一课", stem() + kTwiceTitle, "先来的"};
        QTest::newRow("a lesson without text") << true << stem() + kNoTextName << QStringList{stem() + kNoTextName}
                                               << QStringList{"41", stem() + kNoTextName, "", ""};
    }
    void serverRows()
    {
        QFETCH(bool, lessonText);
        QFETCH(QString, typed);
        QFETCH(QStringList, offers);
        QFETCH(QStringList, row);
        fill(m_dialog.data(), lessonText, 4, 1, typed);
        QCOMPARE(offered(m_dialog.data()), offers);
        child<QLineEdit>(m_dialog.data(), "lineEdit_biaoti")->setText(offers.first());
        press(child(m_dialog.data(), "label_queren"));
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
        QCOMPARE((QStringList{g_importDataInfo.grade, g_importDataInfo.kw_name, g_importDataInfo.title, g_importDataInfo.Content}),
                 row);
    }

    // Shown again after a title was typed: the field is empty and offers every name of the kind.
    void shownAgain()
    {
        fill(m_dialog.data(), true, 0, 0, "春晓");
        m_dialog->InitDialog();
        QVERIFY(child<QLineEdit>(m_dialog.data(), "lineEdit_biaoti")->text().isEmpty());
        const QStringList all = offered(m_dialog.data());
        for (const QString &name : {"春晓", "青蛙写诗", "静夜思"})
            QVERIFY2(all.contains(name), qPrintable(name));
        QVERIFY(!all.contains("孟浩然简介"));
    }

    // The platform is gone: nothing is offered, "确认" says "暂无数据", stores nothing and keeps
    // the dialog open; once the platform is back the same title is imported.
    void platformGone()
    {
        qputenv("VEMO_PLATFORM_API_BASE", "http://127.0.0.1:" + QByteArray::number(LibraryFixture::closedPort()));
        ServiceSettings::instance().reload();
        g_importDataInfo.kw_name = "earlier";
        QSignalSpy closed(m_dialog.data(), &QDialog::finished);
        fill(m_dialog.data(), true, 0, 0, "春晓");
        const QStringList offeredWhileGone = offered(m_dialog.data());
        press(child(m_dialog.data(), "label_queren"));
        const bool noDataWhileGone = !child(m_dialog.data(), "label_no_data")->isHidden();
        const bool confirmedWhileGone = m_dialog->result() == QDialog::Accepted;
        qunsetenv("VEMO_PLATFORM_API_BASE");
        ServiceSettings::instance().reload();
        QCOMPARE(offeredWhileGone, QStringList());
        QVERIFY(noDataWhileGone);
        QVERIFY(!confirmedWhileGone);
        QCOMPARE(closed.size(), 0);
        QCOMPARE(g_importDataInfo.kw_name, QString("earlier"));
        press(child(m_dialog.data(), "label_queren"));
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
        QCOMPARE(g_importDataInfo.Content, kChunXiao);
    }

    // The window's import tool: the dialog's row fills the editor on screen; a row without text
    // fills nothing.
    void throughTheWindow_data()
    {
        QTest::addColumn<QString>("how");   // "import", "close", "nothing found"
        QTest::newRow("imported") << "import";
        QTest::newRow("closed") << "close";
        QTest::newRow("nothing found, then closed") << "nothing found";
        QTest::newRow("a lesson without text") << "no text";
    }
    void throughTheWindow()
    {
        QFETCH(QString, how);
        QStringList problems;
        f.dialogs.other = [&](QDialog *dialog) {
            auto *import = qobject_cast<CImportDataDialog *>(dialog);
            if (!import)
                return;
            if (!child<QLineEdit>(import, "lineEdit_biaoti")->text().isEmpty())
                problems << "the title is not empty at the start";
            fill(import, true, 0, 0, "春");
            if (offered(import) != QStringList{"春晓"})
                problems << "春晓 offered";
            if (how == "import") {
                type(child(import, "lineEdit_biaoti"), "晓");
                press(child(import, "label_queren"));
            } else if (how == "no text") {
                fill(import, true, 4, 1, stem() + kNoTextName);
                press(child(import, "label_queren"));
                if (import->result() != QDialog::Accepted)
                    problems << "the lesson without text found";
            } else if (how == "nothing found") {
                press(child(import, "label_queren"));
                if (child(import, "label_no_data")->isHidden())
                    problems << "暂无数据";
                press(child(import, "label_popup_close"));
            } else {
                press(child(import, "label_popup_close"));
            }
        };
        QVERIFY(f.open(QString("import_") + QString(QTest::currentDataTag()).replace(' ', '_')));
        f.openPage("wenzhang");
        ProbeEditor *editor = f.editor("wenzhang");
        QVERIFY(editor);
        const QString before = editor->edit->toPlainText();
        Window::press(f.child("label_import_data"));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        if (how != "import") {
            QVERIFY(editor->imported.isEmpty());
            QCOMPARE(editor->edit->toPlainText(), before);
            return;
        }
        QCOMPARE(editor->imported.size(), 1);
        const struKeWenZiLiao text = editor->imported.first();
        QCOMPARE((QStringList{text.kw_name, text.title, text.Content}), (QStringList{"春晓", "", kChunXiao}));
        // A lesson text has no title: the page's title is its lesson name.
        QCOMPARE(editor->edit->toPlainText(), QString("春晓"));
    }

    // What a teacher sees: the dialog with a grade, a term and a typed name, its suggestions
    // open (written into VEMO_SCREENSHOT_DIR when set; the whole screen too under X).
    void screenshot()
    {
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.data()));
        QLineEdit *title = child<QLineEdit>(m_dialog.data(), "lineEdit_biaoti");
        title->setFocus();
        fill(m_dialog.data(), true, 1, 1, "青");
        QCOMPARE(offered(m_dialog.data()), QStringList{"青蛙写诗"});
        m_dialog->titleCompleter()->complete();
        QTRY_VERIFY_WITH_TIMEOUT(m_dialog->titleCompleter()->popup()->isVisible(), 60000);
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog->titleCompleter()->popup()));
        const QImage shot = m_dialog->grab().toImage();
        QImage screen;
        if (QGuiApplication::platformName() == "xcb")
            screen = m_dialog->screen()->grabWindow(0).toImage();
        QVERIFY(!shot.isNull());
        const QString folder = qEnvironmentVariable("VEMO_SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            QVERIFY(shot.save(folder + "/import-data-dialog.png"));
            if (!screen.isNull())
                QVERIFY(screen.save(folder + "/import-data-screen.png"));
        }
    }
};

QTEST_MAIN(TstCImportDataDialogStandin)
#include "tst_cimportdatadialog_standin.moc"
