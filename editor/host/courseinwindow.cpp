/*
 * Turns what the window shows into a Place of plain ids and a folder name, and later rebuilds the
 * tree selection, the columns and the open page from it. The position is held in the globals
 * iCurKeWenId and iCurLanMuId and in the tree's pCurrentItem, which place() reads and goBack()
 * sets again or leaves to the window's own slots. A Place must be taken before readCourse() and
 * handed to goBack() after it, since it holds no pointers into the course lists.
 */
#include "courseinwindow.h"

#include "cdianzishumaindialog.h"
#include "courseopener.h"
#include "cpageeditorbase.h"
#include "ctreewidget.h"
#include "editorglobals.h"
#include "pasteinsertion.h"
#include "ui_cdianzishumaindialog.h"

#include <QTreeWidgetItemIterator>

CourseInWindow::CourseInWindow(CDianZiShuMainDialog *window)
    : m_window(window)
{
}

bool CourseInWindow::isShown() const
{
    return m_window->isVisible();
}

CourseInWindow::Place CourseInWindow::place() const
{
    CDianZiShuMainDialog *h = m_window;
    Place place;
    if (h->currentPage() == h->aboutUsPage()) {
        place.aboutUs = true;
        return place;
    }
    const QTreeWidgetItem *shown = h->ui->treeWidget->pCurrentItem;
    if (!shown || shown->type() != CTreeWidget::KeWenItem)
        return place;
    place.lesson = iCurKeWenId;
    place.column = iCurLanMuId;
    // With no page open the lesson and column are still noted, and pageFolder stays empty, so
    // goBack() stops at the column.
    if (h->currentPage() == h->noContentPage())
        return place;
    for (const struKeWenNeiRongInfo &page : qAsConst(h->m_neiRongInfoList)) {
        if (page.strObjName == h->m_strPreObjName)
            place.pageFolder = page.strHtmlDir + page.strHtmlSubDir;
    }
    return place;
}

bool CourseInWindow::letInputIn()
{
    PasteInsertion::finishAll();
    // A current page that is no editor gives null here and counts as having no input under way.
    const auto *editor = qobject_cast<const CPageEditorBase *>(m_window->currentPage());
    return !editor || !editor->hasInputGoingIn();
}

bool CourseInWindow::leavePage()
{
    return m_window->leavePage();
}

bool CourseInWindow::readCourse()
{
    CDianZiShuMainDialog *h = m_window;
    // Turns true only inside the callback, so a course the opener does not hand over is reported
    // as not read.
    bool read = false;
    CourseOpener::openCurrentOpenFileInfo([h, &read] {
        h->initCurrentCourse();
        read = true;
    });
    return read;
}

void CourseInWindow::goBack(const Place &place)
{
    CDianZiShuMainDialog *h = m_window;
    CTreeWidget *tree = h->ui->treeWidget;
    if (place.aboutUs) {
        if (tree->m_aboutUsItem && !tree->m_aboutUsItem->isHidden()) {
            tree->setCurrentItem(tree->m_aboutUsItem);
            tree->pCurrentItem = tree->m_aboutUsItem;
            tree->m_bItemChanged = false;
            h->toAboutUsPageSlot();
        }
        return;
    }
    QTreeWidgetItem *lessonItem = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it && !lessonItem; ++it) {
        if ((*it)->type() == CTreeWidget::KeWenItem && (*it)->data(0, Qt::UserRole).toInt() == place.lesson)
            lessonItem = *it;
    }
    // Lesson 0 stands for no lesson; then, as when the lesson has left the tree, the selection is
    // not touched.
    if (place.lesson == 0 || !lessonItem)
        return;
    tree->setCurrentItem(lessonItem);
    tree->pCurrentItem = lessonItem;
    tree->m_bItemChanged = false;
    iCurKeWenId = place.lesson;
    // Unit numbers count from 1: a lesson under the third top-level item (index 2) gives 3.
    if (lessonItem->parent())
        iCurDanYuanNo = tree->indexOfTopLevelItem(lessonItem->parent()) + 1;

    const struKeWenNeiRong *lesson = nullptr;
    for (const struKeWenNeiRong &l : qAsConst(keWenNeiRongList)) {
        if (l.iKeWenId == place.lesson)
            lesson = &l;
    }
    const struKeWenLanMu *column = nullptr;
    for (int i = 0; lesson && i < lesson->lanMuList.size() && !column; ++i) {
        // A column without pages counts as gone, since the loop below adds none that is empty.
        if (lesson->lanMuList.at(i).iLanMuId == place.column && !lesson->lanMuList.at(i).neiRongList.isEmpty())
            column = &lesson->lanMuList.at(i);
    }
    if (!column) {
        // Her column is gone: the lesson as the tree shows it when pressed.
        h->changeFlowLayoutNeiRongSlot();
        return;
    }
    // The lesson's columns as the tree shows them, hers chosen, no page open yet.
    const struKeWenNeiRong shownLesson = *lesson;
    // Copied like the lesson, so the window calls below do not depend on pointers into
    // keWenNeiRongList.
    const struKeWenLanMu herColumn = *column;
    for (const struKeWenLanMu &c : shownLesson.lanMuList) {
        if (!c.neiRongList.isEmpty())
            h->addLanMuToWidgetSlot(c, false);
    }
    h->defaultLastLanMu(herColumn.strLanMuObjName, false);
    // Pages are matched by folder; if none matches, the column stays chosen with no page opened.
    for (const struKeWenNeiRongInfo &page : herColumn.neiRongList) {
        if (!place.pageFolder.isEmpty() && page.strHtmlDir + page.strHtmlSubDir == place.pageFolder) {
            h->defaultLastNeiRong(page.strObjName);
            return;
        }
    }
}
