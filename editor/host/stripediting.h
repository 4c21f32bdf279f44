#pragma once

#include <QPoint>
#include <QPointer>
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
// with renaming and deleting. A drag moves the label it was started on and a menu acts on the
// label it was opened on, whatever the press before did: a page that could not be left keeps
// its own tab (or column) pressed, and that is not the one the teacher pointed at.
class StripEditing
{
public:
    explicit StripEditing(CDianZiShuMainDialog *host);
    ~StripEditing();

    // Mouse moves and releases the window's event filter sees on strip labels.
    void mouseMoved(QObject *watched);
    void mouseReleased(QObject *watched, QMouseEvent *event);

    // The menu of a column or page label, for that label.
    void lanMuLabelRightClick(QLabel *label);
    void neiRongLabelRightClick(QLabel *label);
    void neiRongActionPressed(QAction *action);
    // The rename dialog's name for the label whose menu asked for it.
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
    void runMenu(QMenu *menu, QLabel *label);
    // The label of the open menu when it is one of the strip of that action (column or page).
    QLabel *menuLabel(const char *action) const;
    // The confirm box with the text: true when the teacher pressed OK.
    static bool confirmed(const QString &message);
    // A name a teacher typed for a column or a page: true when it may be used; otherwise the
    // teacher is told why not.
    bool nameAccepted(const QString &name) const;

    CDianZiShuMainDialog *m_host;
    QMenu *m_lanMuMenu = nullptr;
    QMenu *m_neiRongMenu = nullptr;
    QPointer<QLabel> m_menuLabel;   // the label whose menu is open
};
