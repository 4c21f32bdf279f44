#include "coursereload.h"

#include "cdianzishumaindialog.h"
#include "cmethodjiexi.h"
#include "courseopener.h"
#include "ctreewidget.h"
#include "editorglobals.h"
#include "ui_cdianzishumaindialog.h"

#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <utility>

CourseReload::CourseReload(CDianZiShuMainDialog *window)
    : QObject(window)
    , m_window(window)
{
}

CourseReload::Saving::Saving(CourseReload *reload)
    : m_reload(reload)
{
    ++m_reload->m_saves;
}

CourseReload::Saving::~Saving()
{
    if (--m_reload->m_saves == 0 && m_reload->m_due)
        m_reload->schedule();
}

void CourseReload::request()
{
    m_project = strCurProjectPath;
    m_due = true;
    if (m_saves == 0)
        schedule();
}

void CourseReload::schedule()
{
    // Out of the call that asked (it may still use the course it reads from) and once.
    if (m_running || std::exchange(m_scheduled, true))
        return;
    QTimer::singleShot(0, this, &CourseReload::run);
}

void CourseReload::run()
{
    m_scheduled = false;
    // A save that began meanwhile (its box is up now) schedules it again when it is done.
    if (!m_due || m_saves > 0 || m_running)
        return;
    CDianZiShuMainDialog *h = m_window;
    // Not once the course was left meanwhile.
    if (strCurProjectPath != m_project || !h->isVisible()) {
        m_due = false;
        return;
    }
    m_running = true;
    const Place place = here();
    // Where she keeps an edit that could not be saved, the course is not read under it.
    if (h->leavePage()) {
        // What the leaving's save asked for is read now too.
        m_due = false;
        CMethodJieXi::writeSystemLog(QStringLiteral("course read again: %1").arg(m_project));
        bool read = false;
        CourseOpener::openCurrentOpenFileInfo([h, &read] {
            h->initCurrentCourse();
            read = true;
        });
        if (read)
            goBack(place);
    } else {
        m_due = false;
    }
    m_running = false;
    // Asked for again while the course was read (its page opened saved something).
    if (m_due)
        schedule();
}

CourseReload::Place CourseReload::here() const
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
    if (h->currentPage() == h->noContentPage())
        return place;
    for (const struKeWenNeiRongInfo &page : qAsConst(h->m_neiRongInfoList)) {
        if (page.strObjName == h->m_strPreObjName)
            place.pageFolder = page.strHtmlDir + page.strHtmlSubDir;
    }
    return place;
}

void CourseReload::goBack(const Place &place)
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
    if (place.lesson == 0 || !lessonItem)
        return;
    tree->setCurrentItem(lessonItem);
    tree->pCurrentItem = lessonItem;
    tree->m_bItemChanged = false;
    iCurKeWenId = place.lesson;
    if (lessonItem->parent())
        iCurDanYuanNo = tree->indexOfTopLevelItem(lessonItem->parent()) + 1;

    const struKeWenNeiRong *lesson = nullptr;
    for (const struKeWenNeiRong &l : qAsConst(keWenNeiRongList)) {
        if (l.iKeWenId == place.lesson)
            lesson = &l;
    }
    const struKeWenLanMu *column = nullptr;
    for (int i = 0; lesson && i < lesson->lanMuList.size() && !column; ++i) {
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
    const struKeWenLanMu herColumn = *column;
    for (const struKeWenLanMu &c : shownLesson.lanMuList) {
        if (!c.neiRongList.isEmpty())
            h->addLanMuToWidgetSlot(c, false);
    }
    h->defaultLastLanMu(herColumn.strLanMuObjName, false);
    for (const struKeWenNeiRongInfo &page : herColumn.neiRongList) {
        if (!place.pageFolder.isEmpty() && page.strHtmlDir + page.strHtmlSubDir == place.pageFolder) {
            h->defaultLastNeiRong(page.strObjName);
            return;
        }
    }
}
