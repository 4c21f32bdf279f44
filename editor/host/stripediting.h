#pragma once

#include <QPoint>
#include <QString>

class CDianZiShuMainDialog;
class QAction;
class QEvent;
class QLabel;
class QLayout;
class QMenu;
class QMouseEvent;
class QObject;
class QWidget;

// Editing in the editor window's strips: dragging a column, page or character label to
// another place (labels and records follow), and the context menus of column and page labels
// with renaming and deleting.
class StripEditing
{
public:
    explicit StripEditing(CDianZiShuMainDialog *host);
    ~StripEditing();

    // Mouse moves and releases the window's event filter sees on strip labels.
    void mouseMoved(QObject *watched);
    void mouseReleased(QObject *watched, QMouseEvent *event);

    void lanMuLabelRightClick(const QPoint &pos);
    void neiRongLabelRightClick(const QPoint &pos);
    void neiRongActionPressed(QAction *action);
    void renameLanMuText(const QString &strLanMuText);
    void renameNeiRongText(const QString &strNeiRongText);

    // The menus of column and page labels (made once; every label shows the same one).
    QMenu *lanMuMenu() const { return m_lanMuMenu; }
    QMenu *neiRongMenu() const { return m_neiRongMenu; }

    // The look of the strips' menus (the window's own style sheet would leave them bare).
    static QString menuStyle();

    // Strip position of a release: its coordinate along the strip (in the strip widget)
    // divided by the label pitch (label size and spacing); -1 before the start.
    static int dropIndex(int coordinate, int pitch);

private:
    void releaseOnLanMu(QLabel *label, const QPoint &pos);
    void releaseOnShengZi(QLabel *label, const QPoint &pos);
    void releaseOnNeiRong(QLabel *label, const QPoint &pos);
    QMenu *makeMenu(const QString &kind);
    // A name a teacher typed for a column or a page: true when it may be used; otherwise the
    // teacher is told why not.
    bool nameAccepted(const QString &name) const;

    CDianZiShuMainDialog *m_host;
    QMenu *m_lanMuMenu = nullptr;
    QMenu *m_neiRongMenu = nullptr;
};
