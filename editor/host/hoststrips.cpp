/*
 * Builds and runs the two label strips of the editor window: the columns of the current lesson and
 * the pages of the current column. Labels carry the row id as a role number and the stored object
 * name; the id finds the data, the name finds the label to highlight and the page to open. Opening
 * a lesson fills the columns, a column fills the pages, and a page is handed to the window's page
 * editor. The strips work on the global course list and on the window's fields, above all
 * m_strPreObjName, the name of the page last opened. Changes that replace the page on screen first
 * ask the window to leave it and stop if it refuses, and deletions take the folder, then the
 * course files, then the label.
 */
#include "hoststrips.h"
#include "controlrole.h"

#include "cdianzishumaindialog.h"
#include "ui_cdianzishumaindialog.h"

#include "cmethodjiexi.h"
#include "coursefolderacts.h"
#include "coursetreefolders.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "flowlayout.h"
#include "pagelayouttools.h"
#include "removedfolders.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QStackedLayout>

#include <algorithm>

Q_LOGGING_CATEGORY(lcStrips, "vemo.editor.strips", QtInfoMsg)

HostStrips::HostStrips(CDianZiShuMainDialog *host)
    : m_host(host)
{
}

QString HostStrips::lanMuStyle()
{
    return QStringLiteral("QLabel{color:#555555;}QLabel:hover{background-color:#cee5ff;color:#555555;}");
}

QString HostStrips::lanMuSelectedStyle()
{
    return QStringLiteral("QLabel{background-color:#cee5ff;color:#555555;}");
}

QString HostStrips::neiRongStyle()
{
    return QStringLiteral("QLabel{color:#3394ff;border:1px solid #3394ff;background-color:#ffffff;border-radius:4px;}"
                          "QLabel:hover{background-color:#3394ff;color:#ffffff;border:1px solid #3394ff;border-radius:4px;}");
}

// The normal page look without the hover rule, for a tile that should not react to the mouse.
QString HostStrips::neiRongPlainStyle()
{
    return QStringLiteral("QLabel{color:#3394ff;border:1px solid #3394ff;background-color:#ffffff;border-radius:4px;}");
}

QString HostStrips::neiRongSelectedStyle()
{
    return QStringLiteral("QLabel{background-color:#3394ff;color:#ffffff;border:1px solid #3394ff;border-radius:4px;}");
}

void HostStrips::clearLayout(QLayout *layout)
{
    PageLayoutTools::clearLayoutLater(layout);
}

// Gives the label of that name the selected style and the others the plain one, which also clears
// an earlier highlight. Returns the chosen label, or null when no name matches; if two labels
// share a name both are highlighted and the later one is returned.
QLabel *HostStrips::restyle(FlowLayout *layout, const QString &strObjName, const QString &selected,
                            const QString &plain, const char *trace)
{
    QLabel *chosen = nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        auto *label = qobject_cast<QLabel *>(layout->itemAt(i)->widget());
        if (!label)
            continue;
        qCDebug(lcStrips) << trace << label->objectName() << strObjName;
        if (label->objectName() == strObjName) {
            label->setStyleSheet(selected);
            chosen = label;
        } else {
            label->setStyleSheet(plain);
        }
    }
    return chosen;
}

// Makes a label but does not place it: the caller adds it to a strip. The role number is the
// column id, which pressing and deleting use, while the object name serves the highlight.
QLabel *HostStrips::makeLanMuLabel(const struKeWenLanMu &lanMu)
{
    auto *label = new QLabel();
    label->setObjectName(lanMu.strLanMuObjName);
    ControlRole::set(label, QLatin1String(kColumnAction), lanMu.iLanMuId);
    label->setFixedSize(150, 50);
    label->setText(lanMu.strLanMuText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(CMethodJieXi::getFont(14));
    label->setStyleSheet(lanMuStyle());
    label->setContextMenuPolicy(Qt::CustomContextMenu);
    // Connected by signature text, so a renamed or changed slot in the window is noticed only at
    // run time.
    QObject::connect(label, SIGNAL(customContextMenuRequested(QPoint)), m_host, SLOT(lanMuLabelRightClick(QPoint)));
    label->installEventFilter(m_host);
    return label;
}

// The page counterpart of makeLanMuLabel: the role number is the page id used for deleting, the
// object name is the key handed to the page editor.
QLabel *HostStrips::makeNeiRongLabel(const struKeWenNeiRongInfo &page)
{
    auto *label = new QLabel();
    label->setObjectName(page.strObjName);
    ControlRole::set(label, QLatin1String(kPageAction), page.iNeiRongId);
    // The strip reckons 110 per tile, so a 94 wide label leaves 16 for the spacing around it.
    // Changing one of the two numbers means checking the other.
    label->setFixedSize(94, 35);
    label->setText(page.strNeiRongText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(CMethodJieXi::getFont(14));
    label->setStyleSheet(neiRongStyle());
    label->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(label, SIGNAL(customContextMenuRequested(QPoint)), m_host, SLOT(neiRongLabelRightClick(QPoint)));
    label->installEventFilter(m_host);
    return label;
}

void HostStrips::setNeiRongStripWidth(int width)
{
    // The tiles stay in one row as wide as they need; the scroll area around them takes at
    // most that width from the window and scrolls when it gets less.
    m_host->ui->widget_neirong_info->setFixedWidth(width);
    m_host->ui->scrollArea_neirong_info->setMaximumWidth(width);
}

// Rebuilds both strips for the current lesson. The order matters: the open page is left, the old
// labels and tools are cleared, and only then are the new columns added and the last one opened.
void HostStrips::changeFlowLayoutNeiRong()
{
    CDianZiShuMainDialog *h = m_host;
    qCDebug(lcStrips) << "currentWiget:" << h->currentPage();
    // The lesson shown may be pressed again (the tree then saves nothing): the page being
    // edited is written before the strips are built anew and another page is read. A page
    // that cannot be written stays on screen with its strips (the teacher was told).
    if (!danYuanSaveNeiRong())
        return;
    h->ui->label_zhipai->hide();
    h->ui->frame_shengzi->hide();
    h->clearFlowLayoutNeiRongSlot();
    h->clearNeiRongLabels();
    h->setNeiRongBarHidden(true);
    h->setToolBarState(ToolBarState::allOff());
    h->showNoContentPage();

    h->strCurrentPath = strCurProjectPath;
    qCDebug(lcStrips) << "iCurrentJieDian" << iCurKeWenId << keWenNeiRongList.size() << h->strCurrentPath;

    bool columnsFound = false;
    // A copy, because opening a column below reaches code that can change the global list; the
    // loop and its references stay valid whatever happens to it.
    const QList<struKeWenNeiRong> course = keWenNeiRongList;
    for (const struKeWenNeiRong &keWen : course) {
        if (keWen.iKeWenId != iCurKeWenId)
            continue;
        if (!keWen.lanMuList.isEmpty())
            columnsFound = true;
        for (int i = 0; i < keWen.lanMuList.size(); ++i) {
            const struKeWenLanMu &lanMu = keWen.lanMuList.at(i);
            // A column without pages gets no label here, though it still counts as found.
            if (lanMu.neiRongList.isEmpty())
                continue;
            // Passing false only adds the label and makes the column current. True would treat it
            // as new and write the course files.
            addLanMuToWidget(lanMu, false);
            // Only the last column is opened, so the page strip is filled once and one page is
            // read. With three columns that is index 2, and its first page is shown.
            if (i == keWen.lanMuList.size() - 1)
                defaultLastLanMu(lanMu, true);
        }
    }
    if (!columnsFound) {
        h->ui->label_new->show();
        h->showNoContentPage();
    }
}

// Adds one column label at the end of the strip. With bDefault the column is new: its pages are
// fetched, it is opened and the course files are written; without it the column just becomes the
// current one.
void HostStrips::addLanMuToWidget(const struKeWenLanMu &keWenLanMu, bool bDefault)
{
    CDianZiShuMainDialog *h = m_host;
    FlowLayout *strip = h->lanMuLayout();
    // Runs backwards because takeAt shifts the items behind it; going forwards would skip the one
    // after a removed placeholder.
    for (int i = strip->count() - 1; i >= 0; --i) {
        QWidget *widget = strip->itemAt(i)->widget();
        if (widget && (widget->objectName() == QLatin1String("label_no_content")
                       || widget->objectName() == QLatin1String("label_add_content"))) {
            // Deleting the taken item frees only the layout's entry, not the widget. The widget is
            // hidden at once but deleted later, since the press on label_add_content that led here
            // may still be running.
            delete strip->takeAt(i);
            widget->hide();
            widget->deleteLater();
        }
    }

    QLabel *label = makeLanMuLabel(keWenLanMu);
    strip->addWidget(label);
    h->ui->label_new->show();
    // Marks the newest label as the pressed one; lanMuPressed uses it to restore the highlight
    // when a page cannot be left.
    h->m_pressedLanMuLabel = label;

    if (!bDefault) {
        iCurLanMuId = keWenLanMu.iLanMuId;
        return;
    }
    // A new column: the page open so far was left (written into its own column's folder, or
    // let go by the teacher) before the template chooser opened.
    iCurLanMuId = keWenLanMu.iLanMuId;
    h->downloadHtmlListSlot();
    defaultLastLanMu(keWenLanMu, true);
    // Written last, once the new column has been fetched and opened.
    h->saveJsonFile();
}

// Finds the column of the current lesson by its stored name and passes it to the overload that
// does the work.
void HostStrips::defaultLastLanMu(const QString &strObj, bool bDefault)
{
    // The column of the current lesson stored under that name; its name says nothing else.
    const QList<struKeWenNeiRong> course = keWenNeiRongList;
    // The found column is a reference into this copy, so it stays valid while the overload opens
    // pages and the global list may change.
    for (const struKeWenNeiRong &keWen : course) {
        if (keWen.iKeWenId != iCurKeWenId)
            continue;
        for (const struKeWenLanMu &lanMu : keWen.lanMuList) {
            if (lanMu.strLanMuObjName == strObj) {
                defaultLastLanMu(lanMu, bDefault);
                return;
            }
        }
    }
    // None: the strip shows the column with no pages.
    struKeWenLanMu unknown;
    unknown.strLanMuObjName = strObj;
    defaultLastLanMu(unknown, bDefault);
}

// Opens a column: clears the tools and the page strip, highlights the column's label, then fills
// the strip with its pages. bDefault also shows the first page.
void HostStrips::defaultLastLanMu(const struKeWenLanMu &lanMu, bool bDefault)
{
    CDianZiShuMainDialog *h = m_host;
    const QString &strObj = lanMu.strLanMuObjName;
    h->ui->frame_caozuo->show();
    // Holds the column's name only for now; if a first page is shown below, addNeiRongToWidget
    // replaces it with the page's name.
    h->m_strCurObjName = strObj;
    h->setToolBarState(ToolBarState::allOff());
    h->setNeiRongBarHidden(false);
    // The old tiles must be gone before fillNeiRongStrip runs, as that method only appends.
    h->clearNeiRongLabels();
    h->ui->label_add_neirong->show();
    qCDebug(lcStrips) << "page strip items:" << h->neiRongLayout()->count();
    h->showNoContentPage();
    h->setLanMuLabelStyle(strObj);
    fillNeiRongStrip(lanMu.iLanMuId, bDefault);
    h->ui->label_muban->hide();
}

// Fills the page strip and m_neiRongInfoList from one column, in the same order, so that an index
// in one is the index in the other; pageCopied counts on this. The caller clears the old labels
// first.
void HostStrips::fillNeiRongStrip(int lanMuId, bool showFirst)
{
    CDianZiShuMainDialog *h = m_host;
    h->m_neiRongInfoList.clear();
    // Copied for the same reason as in changeFlowLayoutNeiRong: showing the first page happens
    // inside the loop.
    const QList<struKeWenNeiRong> course = keWenNeiRongList;
    for (const struKeWenNeiRong &keWen : course) {
        if (keWen.iKeWenId != iCurKeWenId)
            continue;
        // The column becomes current here as soon as the lesson is found, even when the column is
        // not in it and the strip stays empty.
        iCurLanMuId = lanMuId;
        for (const struKeWenLanMu &lanMu : keWen.lanMuList) {
            if (lanMu.iLanMuId != lanMuId)
                continue;
            // Each tile gets 110, so a column with 3 pages makes the strip 330 wide.
            setNeiRongStripWidth(lanMu.neiRongList.size() * 110);
            for (int k = 0; k < lanMu.neiRongList.size(); ++k) {
                const struKeWenNeiRongInfo &page = lanMu.neiRongList.at(k);
                qCDebug(lcStrips) << "strNeiRongText:" << page.strNeiRongText;
                h->m_neiRongInfoList.append(page);
                addNeiRongToWidget(page, k, showFirst);
            }
        }
    }
}

// Appends one page label. Only the first page (index 0) with showFirst set is also opened; in the
// other cases the method ends once the label is in place.
void HostStrips::addNeiRongToWidget(const struKeWenNeiRongInfo &page, int index, bool showFirst)
{
    CDianZiShuMainDialog *h = m_host;
    QLabel *label = makeNeiRongLabel(page);
    qCDebug(lcStrips) << "m_strPreObjName:" << h->m_strPreObjName;
    h->neiRongLayout()->addWidget(label);
    h->m_pressedNeiRongLabel = label;
    if (index != 0 || !showFirst)
        return;
    h->m_strCurObjName = page.strObjName;
    h->m_strNeiRongObjName = page.strObjName;
    h->panDuanLanMuStatus();
    h->setNeiRongLabelStyle(page.strObjName);
    // The highlight is already set when the editor is asked for. If it refuses, m_strPreObjName
    // keeps its old value, so the page does not pass for the open one and a later press tries
    // again.
    if (!h->showPageEditor(page.strObjName))
        return;
    h->m_strPreObjName = page.strObjName;
}

// Highlights a page already in the strip and opens it, under the same rule: m_strPreObjName
// changes only once the editor has shown the page.
void HostStrips::defaultLastNeiRong(const QString &strObj)
{
    CDianZiShuMainDialog *h = m_host;
    h->m_strNeiRongObjName = strObj;
    h->panDuanLanMuStatus();
    h->setNeiRongLabelStyle(strObj);
    if (h->showPageEditor(strObj))
        h->m_strPreObjName = strObj;
}

// Appends the pages chosen from the templates to the strip and opens the last of them. The ones
// before it only get a label, so adding several reads one page.
void HostStrips::setNeiRongLabelInfo()
{
    CDianZiShuMainDialog *h = m_host;
    // A copy, so that opening the page inside the loop cannot disturb the list being walked.
    const QList<struKeWenNeiRongInfo> pages = g_muBanNeiRongInfoList;
    for (int i = 0; i < pages.size(); ++i) {
        const struKeWenNeiRongInfo &page = pages.at(i);
        // Sized before the tile is added: with 2 tiles in place this gives 320, two full steps of
        // 110 and 100 for the new one, which is 94 wide.
        setNeiRongStripWidth(110 * h->neiRongLayout()->count() + 100);
        qCDebug(lcStrips) << "neirongInfo:" << page.strNeiRongText << page.strObjName;
        // With a new column the last opened page belongs to another column, so its name must not
        // count as the open page here.
        if (bNewLanMu)
            h->m_strPreObjName.clear();
        h->m_neiRongInfoList.append(page);
        // showFirst is false, so even a page landing at index 0 is not opened by this call; the
        // block below does that for the last page alone.
        addNeiRongToWidget(page, h->m_neiRongInfoList.size() - 1, false);
        if (i == pages.size() - 1) {
            h->m_strNeiRongObjName = page.strObjName;
            h->panDuanLanMuStatus();
            h->setNeiRongLabelStyle(page.strObjName);
            if (h->showPageEditor(page.strObjName))
                h->m_strPreObjName = page.strObjName;
        }
    }
}

// Deletes a column in steps that can still be stopped: leave the page, remove the folder, write
// the course files, and only then touch the label. A refusal at any of them returns with the strip
// unchanged.
void HostStrips::deleteLanMu(QLabel *label)
{
    CDianZiShuMainDialog *h = m_host;
    // Also turns away a label that is no longer in the strip, such as one already deleted and
    // waiting for deleteLater.
    if (!label || h->lanMuLayout()->indexOf(label) < 0)
        return;
    h->ui->frame_shengzi->hide();
    const int lanMuId = ControlRole::rowNumber(label);
    // The page on screen goes with its own column; another column's deletion leaves it.
    if (lanMuId != iCurLanMuId && !h->leavePage())
        return;
    // The folder first: a column whose folder stays (a link on the way, a folder that cannot be
    // written) stays in the strip and the course files.
    if (!strCurProjectPath.isEmpty()) {
        // This path is only for the logs; the removal works from the ids. Lesson 12 and column 3
        // give "/vemoyw/html/12/3" below the course folder.
        const QString folder = strCurProjectPath + QStringLiteral("/vemoyw/html/") + QString::number(iCurKeWenId)
                               + QLatin1Char('/') + QString::number(lanMuId);
        qCDebug(lcStrips) << "deleteLanMUPath:" << folder;
        CMethodJieXi::writeSystemLog(QStringLiteral("delete empty name3:%1").arg(folder));
        const CourseTreeFolders::Removal removal =
            CourseTreeFolders::removeColumnFolder(strCurProjectPath, iCurKeWenId, lanMuId);
        if (!removal.done) {
            DialogRunner::showNotice(CourseTreeFolders::refusedText(
                QCoreApplication::translate("HostStrips", "栏目“%1”").arg(label->text()), removal));
            return;
        }
    }

    // Taken before the change so that courseFilesFollow can put the list back if the files cannot
    // be written.
    const QList<struKeWenNeiRong> before = keWenNeiRongList;
    // The change is made in the window's list and then assigned to the global one, so the two stay
    // equal.
    h->m_keWenNeiRongList = keWenNeiRongList;
    for (struKeWenNeiRong &keWen : h->m_keWenNeiRongList) {
        if (keWen.iKeWenId != iCurKeWenId)
            continue;
        for (int i = 0; i < keWen.lanMuList.size(); ++i) {
            if (keWen.lanMuList.at(i).iLanMuId == lanMuId) {
                keWen.lanMuList.removeAt(i);
                // Leaving the loop right after the removal matters, since the indexes behind the
                // removed entry have shifted.
                break;
            }
        }
    }
    keWenNeiRongList = h->m_keWenNeiRongList;
    // The course files must not keep naming a column whose folder is gone.
    if (!courseFilesFollow(before, QStringLiteral("vemoyw/html/%1/%2").arg(iCurKeWenId).arg(lanMuId),
                           QCoreApplication::translate("HostStrips", "栏目“%1”").arg(label->text())))
        return;

    h->lanMuLayout()->removeWidget(label);
    label->hide();
    label->deleteLater();
    // The label is deleted soon after; a pointer kept here would be used by the next lanMuPressed
    // whose page cannot be left.
    if (h->m_pressedLanMuLabel == label)
        h->m_pressedLanMuLabel = nullptr;
    h->showNoContentPage();
    h->ui->frame_caozuo->hide();
    // The pages of a deleted column can no longer be opened or saved: no page is open any
    // more, or the next save would write it back into the folder deleted below.
    if (lanMuId == iCurLanMuId) {
        // Done only for the current column. When another column is deleted, its pages were not in
        // this strip, so the strip and the list stay.
        h->clearNeiRongLabels();
        h->m_neiRongInfoList.clear();
        h->m_strPreObjName.clear();
        curKeWenNeiRongInfo = struKeWenNeiRongInfo();
    }

    if (h->lanMuLayout()->count() == 0) {
        h->ui->label_new->show();
        h->showNoContentPage();
    }
}

// Deletes a page in the same order as deleteLanMu: folder, course files, label. The difference is
// that the folder is removed only if this page alone uses it.
void HostStrips::deleteNeiRong(QLabel *label)
{
    CDianZiShuMainDialog *h = m_host;
    if (!label || h->neiRongLayout()->indexOf(label) < 0)
        return;
    h->ui->frame_shengzi->hide();
    const int pageId = ControlRole::rowNumber(label);
    qCDebug(lcStrips) << "iNeiRongIndex:" << pageId;
    // The page on screen deleted goes with its edit; another page's deletion leaves it.
    const QString name = label->objectName();
    // Compared by name, because m_strPreObjName holds the object name of the page last opened, not
    // its id.
    const bool openDeleted = name == h->m_strPreObjName;
    if (!openDeleted && !h->leavePage())
        return;
    // The folder first, where a merge can bring it back: a page whose folder stays (a link on the
    // way, a folder that cannot be written) stays in the strip and the course files. Another page
    // of the column in the same folder (a course made elsewhere) keeps it.
    int columnId = 0;
    QString folder;
    // Counts the pages of this column that use the folder, the deleted one included. 1 means it is
    // the only user and the folder may go; with two pages on one folder the count is 2 and the
    // folder stays.
    int sharing = 0;
    for (const struKeWenNeiRong &keWen : qAsConst(keWenNeiRongList)) {
        for (const struKeWenLanMu &lanMu : keWen.lanMuList) {
            for (const struKeWenNeiRongInfo &page : lanMu.neiRongList) {
                // Finds which column of the current lesson holds the page, and its folder. If the
                // id is not found, columnId stays 0 and no folder is removed below.
                if (keWen.iKeWenId == iCurKeWenId && page.iNeiRongId == pageId) {
                    columnId = lanMu.iLanMuId;
                    folder = page.strHtmlDir;
                }
            }
        }
    }
    for (const struKeWenNeiRong &keWen : qAsConst(keWenNeiRongList)) {
        for (const struKeWenLanMu &lanMu : keWen.lanMuList) {
            for (const struKeWenNeiRongInfo &page : lanMu.neiRongList)
                sharing += keWen.iKeWenId == iCurKeWenId && lanMu.iLanMuId == columnId && page.strHtmlDir == folder ? 1 : 0;
        }
    }
    // Stays empty when no folder is removed; courseFilesFollow then knows there is nothing to
    // bring back.
    QString removed;
    if (!strCurProjectPath.isEmpty() && columnId > 0 && sharing == 1) {
        // Worked out before the removal, as this is the name under which the folder would be
        // fetched back.
        removed = CourseTreeFolders::pageFolderName(iCurKeWenId, columnId, folder);
        const CourseTreeFolders::Removal removal =
            CourseTreeFolders::removePageFolder(strCurProjectPath, iCurKeWenId, columnId, folder);
        if (!removal.done) {
            DialogRunner::showNotice(CourseTreeFolders::refusedText(
                QCoreApplication::translate("HostStrips", "页面“%1”").arg(label->text()), removal));
            return;
        }
    }

    // The state to return to if the course files cannot be written, as in deleteLanMu.
    const QList<struKeWenNeiRong> before = keWenNeiRongList;
    h->m_keWenNeiRongList = keWenNeiRongList;
    for (struKeWenNeiRong &keWen : h->m_keWenNeiRongList) {
        if (keWen.iKeWenId != iCurKeWenId)
            continue;
        for (struKeWenLanMu &lanMu : keWen.lanMuList) {
            for (int i = 0; i < lanMu.neiRongList.size(); ++i) {
                if (lanMu.neiRongList.at(i).iNeiRongId == pageId) {
                    // At most one entry goes per column; the break avoids using an index after the
                    // list has shifted.
                    lanMu.neiRongList.removeAt(i);
                    break;
                }
            }
        }
    }
    keWenNeiRongList = h->m_keWenNeiRongList;
    // The course files must not keep naming a page whose folder is gone.
    if (!courseFilesFollow(before, removed, QCoreApplication::translate("HostStrips", "页面“%1”").arg(label->text())))
        return;

    h->neiRongLayout()->removeWidget(label);
    label->hide();
    label->deleteLater();
    // Cleared because showDraggedNeiRong falls back on this pointer and reads the label's name
    // through it.
    if (h->m_pressedNeiRongLabel == label)
        h->m_pressedNeiRongLabel = nullptr;
    // A deleted page can no longer be opened or saved.
    h->m_neiRongInfoList.erase(std::remove_if(h->m_neiRongInfoList.begin(), h->m_neiRongInfoList.end(),
                                              [&name](const struKeWenNeiRongInfo &p) { return p.strObjName == name; }),
                               h->m_neiRongInfoList.end());
    // Either sign is enough: the page was last opened, or it is still the global current page.
    // Both are reset together so that neither keeps naming a deleted page.
    if (openDeleted || curKeWenNeiRongInfo.strObjName == name) {
        h->m_strPreObjName.clear();
        curKeWenNeiRongInfo = struKeWenNeiRongInfo();
    }
    // Only logs the remaining course list; nothing here changes it.
    for (const struKeWenNeiRong &keWen : qAsConst(keWenNeiRongList)) {
        qCDebug(lcStrips) << "keWenIndex-=:" << keWen.iKeWenId;
        for (const struKeWenLanMu &lanMu : keWen.lanMuList) {
            qCDebug(lcStrips) << "keWenLanMu-=:" << lanMu.iLanMuId << lanMu.iLanMuIndex << lanMu.strLanMuText;
            for (const struKeWenNeiRongInfo &page : lanMu.neiRongList)
                qCDebug(lcStrips) << "keWenNeiRong-=:" << page.iNeiRongId << page.strObjName << page.strNeiRongText;
        }
    }
    h->showNoContentPage();
    // Counted after the label has left the layout: from 3 tiles to 2, the strip shrinks from 330
    // to 220.
    setNeiRongStripWidth(h->neiRongLayout()->count() * 110);
}

// Writes the course files after a deletion, or undoes the deletion if that fails: the lists are
// put back and the folder is fetched back. On false the callers return before touching the label,
// so strip, lists and files still agree.
bool HostStrips::courseFilesFollow(const QList<struKeWenNeiRong> &before, const QString &removed, const QString &what)
{
    CDianZiShuMainDialog *h = m_host;
    // Without a course folder there are no files to write, and the change in memory stands.
    if (strCurProjectPath.isEmpty())
        return true;
    h->strCurrentPath = strCurProjectPath;
    if (h->saveJsonFile())
        return true;
    CMethodJieXi::writeSystemLog(QStringLiteral("delete undone, the course files were not written: %1").arg(removed));
    // Both lists are restored because the callers changed both; restoring one would leave the
    // window and the globals apart.
    keWenNeiRongList = before;
    h->m_keWenNeiRongList = before;
    // Its folder comes back with it; where the share does not answer now, at the next save or opening.
    if (!removed.isEmpty() && !CourseFolderActs::bringBack(strCurProjectPath, {removed}).isEmpty())
        DialogRunner::showNotice(CourseTreeFolders::notBroughtBackText(what));
    return false;
}

// Leaves the open page before the strips are rebuilt. False means the page stays open, and
// changeFlowLayoutNeiRong must then stop before it clears anything.
bool HostStrips::danYuanSaveNeiRong()
{
    CDianZiShuMainDialog *h = m_host;
    qCDebug(lcStrips) << "danYuanSaveNeiRongSlot:" << iCurKeWenId << "m_strPreObjName:" << h->m_strPreObjName;
    // Kept by the teacher: the page stays the open one, to be written when it is left next.
    if (!h->leavePage())
        return false;
    // Forgotten only after the page was left. Otherwise the same name would still count as the
    // open page.
    h->m_strPreObjName.clear();
    return true;
}

// Opens the page whose tile is at the last mouse position, or else the tile pressed before.
void HostStrips::showDraggedNeiRong()
{
    CDianZiShuMainDialog *h = m_host;
    FlowLayout *strip = h->neiRongLayout();
    if (strip->count() == 0)
        return;
    for (int i = 0; i < strip->count(); ++i) {
        auto *label = qobject_cast<QLabel *>(strip->itemAt(i)->widget());
        // The tile must match both the current name and the mouse position. When none does,
        // m_pressedNeiRongLabel keeps its earlier value and that page is opened instead.
        if (label && label->objectName() == h->m_strCurObjName && label->geometry().contains(h->m_lastMousePos))
            h->m_pressedNeiRongLabel = label;
    }
    if (!h->m_pressedNeiRongLabel)
        return;
    const QString name = h->m_pressedNeiRongLabel->objectName();
    qCDebug(lcStrips) << "labelName:" << name;
    if (h->showPageEditor(name))
        h->m_strPreObjName = name;
}

// Shows a copied page right behind its source, named by after, without opening it. The strip and
// m_neiRongInfoList get it at the same index.
void HostStrips::pageCopied(const struKeWenNeiRongInfo &copy, int lessonId, int columnId, const QString &after)
{
    CDianZiShuMainDialog *h = m_host;
    // A copy made in another lesson or column has no place in this strip; it appears when that
    // column is filled from the course list.
    if (lessonId != iCurKeWenId || columnId != iCurLanMuId)
        return;
    // The index behind the source: if after is at 1, place is 2. It stays -1 when the source is
    // not in the list, and the loop stops at the first match.
    int place = -1;
    for (int i = 0; i < h->m_neiRongInfoList.size() && place < 0; ++i) {
        if (h->m_neiRongInfoList.at(i).strObjName == after)
            place = i + 1;
    }
    FlowLayout *strip = h->neiRongLayout();
    // Also guards against a strip with fewer labels than the list, where moving to that index
    // would go past the end.
    if (place < 0 || place > strip->count())
        return;
    h->m_neiRongInfoList.insert(place, copy);
    strip->addWidget(makeNeiRongLabel(copy));
    int from = strip->count() - 1;
    // addWidget puts the label at the end, so it is moved from there: with 4 tiles and place 2,
    // the new one goes from index 4 to 2 and the later ones shift back.
    strip->moveItem(from, place);
    setNeiRongStripWidth(h->m_neiRongInfoList.size() * 110);
    // The new label comes with the normal style, so the styles are set again with the highlight on
    // the page that is open.
    h->setNeiRongLabelStyle(h->m_strPreObjName);
}

// Switches to the pressed column and lists its pages without opening one. The fields that name the
// column change only after the old page has been left, so a refusal leaves the earlier column in
// force.
void HostStrips::lanMuPressed(QLabel *label, const QPoint &pos)
{
    Q_UNUSED(pos);
    if (!label)
        return;
    CDianZiShuMainDialog *h = m_host;
    // The page on screen is left first; when the teacher keeps its edit, it stays.
    if (!h->leavePage()) {
        // m_pressedLanMuLabel still points to the earlier column here, so the highlight goes back
        // to the column whose page remains on screen.
        if (h->m_pressedLanMuLabel)
            h->setLanMuLabelStyle(h->m_pressedLanMuLabel->objectName());
        return;
    }
    // The course files too, unless they were written a moment ago (a failure is told).
    h->strCurrentPath = strCurProjectPath;
    h->saveFunctionContent();
    h->ui->frame_caozuo->show();
    h->m_strCurObjName.clear();
    h->setToolBarState(ToolBarState::allOff());
    h->m_pressedLanMuLabel = label;

    h->setNeiRongBarHidden(false);
    h->clearNeiRongLabels();
    h->ui->label_add_neirong->show();
    h->showNoContentPage();
    h->setLanMuLabelStyle(label->objectName());
    // Makes the column current through iCurLanMuId as well, which is why the status query comes
    // after it. False keeps the no-content page up until a page is pressed.
    fillNeiRongStrip(ControlRole::rowNumber(label), false);
    h->ui->label_muban->hide();
    h->panDuanLanMuStatus();
}

// Remembers the pressed page and opens it unless it is already on screen.
void HostStrips::neiRongPressed(QLabel *label, const QPoint &pos)
{
    Q_UNUSED(pos);
    if (!label)
        return;
    CDianZiShuMainDialog *h = m_host;
    const QString name = label->objectName();
    h->m_strCurObjName = name;
    h->m_pressedNeiRongLabel = label;
    qCDebug(lcStrips) << "labelName:" << name;
    // The page already on screen is not read again.
    if (name == h->m_strPreObjName && h->currentPage() != h->noContentPage()) {
        // Reached only when the name matches and a real page is showing. With the no-content page
        // up, as after a change of column, the same name is read again.
        qCDebug(lcStrips) << "same label";
        return;
    }
    openPage(name);
}

// Asks the window for the page's editor and records the name only on success. After a failure the
// old name stays, so pressing the same label again makes a new attempt.
void HostStrips::openPage(const QString &strObjName)
{
    CDianZiShuMainDialog *h = m_host;
    if (h->showPageEditor(strObjName))
        h->m_strPreObjName = strObjName;
}
