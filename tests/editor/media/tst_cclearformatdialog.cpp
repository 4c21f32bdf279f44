// The paste box without format: what "插入", "取消", the close label and Escape leave for the
// caller, a paste with colours, fonts and pictures arriving as characters and line breaks only,
// and the window's paste tool putting the text at the cursor of the page on screen.

#include "pagewindowfixture.h"

#include "cclearformatdialog.h"
#include "editorglobals.h"
#include "pastebound.h"
#include "pastenotice.h"
#include "plaintextfield.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalSpy>

using namespace PageWindowFixture;

namespace {

QPlainTextEdit *pasteField(QDialog *dialog)
{
    return dialog->findChild<QPlainTextEdit *>(QStringLiteral("plainTextEdit"));
}

// What a web page or a word processor puts on the clipboard: the formatted text and its plain form.
void pasteFormatted(QPlainTextEdit *field)
{
    auto *data = new QMimeData;
    data->setHtml(QStringLiteral("<p style=\"color:red;font-size:30pt\"><b>春眠</b>不觉晓，</p>"
                                 "<p><img src=\"data:image/png;base64,iVBORw0KGgo=\">处处闻啼鸟。</p>"));
    data->setText(QStringLiteral("春眠不觉晓，\n处处闻啼鸟。"));
    QApplication::clipboard()->setMimeData(data);
    field->paste();
}

} // namespace

class TstCClearformatDialog : public QObject
{
    Q_OBJECT

private:
    Window f;
    QScopedPointer<CClearformatDialog> m_dialog;

private slots:
    void initTestCase()
    {
        QVERIFY(f.dir.isValid());
        f.install();
        Window::registerProbes({"CWenZhangDialog"});
        probeAnswers()["CWenZhangDialog"].tools = CPageEditorBase::PasteTool;
        probeAnswers()["CWenZhangDialog"].keys[CPageEditorBase::PasteTool] = "wenzhang";
    }
    void cleanupTestCase()
    {
        Window::uninstall();
        Window::unregister({"CWenZhangDialog"});
    }
    void init()
    {
        m_dialog.reset(new CClearformatDialog());
        m_dialog->InitDialog();
    }
    void cleanup()
    {
        m_dialog.reset();
        f.close();
    }

    // Only "插入" ends accepted, every other way out rejected, and the pasted text stays
    // readable until the next run, which starts empty.
    void waysOut_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("插入") << "label_queding" << true;
        QTest::newRow("取消") << "label_quxiao" << false;
        QTest::newRow("close label") << "label_popup_close" << false;
        QTest::newRow("Escape") << "escape" << false;
    }
    void waysOut()
    {
        QFETCH(QString, how);
        QFETCH(bool, confirmed);
        pasteField(m_dialog.data())->setPlainText("粘贴的文字");
        QSignalSpy rejected(m_dialog.data(), &QDialog::rejected);
        QSignalSpy accepted(m_dialog.data(), &QDialog::accepted);
        if (how == "escape") {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(m_dialog.data(), &escape);
        } else {
            Window::press(m_dialog->findChild<QWidget *>(how));
        }
        QCOMPARE(rejected.size(), confirmed ? 0 : 1);
        QCOMPARE(accepted.size(), confirmed ? 1 : 0);
        QCOMPARE(m_dialog->plainText(), QString("粘贴的文字"));
        m_dialog->InitDialog();
        QVERIFY(m_dialog->plainText().isEmpty());
    }

    // "插入" on an empty field confirms an empty text.
    void emptyInsert()
    {
        QSignalSpy accepted(m_dialog.data(), &QDialog::accepted);
        Window::press(m_dialog->findChild<QWidget *>("label_queding"));
        QCOMPARE(accepted.size(), 1);
        QVERIFY(m_dialog->plainText().isEmpty());
    }

    // A formatted paste keeps its characters and line breaks only.
    void formattedPaste()
    {
        pasteFormatted(pasteField(m_dialog.data()));
        QCOMPARE(m_dialog->plainText(), QString("春眠不觉晓，\n处处闻啼鸟。"));
        QVERIFY(!pasteField(m_dialog.data())->document()->toHtml().contains("color:red"));
    }

    // The box is one more way text comes into a page: a paste is bounded there as in the page's
    // fields, and says so.
    void largePasteIsBounded_data()
    {
        QTest::addColumn<bool>("html");
        QTest::newRow("4 M characters of text on one line") << false;
        QTest::newRow("4 M characters of HTML alone") << true;
    }
    void largePasteIsBounded()
    {
        QFETCH(bool, html);
        const QString text = QStringLiteral("FIRST ") + QStringLiteral("春天来了小草绿了").repeated(500'000);
        auto *data = new QMimeData;
        if (html)
            data->setHtml(QStringLiteral("<p>") + text + QStringLiteral("</p>"));
        else
            data->setText(text);
        QApplication::clipboard()->setMimeData(data);
        pasteField(m_dialog.data())->paste();
        QVERIFY(m_dialog->plainText().startsWith(QLatin1String("FIRST")));
        QVERIFY2(m_dialog->plainText().size() <= PasteBound::maxParagraph, qPrintable(QString::number(m_dialog->plainText().size())));
        auto *field = qobject_cast<PlainTextField *>(pasteField(m_dialog.data()));
        QVERIFY(field);
        QTRY_COMPARE(field->notice(), PasteNotice::beginningOnly());
    }

    // The window's tool: "插入" puts the pasted characters at the cursor of the page's box;
    // the other ways out and a second run that is cancelled change nothing.
    void throughTheWindow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("after");
        QTest::newRow("插入") << "label_queding" << "开头春眠不觉晓，\n处处闻啼鸟。";
        QTest::newRow("取消") << "label_quxiao" << "开头";
        QTest::newRow("close label") << "label_popup_close" << "开头";
    }
    void throughTheWindow()
    {
        QFETCH(QString, how);
        QFETCH(QString, after);
        QStringList problems;
        f.dialogs.other = [&](QDialog *dialog) {
            if (!qobject_cast<CClearformatDialog *>(dialog))
                return;
            if (!pasteField(dialog)->toPlainText().isEmpty() || dialog->result() != QDialog::Rejected)
                problems << "an earlier run left over";
            pasteFormatted(pasteField(dialog));
            Window::press(dialog->findChild<QWidget *>(how));
        };
        QVERIFY(f.open(QString("paste_") + QString(QTest::currentDataTag()).replace(' ', '_')));
        f.openPage("wenzhang");
        ProbeEditor *editor = f.editor("wenzhang");
        QVERIFY(editor);
        editor->edit->setPlainText("开头");
        editor->edit->moveCursor(QTextCursor::End);
        Window::press(f.child("label_clear_geshi"));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        QCOMPARE(editor->edit->toPlainText(), after);
        QVERIFY(!editor->edit->toHtml().contains("color:red"));
        // The next run starts empty; cancelled, it inserts nothing.
        f.dialogs.other = [&](QDialog *dialog) {
            if (!pasteField(dialog)->toPlainText().isEmpty())
                problems << "the field is not empty on the second run";
            Window::press(dialog->findChild<QWidget *>("label_quxiao"));
        };
        Window::press(f.child("label_clear_geshi"));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        QCOMPARE(editor->edit->toPlainText(), after);
    }

    // What a teacher sees: the box with a pasted text (written into VEMO_SCREENSHOT_DIR when set).
    void screenshot()
    {
        pasteFormatted(pasteField(m_dialog.data()));
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.data()));
        const QImage shot = m_dialog->grab().toImage();
        QVERIFY(!shot.isNull());
        const QString folder = qEnvironmentVariable("VEMO_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            QVERIFY(shot.save(folder + "/clear-format-dialog.png"));
    }
};

QTEST_MAIN(TstCClearformatDialog)
#include "tst_cclearformatdialog.moc"
