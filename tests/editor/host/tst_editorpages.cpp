// The editor window and the page editors' contract, through the real window with probe
// editors: the text tools act on what an editor answers (its tools and keys), never on its
// class name; the lesson text import fills the editor on screen.

#include "pagewindowfixture.h"

#include "texttools.h"

#include <QPlainTextEdit>

using namespace PageWindowFixture;

namespace {

// The tone chooser, the paste box and the lesson text import of families not built here.
class ToolDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ToolDialog(const QString &className)
    {
        setObjectName(className);
        paste = new QPlainTextEdit(this);
    }
    QPlainTextEdit *paste;
    int prepared = 0;
};

const QStringList kProbeClasses = {"CLianYiLianDialog", "CWenZhangDialog", "CTianKongTwoDialog"};

} // namespace

class TstEditorPages : public QObject
{
    Q_OBJECT

private:
    Window f;
    bool m_confirm = true;
    struKeWenZiLiao m_importRecord;

private slots:
    void initTestCase()
    {
        QVERIFY(f.dir.isValid());
        f.install();
        Window::registerProbes(kProbeClasses);
        for (const char *cls : {"CShengDiaoChooseDialog", "CClearformatDialog", "CImportDataDialog"}) {
            PageEditorTable::setTestDialogFactory(
                cls, [cls] { return new ToolDialog(cls); },
                [](QDialog *d) {
                    ++static_cast<ToolDialog *>(d)->prepared;
                    g_dialogConfirmed = false;
                });
        }
    }
    void cleanupTestCase()
    {
        Window::uninstall();
        Window::unregister(kProbeClasses);
        for (const char *cls : {"CShengDiaoChooseDialog", "CClearformatDialog", "CImportDataDialog"})
            PageEditorTable::setTestDialogFactory(cls, {});
    }
    void init()
    {
        probeAnswers() = ProbeAnswers();
        m_confirm = true;
        m_importRecord = struKeWenZiLiao();
        QVERIFY(f.open(QTest::currentTestFunction() + QString(QTest::currentDataTag()).replace(' ', '_')));
        f.dialogs.other = [this](QDialog *dialog) {
            auto *tool = qobject_cast<ToolDialog *>(dialog);
            if (!tool)
                return;
            if (tool->objectName() == "CShengDiaoChooseDialog")
                g_shengDiaoText = QStringLiteral("ā");
            else if (tool->objectName() == "CClearformatDialog")
                tool->paste->setPlainText("<b>纯文本</b>");
            else if (tool->objectName() == "CImportDataDialog")
                g_importDataInfo = m_importRecord;
            g_dialogConfirmed = m_confirm;
        };
    }
    void cleanup() { f.close(); }

    // A tool acts on the editor that names it, whatever its class; an editor that does not
    // name it is left alone, even with the class name the tool once knew.
    void textToolsFollowTheEditorsAnswer_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("tool");
        QTest::addColumn<QString>("effect");   // in the box's HTML, or "call:<routine>"
        QTest::addColumn<QString>("start");    // the box's HTML before the press

        QTest::newRow("placeholder") << "label_kongge" << int(CPageEditorBase::PlaceholderTool) << "main/baocun.png" << "春天";
        QTest::newRow("underline blank") << "label_xiahuaxian_shuru" << int(CPageEditorBase::UnderlineBlankTool)
                                         << "main/xiahuaxian.png" << "春天";
        QTest::newRow("check box") << "label_fuxuankuang" << int(CPageEditorBase::CheckBoxTool)
                                   << "main/fuxuankuang.png" << "春天";
        QTest::newRow("dots") << "label_add_yuandian" << int(CPageEditorBase::DotTool) << "[.]" << "春天";
        QTest::newRow("red") << "label_add_red" << int(CPageEditorBase::RedTools) << "#ff0000" << "春天";
        QTest::newRow("red removal") << "label_delete_red" << int(CPageEditorBase::RedTools) << "#828282" << "<span style='color:#ff0000;'>春天</span>";
        QTest::newRow("underline") << "label_xiahuaxian" << int(CPageEditorBase::UnderlineTool)
                                   << "text-decoration: underline" << "春天";
        QTest::newRow("grey pinyin") << "label_font_pinyin" << int(CPageEditorBase::GreyPinYinTools) << "#999999" << "春天";
        QTest::newRow("shape mark") << "label_comboBox_1" << int(CPageEditorBase::ShapeMarkTool) << "xingxing.png" << "春天";
        QTest::newRow("tone") << "label_add_shengdiao" << int(CPageEditorBase::ToneTool) << "ā" << "春天";
        QTest::newRow("paste without format") << "label_clear_geshi" << int(CPageEditorBase::PasteTool)
                                              << "&lt;b&gt;纯文本" << "春天";
        QTest::newRow("pop-up mark") << "label_tanchuang_wenzhang" << int(CPageEditorBase::PopUpTool)
                                     << "call:insertPopUpMark" << "春天";
        QTest::newRow("lesson text import") << "label_import_data" << int(CPageEditorBase::ImportTextTool)
                                            << "导入的标题" << "春天";
    }
    void textToolsFollowTheEditorsAnswer()
    {
        QFETCH(QString, label);
        QFETCH(int, tool);
        QFETCH(QString, effect);
        QFETCH(QString, start);
        m_importRecord.title = QStringLiteral("导入的标题");
        m_importRecord.Content = QStringLiteral("正文");

        // A class the tools never knew, naming the tool; and the article's class naming none.
        for (const bool named : {true, false}) {
            const QString key = named ? "lianyilian" : "wenzhang";
            probeAnswers() = ProbeAnswers();
            if (named) {
                probeAnswers().tools = CPageEditorBase::TextTools(tool);
                probeAnswers().keys.insert(tool, "probe");
            }
            QVERIFY(f.open(QString("%1_%2_%3").arg(QTest::currentTestFunction(), QTest::currentDataTag()).arg(named)
                               .replace(' ', '_')));
            f.openPage(key);
            ProbeEditor *editor = f.editor(key);
            QVERIFY(editor);
            QCOMPARE(f.window->currentPage(), editor);
            editor->edit->setHtml(start);
            editor->selectAll();
            editor->remembered = QStringLiteral("春天");
            const QString before = editor->edit->toHtml();
            // Every tool switched on: the tool bar's row of the key is not what is tested here.
            f.window->setToolBarState(ToolBarState::Flags{true, true, true, true, true, true, true, true, true, true,
                                                          true, true, true, true, true, true, true, true});
            QWidget *pressed = f.child(label.toLatin1().constData());
            QVERIFY2(pressed, qPrintable(label));
            Window::press(pressed);

            const bool acted = effect.startsWith("call:") ? editor->calls.contains(effect.mid(5))
                                                          : editor->edit->toHtml().contains(effect);
            QVERIFY2(acted == named, qPrintable(QString("%1 named=%2: %3").arg(label).arg(named).arg(editor->edit->toHtml())));
            if (!named) {
                QCOMPARE(editor->edit->toHtml(), before);
                QVERIFY(editor->calls.isEmpty());
            }
            f.close();
        }
    }

    // The import tool: only a confirmed, non-empty text reaches the editor, as it was chosen.
    void lessonTextImport_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("reaches");
        QTest::newRow("material") << true << "春晓" << "" << "春眠不觉晓<br>处处闻啼鸟" << true;
        QTest::newRow("lesson text") << true << "" << "找春天" << "脱掉棉袄" << true;
        QTest::newRow("cancelled") << false << "春晓" << "" << "春眠不觉晓" << false;
        QTest::newRow("empty content") << true << "春晓" << "" << "" << false;
    }
    void lessonTextImport()
    {
        QFETCH(bool, confirm);
        QFETCH(QString, title);
        QFETCH(QString, lesson);
        QFETCH(QString, content);
        QFETCH(bool, reaches);
        probeAnswers().tools = CPageEditorBase::ImportTextTool;
        m_confirm = confirm;
        m_importRecord.title = title;
        m_importRecord.kw_name = lesson;
        m_importRecord.Content = content;
        f.openPage("wenzhang");
        ProbeEditor *editor = f.editor("wenzhang");
        f.window->setToolBarState(*ToolBarState::flagsForKey("wenzhang"));
        Window::press(f.child("label_import_data"));
        QCOMPARE(editor->imported.size(), reaches ? 1 : 0);
        if (reaches) {
            QCOMPARE(editor->imported.first().title, title);
            QCOMPARE(editor->imported.first().kw_name, lesson);
            QCOMPARE(editor->imported.first().Content, content);
        }
    }

    // Without the import dialog's family nothing happens and nothing is asked of the editor.
    void lessonTextImportWithoutItsDialog()
    {
        PageEditorTable::setTestDialogFactory("CImportDataDialog", {});
        probeAnswers().tools = CPageEditorBase::ImportTextTool;
        f.openPage("wenzhang");
        f.window->setToolBarState(*ToolBarState::flagsForKey("wenzhang"));
        Window::press(f.child("label_import_data"));
        QVERIFY(f.editor("wenzhang")->imported.isEmpty());
        PageEditorTable::setTestDialogFactory(
            "CImportDataDialog", [] { return new ToolDialog("CImportDataDialog"); },
            [](QDialog *) { g_dialogConfirmed = false; });
    }
};

QTEST_MAIN(TstEditorPages)
#include "tst_editorpages.moc"
