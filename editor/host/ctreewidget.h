#pragma once

#include "courseoutline.h"
#include "courserecords.h"
#include "framefile.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QTreeWidget>

#include <functional>

class CAddKeWenDialog;
class CRenameItemDialog;
class FrmMessageBoxDialog;
class QAction;
class QActionGroup;
class QMenu;
class QMimeData;

// The course tree on the left of the editor: units (item type 0) with their lessons (type 1)
// and a last item "关于我们". Every item keeps its id as decimal text under Qt::UserRole. The
// tree reads the course's navigation files into itself and into the course model, writes the
// course tree file, and tells the editor which lesson is current. Its context menus add,
// rename, delete and copy units and lessons; lessons move between units by drag and drop.
class CTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    enum ItemType { DanYuanItem = 0, KeWenItem = 1 };
    // A unit item's lesson entries of the tree file that could not be read (a list of
    // struKeptEntry): written back with the unit.
    static constexpr int KeptEntriesRole = Qt::UserRole + 1;

    explicit CTreeWidget(QWidget *parent = nullptr);
    ~CTreeWidget() override;

    // Rebuilds the tree and the course model for the open course (strCurProjectPath,
    // iMuBanType): from its three navigation files, or, for a course just made from a
    // template, as one empty unit.
    void loadCourseJson(bool readFiles);
    void importMinFrameJson();
    void importFrameJson();
    void importYdFrameJson();
    void importTreeJson();
    // Writes the course tree file; false when it could not be written (the old file stays).
    bool saveTreeJson(const QString &path);

    // The units and lessons in tree order, without the about-us item: what the tree file and
    // the frame files are written from.
    CourseOutline courseOutline() const;
    // Rebuilds danYuanInfoList for the link and task pickers.
    void updateDanYuanInfoList();
    QString getUrlValue(const QString &strUrl, const QString &strId, int iType) const;
    // Makes the context-menu actions afresh.
    void buildItemMenu();
    // A new unit before "关于我们", made current.
    void addDanYuanItem();
    // What a drag of the item carries. Only this tree's drop accepts it, and only while that
    // drag lasts (startDrag makes it; tests make it to drop without a real drag).
    QMimeData *dragMimeData(QTreeWidgetItem *item);

    // Where the frame readers get the columns' platform statuses: all columns of the file in
    // one call, by column id (an id missing from the answer has status 0); the remote-data
    // gateway (request 6039, ColumnStatusLookup) unless replaced.
    using ColumnStatuses = std::function<QHash<int, int>(const QList<int> &lanMuIds)>;
    void setColumnStatusesSource(const ColumnStatuses &source);
    // The same, asked one column at a time in file order.
    void setColumnStatusSource(const FrameFile::ColumnStatus &source);
    // How the item menu is run; menu->exec(pos) unless replaced (tests).
    void setMenuRunner(const std::function<void(QMenu *, const QPoint &)> &runner);
    // Writes the course files as the tree and the course model have them now: true where they
    // were written. A deleted unit or lesson is in the course files no more only where they were:
    // otherwise it stays, its folders back (none where none is set).
    void setCourseFilesSaver(const std::function<bool()> &save);
    // The editor's answer to danYuanSaveNeiRongSignal when the page on screen could not be
    // written: the press or menu choice that asked leaves nothing, and the tree goes back to
    // the lesson of that page.
    void keepPage();

    // State shared with the editing functions and the editor host.
    QTreeWidgetItem *pCurrentItem = nullptr;
    QTreeWidgetItem *m_aboutUsItem = nullptr;
    QMenu *m_pItemMenu = nullptr;
    QActionGroup *m_pActionGroup = nullptr;
    QList<QAction *> m_itemMenuActions;
    QAction *m_pNewDanYuanAction = nullptr;
    QAction *m_pNewKeWenAction = nullptr;
    QAction *m_pAddLanMuAction = nullptr;
    QAction *m_pCopyAction = nullptr;
    QAction *m_pRenameAction = nullptr;
    QAction *m_pDeleteAction = nullptr;
    CAddKeWenDialog *m_pAddKeWenDialog = nullptr;
    CRenameItemDialog *m_pRenameItemDialog = nullptr;
    FrmMessageBoxDialog *m_pDeleteMessageBox = nullptr;
    QList<struKeWenNeiRong> m_keWenNeiRongList;
    QList<struKeWenLanMu> m_minFrameLanMuList;
    QTreeWidgetItem *m_pDragTopItem = nullptr;
    QTreeWidgetItem *m_pDropTopItem = nullptr;
    int m_iNextCurrentJieDian = 0;
    QTreeWidgetItem *m_pNextCurrentItem = nullptr;
    bool m_bDeleteArmed = false;
    bool m_bItemDeleted = false;
    bool m_bRightPressed = false;
    bool m_bItemChanged = false;

signals:
    void clearFlowLayoutNeiRong();
    void deleteNeiRongLayoutSignal();
    void changeFlowLayoutNeiRong();
    void toAboutUsPage();
    void toNoContentPage();
    void showMuBanXuanZeDlg();
    // The page on screen is about to be left: the editor writes it (or answers keepPage()).
    void danYuanSaveNeiRongSignal();
    void setTopItemIconPath(const QString &path);
    // A unit or lesson was deleted with its folder, and the course files without it written.
    void treeItemDeleted();

public slots:
    void itemPressedSlot(QTreeWidgetItem *item, int column);
    void currentItemChangedSlot(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void changeFlowLayoutNeiRongSlot();
    void itemActionPressed(QAction *action);
    void addKeWenNameItemSlot(QString keWenItemText);
    void renameItemTextSlot(QString renameItemText);
    void deleteTreeItem();
    // False where the copy was not made (a page folder of the old lesson went; she is told).
    bool copyTreeKeWenInfo(int iPreKeWenIndex, struKeWenNeiRong newKeWenNeiRong, const QString &oldTitle);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    static bool isAboutUsText(const QTreeWidgetItem *item);
    void addAboutUsItem();
    void askDeleteItem();
    // Why the current item may not take a name ("" when it may).
    QString renameProblem(const QString &name) const;
    void copyDanYuanItem(QTreeWidgetItem *unit);
    void copyKeWenItem(QTreeWidgetItem *lesson);
    // Index at which new units go: just before "关于我们".
    int newUnitIndex() const;
    // The dragged item a payload names, or null when it is not this tree's drag in progress.
    QTreeWidgetItem *draggedItem(const QMimeData *mime) const;
    void endDrag();
    // Asks the editor to write the page on screen (danYuanSaveNeiRongSignal); false when it
    // answered keepPage().
    bool leavePage();
    // The lesson of the page on screen (iCurKeWenId) current again, as before the press.
    void backToShownLesson();

    // The statuses of the read columns filled in from m_columnStatuses.
    void fillColumnStatuses(QList<struKeWenNeiRong> &lessons) const;

    ColumnStatuses m_columnStatuses;
    std::function<void(QMenu *, const QPoint &)> m_menuRunner;
    std::function<bool()> m_saveCourseFiles;
    QTreeWidgetItem *m_pDraggedItem = nullptr;
    QByteArray m_dragPayload;
    quint64 m_dragSerial = 0;
    bool m_bPageKept = false;
};
