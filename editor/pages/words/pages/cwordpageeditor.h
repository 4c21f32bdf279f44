#pragma once

#include "cpageeditorbase.h"
#include "worddrag.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>

class FlowLayout;
class QLabel;
class QTextEdit;

// What the word pages one to four share: the tone and pinyin tools on the word box the
// teacher is in, one media target (the page key), drag handles that reorder a flow layout
// on the page's grid, and the audio label of a row asking for its file.
class CWordPageEditor : public CPageEditorBase
{
    Q_OBJECT

public:
    TextTools textTools() const override { return ToneTool | PinYinTool; }
    QString textToolKey(TextTool tool) const override;
    QString selectedText() const override;
    QList<MediaTarget> mediaTargets() const override;
    void importFileFailed(QString reason) override;

public slots:
    void editSelectionChanged();

protected:
    // The drop grid of the page's handles: columns of columnWidth, rows of rowHeight, perRow
    // to a row.
    struct DragGrid
    {
        int columnWidth;
        int rowHeight;
        int perRow;
    };

    CWordPageEditor(const QString &key, const QString &handlePrefix, DragGrid grid, QWidget *parent);

    QString pageKey() const { return m_key; }
    // Drags on a handle (made by newHandle, whatever its name); a left press anywhere else
    // goes to pressed().
    bool eventFilter(QObject *watched, QEvent *event) override;
    virtual void pressed(QWidget *watched, const QString &name) = 0;
    // The layout a handle's item moves in; null: the press starts no drag.
    virtual FlowLayout *dragLayout(QWidget *handle) const = 0;

    // A word box of the page: the tools follow its selection and its focus.
    void watchEdit(QTextEdit *edit);
    // The role newHandle gives a drag handle.
    static constexpr const char *kMoveAction = "move";
    // A drag handle (its name starts with the handle prefix): the page's look and the tooltip.
    QLabel *newHandle(QWidget *parent, const QString &name, Qt::CursorShape cursor, const QString &toolTip);
    // A label the teacher clicks; look only when given.
    static QLabel *newClickLabel(QWidget *parent, const QString &name, const QString &look = QString());

    // The ancestor of child (or child itself) whose parent is container.
    static QWidget *childOf(QObject *child, QWidget *container);
    // The first label in item whose name starts with prefix.
    static QLabel *labelIn(QWidget *item, const QString &action);
    // Takes an item (row, group, cell) off the page; an audio request it made is forgotten.
    void removeItem(QWidget *item);

    // The audio label (and its delete label) that asked for a file last.
    void askAudio(QLabel *audio, QLabel *audioDelete, const QString &uploadTag);
    // The answer to askAudio(); nothing when the item that asked has gone meanwhile.
    void showChosenAudio(const QString &path, const QString &name, const QString &look);
    // Removes the audio of an item and its file; the delete label hidden, null when nothing
    // was removed.
    QLabel *deleteAudio(QWidget *item, const QString &audioAction, const QString &deleteAction, const QString &emptyLook);

    WordDrag m_drag;
    QFont m_font;
    QPointer<QLabel> m_audioLabel;
    QPointer<QLabel> m_audioDeleteLabel;

private:
    QString m_key;
    QString m_handlePrefix;
    DragGrid m_grid;
};
