#include "pageeditorcontract.h"

#include "cpageeditorbase.h"
#include "mediatargettable.h"
#include "pagelayouttools.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMetaObject>
#include <QTextEdit>

namespace {

struct ToolName
{
    CPageEditorBase::TextTool tool;
    const char *name;
    bool needsKey;
    bool usesBox;
};

const ToolName kTools[] = {
    {CPageEditorBase::ToneTool, "tone", true, true},
    {CPageEditorBase::PinYinTool, "pinyin", false, true},
    {CPageEditorBase::DotTool, "dot", true, true},
    {CPageEditorBase::RedTools, "red", true, true},
    {CPageEditorBase::UnderlineTool, "underline", true, true},
    {CPageEditorBase::PlaceholderTool, "placeholder", false, true},
    {CPageEditorBase::UnderlineBlankTool, "underline blank", false, true},
    {CPageEditorBase::CheckBoxTool, "check box", false, true},
    {CPageEditorBase::GreyPinYinTools, "grey pinyin", false, true},
    {CPageEditorBase::PasteTool, "paste without format", true, true},
    {CPageEditorBase::PopUpTool, "pop-up mark", false, false},
    {CPageEditorBase::PictureBlockTool, "picture block", true, true},
    {CPageEditorBase::ShapeMarkTool, "shape mark", false, true},
    {CPageEditorBase::ImportTextTool, "text import", false, false},
};

} // namespace

QStringList PageEditorContract::problems(CPageEditorBase *editor)
{
    QStringList found;
    if (!editor)
        return {QStringLiteral("no editor")};
    const QString className = QString::fromLatin1(editor->metaObject()->className());
    if (editor->objectName() != className)
        found << QStringLiteral("object name \"%1\" is not the class name %2").arg(editor->objectName(), className);

    // A single-line field would cut a long text of the page without a word.
    for (QLineEdit *field : editor->findChildren<QLineEdit *>()) {
        if (field->maxLength() < PageLayoutTools::kWholeTextLength)
            found << QStringLiteral("the field \"%1\" cuts texts at %2 characters (PageLayoutTools::wholeText)")
                         .arg(field->objectName())
                         .arg(field->maxLength());
    }

    const CPageEditorBase::TextTools tools = editor->textTools();
    const QList<QTextEdit *> boxes = editor->findChildren<QTextEdit *>();
    for (const ToolName &t : kTools) {
        if (!tools.testFlag(t.tool))
            continue;
        if (t.needsKey && editor->textToolKey(t.tool).isEmpty())
            found << QStringLiteral("the %1 tool has no key (textToolKey)").arg(QLatin1String(t.name));
        if (!t.usesBox)
            continue;
        if (boxes.isEmpty()) {
            found << QStringLiteral("the %1 tool is named but the editor has no text box").arg(QLatin1String(t.name));
            continue;
        }
        // The teacher puts the cursor into a box: the tools must get a box then.
        for (QTextEdit *box : boxes) {
            QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
            QCoreApplication::sendEvent(box, &in);
            QMetaObject::invokeMethod(box, "selectionChanged");
            QMetaObject::invokeMethod(box, "cursorPositionChanged");
            if (editor->toolTextEdit(t.tool))
                break;
        }
        if (!editor->toolTextEdit(t.tool))
            found << QStringLiteral("the %1 tool gets no text box after a box took the focus (toolTextEdit, currentTextEdit)")
                         .arg(QLatin1String(t.name));
    }
    if (tools.testFlag(CPageEditorBase::PopUpTool))
        editor->insertPopUpMark();
    if (tools.testFlag(CPageEditorBase::ImportTextTool)) {
        struKeWenZiLiao text;
        text.kw_name = QStringLiteral("课文");
        text.title = QStringLiteral("标题");
        text.Content = QStringLiteral("正文");
        editor->importText(text);
    }
    for (const QString &routine : editor->missedRoutines())
        found << QStringLiteral("%1 is left to the base (it does nothing)").arg(routine);

    // Media: each key has its row, the row names the class that answers, the answerer is a
    // MediaAnswer. The window's own keys (picture block, background) are no editor's.
    for (const MediaTarget &target : editor->mediaTargets()) {
        const MediaTargetTable::Row *row = MediaTargetTable::row(target.key);
        QObject *answerer = target.answerer.data();
        if (!row) {
            found << QStringLiteral("media key \"%1\" has no row in the media target table").arg(target.key);
            continue;
        }
        if (row->answer(1) == MediaTargetTable::AnswerPictureBlock || row->answer(1) == MediaTargetTable::AnswerBackground) {
            found << QStringLiteral("media key \"%1\" is the window's own").arg(target.key);
            continue;
        }
        if (!answerer || !dynamic_cast<MediaAnswer *>(answerer)) {
            found << QStringLiteral("media key \"%1\" has no MediaAnswer to answer it").arg(target.key);
            continue;
        }
        if (answerer->objectName() != row->askedBy)
            found << QStringLiteral("media key \"%1\" is answered by %2 in the table, not by \"%3\"")
                         .arg(target.key, row->askedBy, answerer->objectName());
    }
    return found;
}
