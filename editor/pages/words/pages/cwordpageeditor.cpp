/*
 * Supplies the mouse handling, text focus and audio steps that the word pages build on. Watched
 * widgets send their events to eventFilter, which feeds drag handles to m_drag and passes other
 * presses to the subclass's pressed(). From there a subclass calls back into helpers such as
 * askAudio, deleteAudio or removeItem. The label awaiting an audio file is kept in m_audioLabel
 * from the request until the answer, so whatever removes that label has to reset it.
 */
#include "cwordpageeditor.h"
#include "controlrole.h"

#include "flowlayout.h"
#include "tooltextfocus.h"
#include "wordlooks.h"
#include "wordmedia.h"

#include <QDebug>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QTextEdit>

CWordPageEditor::CWordPageEditor(const QString &key, const QString &handlePrefix, DragGrid grid, QWidget *parent)
    : CPageEditorBase(parent)
    , m_key(key)
    , m_handlePrefix(handlePrefix)
    , m_grid(grid)
{
    m_font.setFamily(QStringLiteral("微软雅黑"));
}

QString CWordPageEditor::textToolKey(TextTool tool) const
{
    // The tone tool alone gets the page key; other tools get an empty string.
    return tool == ToneTool ? m_key : QString();
}

QString CWordPageEditor::selectedText() const
{
    // Asks the remembered box, not the widget with the focus, and gives an empty string when there
    // is none. Qt separates selected paragraphs with U+2029 instead of a newline.
    QTextEdit *box = toolFocus()->box();
    return box ? box->textCursor().selectedText() : QString();
}

QList<MediaTarget> CWordPageEditor::mediaTargets() const
{
    // The target takes a non-const pointer while this method is const, hence the cast.
    return {MediaTarget{m_key, const_cast<CWordPageEditor *>(this)}};
}

void CWordPageEditor::importFileFailed(QString reason)
{
    qDebug() << "media not placed:" << reason;
}

void CWordPageEditor::editSelectionChanged()
{
    // The box whose selection changed is the one the teacher works in, focus or not.
    if (ToolTextFocus::isToolBox(sender()))
        toolFocus()->take(qobject_cast<QTextEdit *>(sender()));
}

bool CWordPageEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Only presses, and the moves and releases of a drag, are acted on: the many other events
    // of the watched widgets (a page shows hundreds) pass without a look at names and roles.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    // A press acts on the whole list: a new item goes after every item, a drag among them all.
    if (type == QEvent::MouseButtonPress)
        m_staged.placeAll(false);
    const QString name = watched->objectName();
    // A drag handle is dealt with entirely in this branch, so its press does not reach pressed().
    if (ControlRole::is(watched, kMoveAction)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (event->type() == QEvent::MouseButtonPress) {
            if (FlowLayout *layout = dragLayout(widget))
                m_drag.press(layout, widget, mouse->pos(), mouse->button() == Qt::LeftButton);
        } else if (event->type() == QEvent::MouseMove) {
            // A label without mouse tracking receives moves only while a button is held, so this
            // follows a press.
            m_drag.move();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_drag.release(mouse->pos(), m_grid.columnWidth, m_grid.rowHeight, m_grid.perRow);
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress)
        pressed(widget, name);
    // The widget still gets its own event. It also still exists when pressed() has just removed
    // its row, since removeItem deletes later.
    return false;
}

void CWordPageEditor::watchEdit(QTextEdit *edit)
{
    // Selecting text in a box makes it the tool box through this signal. The event filter adds
    // that a press in the edit also places the queued items.
    connect(edit, &QTextEdit::selectionChanged, this, &CWordPageEditor::editSelectionChanged);
    edit->installEventFilter(this);
    toolFocus()->addBox(edit);
}

QLabel *CWordPageEditor::newHandle(QWidget *parent, const QString &name, Qt::CursorShape cursor, const QString &toolTip)
{
    auto *handle = new QLabel(parent);
    handle->setObjectName(name);
    // This role is what makes eventFilter treat the label as a handle; the caller still has to
    // install the filter.
    ControlRole::set(handle, QLatin1String(kMoveAction));
    handle->setStyleSheet(WordLooks::dragHandle());
    handle->setCursor(cursor);
    handle->setToolTip(toolTip);
    return handle;
}

QLabel *CWordPageEditor::newClickLabel(QWidget *parent, const QString &name, const QString &look)
{
    // Role and event filter are left to the caller; until both are set, a press on the label leads
    // to no action.
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setCursor(Qt::PointingHandCursor);
    if (!look.isEmpty())
        label->setStyleSheet(look);
    return label;
}

QWidget *CWordPageEditor::childOf(QObject *child, QWidget *container)
{
    // Climbs until the parent is the container: from an audio label to its box, then to the row,
    // whose parent is the row area. A child outside the container ends in null.
    QObject *o = child;
    while (o && o->parent() != container)
        o = o->parent();
    return qobject_cast<QWidget *>(o);
}

QLabel *CWordPageEditor::labelIn(QWidget *item, const QString &action)
{
    if (!item)
        return nullptr;
    // Searches at any depth, so a label inside a nested box such as the audio one is found too.
    for (QLabel *label : item->findChildren<QLabel *>()) {
        if (ControlRole::is(label, action))
            return label;
    }
    return nullptr;
}

void CWordPageEditor::removeItem(QWidget *item)
{
    if (!item)
        return;
    // An audio request may still be open for this item; with the pointers cleared, a late answer
    // is dropped by showChosenAudio.
    if (m_audioLabel && item->isAncestorOf(m_audioLabel))
        m_audioLabel = m_audioDeleteLabel = nullptr;
    // Leaves the layout now, so that the item no longer counts as a row while it waits for
    // deletion.
    if (QWidget *area = item->parentWidget()) {
        if (QLayout *layout = area->layout())
            layout->removeWidget(item);
    }
    item->hide();
    item->deleteLater();
}

void CWordPageEditor::askAudio(QLabel *audio, QLabel *audioDelete, const QString &uploadTag)
{
    // Stored before the request because the answer may come while requestMediaFile is still
    // running.
    m_audioLabel = audio;
    m_audioDeleteLabel = audioDelete;
    requestMediaFile(uploadTag, m_key, 3, 0);
}

void CWordPageEditor::showChosenAudio(const QString &path, const QString &name, const QString &look)
{
    // Null once the row was removed or the page cleared after the request; the file is then not
    // shown.
    if (!m_audioLabel || !m_audioDeleteLabel)
        return;
    WordMedia::showAudio(m_audioLabel, path, name, look);
    m_audioDeleteLabel->show();
    // Needed for rows built without audio, whose delete label had its filter removed. Repeating it
    // does no harm, as Qt keeps one entry per filter object.
    m_audioDeleteLabel->installEventFilter(this);
}

QLabel *CWordPageEditor::deleteAudio(QWidget *item, const QString &audioAction, const QString &deleteAction,
                                     const QString &emptyLook)
{
    // Null is returned when there was no audio to delete, so a caller can tell whether anything
    // happened and go on with the hidden delete label if it needs to.
    QLabel *audio = labelIn(item, audioAction);
    if (!audio || !WordMedia::deleteShown(audio, emptyLook))
        return nullptr;
    QLabel *audioDelete = labelIn(item, deleteAction);
    if (audioDelete)
        audioDelete->hide();
    return audioDelete;
}
