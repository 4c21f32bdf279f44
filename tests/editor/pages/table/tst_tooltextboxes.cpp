// The text box the window's text tools act on, in every page editor that has such tools: each
// box the editor made for them (given that role when it was made) is the one every tool gets
// once the teacher works in it; the tool bar and pop-ups (another window) taking the focus
// keep it, and a box that is gone is never handed out.

#include <QtTest>
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTextEdit>

#include "cpageeditorbase.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "pageeditortable.h"
#include "pagekeytable.h"
#include "tooltextfocus.h"

namespace {

// The tools that act on a text box.
const CPageEditorBase::TextTool kBoxTools[] = {
    CPageEditorBase::ToneTool,           CPageEditorBase::PinYinTool,    CPageEditorBase::DotTool,
    CPageEditorBase::RedTools,           CPageEditorBase::UnderlineTool, CPageEditorBase::PlaceholderTool,
    CPageEditorBase::UnderlineBlankTool, CPageEditorBase::CheckBoxTool,  CPageEditorBase::GreyPinYinTools,
    CPageEditorBase::PasteTool,          CPageEditorBase::PictureBlockTool, CPageEditorBase::ShapeMarkTool,
};

// What the teacher presses to get a row with boxes, in editors whose empty page has none.
QStringList rowMakers(const QString &editorClass)
{
    static const QHash<QString, QStringList> makers = {
        {"CHaoCiDialog", {"label_add_shengzi"}},
        {"CShengZiCiYuFourDialog", {"label_add_shengzi", "label_add_jieshi"}},
        {"CShengZiShiZiBiaoDialog", {"label_add_fenzu"}},
        {"CTianYiTianDialog", {"label_add_ciyu"}},
        {"CTuPianDialog", {"label_add"}},
        {"CTeachTargetDialog", {"label_add_target"}},
        {"CYdTeachTargetDialog", {"pushButton_add_target"}},
        {"CZhiShiJiLeiDialog", {"pushButton"}},
    };
    return makers.value(editorClass);
}

void press(QWidget *control)
{
    if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        button->click();
        return;
    }
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(2, 2), Qt::LeftButton, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(control, &event);
    }
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The boxes given the tools' role, in the editor's own window.
QList<QTextEdit *> toolBoxes(QWidget *editor)
{
    QList<QTextEdit *> boxes;
    for (QTextEdit *box : editor->findChildren<QTextEdit *>()) {
        if (ToolTextFocus::isToolBox(box) && box->isVisibleTo(editor))
            boxes << box;
    }
    return boxes;
}

// The teacher clicks into the box and selects in it.
bool workIn(QTextEdit *box)
{
    box->activateWindow();
    if (!QTest::qWaitForWindowActive(box->window()))
        return false;
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QMetaObject::invokeMethod(box, "selectionChanged");
    QMetaObject::invokeMethod(box, "cursorPositionChanged");
    return box->hasFocus();
}

} // namespace

class TstToolTextBoxes : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        iMuBanType = 1;
        strCurProjectPath = m_dir.path() + "/project";
        DialogRunner::setRunner([](QDialog *) { return 0; });
    }

    void everyBoxGetsTheTools_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("file");
        // A page of each editor whose form or page data makes text boxes.
        QSet<QString> seen;
        for (const PageKeyTable::Entry &e : PageKeyTable::entries()) {
            if (e.dataVariable.isEmpty() || !PageEditorTable::isBuilt(e.editorClass) || seen.contains(e.editorClass))
                continue;
            seen.insert(e.editorClass);
            QTest::newRow(qPrintable(e.editorClass)) << e.pageKey << QByteArray(e.dataVariable.toUtf8() + " = {}");
        }
    }
    void everyBoxGetsTheTools()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, file);
        QScopedPointer<CPageEditorBase> editor(PageEditorTable::create(PageEditorTable::editorFor(key)));
        QVERIFY(editor);
        const QString path = QString("%1/%2/page/js/json.js").arg(m_dir.path(), key);
        QVERIFY(writeFile(path, file));
        editor->load(key, path);
        QList<CPageEditorBase::TextTool> tools;
        for (CPageEditorBase::TextTool tool : kBoxTools) {
            if (editor->textTools().testFlag(tool))
                tools << tool;
        }
        if (tools.isEmpty())
            QSKIP("no tool acts on a box of this editor");
        for (const QString &name : rowMakers(editor->objectName())) {
            auto *control = editor->findChild<QWidget *>(name);
            QVERIFY2(control, qPrintable(name));
            press(control);
        }
        QCoreApplication::sendPostedEvents();
        const QList<QTextEdit *> boxes = toolBoxes(editor.data());
        QVERIFY(!boxes.isEmpty());
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.data()));
        QWidget toolBar;
        auto *toolBarField = new QLineEdit(&toolBar);
        toolBar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&toolBar));

        for (QTextEdit *box : boxes) {
            QVERIFY(workIn(box));
            for (CPageEditorBase::TextTool tool : tools)
                QVERIFY2(editor->toolTextEdit(tool) == box, qPrintable(box->objectName() + QString::number(tool)));
            // The tool bar's window takes the focus: the box stays the tools' box.
            toolBar.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&toolBar));
            toolBarField->setFocus();
            for (CPageEditorBase::TextTool tool : tools)
                QVERIFY2(editor->toolTextEdit(tool) == box, qPrintable(box->objectName() + QString::number(tool)));
        }
        // A box gone is never handed out.
        QTextEdit *last = boxes.last();
        QVERIFY(workIn(last));
        delete last;
        for (CPageEditorBase::TextTool tool : tools)
            QVERIFY(editor->toolTextEdit(tool) != last);
    }
};

QTEST_MAIN(TstToolTextBoxes)
#include "tst_tooltextboxes.moc"
