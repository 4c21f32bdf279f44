#include "pagedispatch.h"
#include "controlrole.h"

#include "cdianzishumaindialog.h"
#include "ui_cdianzishumaindialog.h"

#include "characterstrip.h"
#include "cmethodjiexi.h"
#include "cnobianjidialog.h"
#include "coursefoldername.h"
#include "courserecordupdater.h"
#include "coursesaver.h"
#include "cpageeditorbase.h"
#include "editorglobals.h"
#include "mediaimport.h"
#include "mediatargettable.h"
#include "pageeditortable.h"
#include "pageondisk.h"
#include "pagetemplates.h"
#include "shownpageplace.h"
#include "subpagestripeditor.h"

#include <QApplication>
#include <QDebug>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QStackedLayout>

#include <algorithm>

Q_LOGGING_CATEGORY(lcDispatch, "vemo.editor.dispatch", QtInfoMsg)

struct PageDispatch::BeforeReading
{
    QPointer<CPageEditorBase> editor;
    QString name;
    CPageEditorBase::Shown shown;
    ShownPagePlace place;
};

PageDispatch::PageDispatch(CDianZiShuMainDialog *host)
    : m_host(host)
{
}

PageDispatch::~PageDispatch() = default;

CPageEditorBase *PageDispatch::editorForKey(const QString &pageKey) const
{
    return m_editors.value(PageEditorTable::editorFor(pageKey), nullptr);
}

CPageEditorBase *PageDispatch::obtainEditor(const QString &editorClass)
{
    if (CPageEditorBase *editor = m_editors.value(editorClass, nullptr))
        return editor;
    CPageEditorBase *editor = PageEditorTable::create(editorClass);
    m_editors.insert(editorClass, editor);
    // The page area takes the editor as a child; it lives as long as the window.
    m_host->pageLayout()->addWidget(editor);
    // Editors of sub-pages build their labels into the window's character strip.
    if (auto *subPages = dynamic_cast<SubPageStripEditor *>(editor))
        subPages->setStripLayout(m_host->ui->widget_sz, m_host->ui->horizontalLayout_8);
    wire(editor);
    return editor;
}

void PageDispatch::wire(CPageEditorBase *editor)
{
    QObject::connect(editor, SIGNAL(uploadResourceFileSignal(QString, int, int)), m_host,
                     SLOT(uploadResourceFileSlot(QString, int, int)));
    QObject::connect(editor, SIGNAL(updateKeWenNeiRongInfoListSignal(QString, int)), m_host,
                     SLOT(updateKeWenNeiRongInfoList(QString, int)));
    m_host->mediaImport()->addTargets(editor);
    QObject::connect(editor, &CPageEditorBase::setShengDiaoSignal, m_host, &CDianZiShuMainDialog::addShengDiaoToEdit);
    QObject::connect(editor, &CPageEditorBase::importShengZiInfoLayoutSignal, m_host,
                     &CDianZiShuMainDialog::importShengZiInfoLayoutSlot);
    QObject::connect(editor, &CPageEditorBase::danYuanKeWenSignal, m_host, &CDianZiShuMainDialog::danYuanKeWenSlot);
    // Her save kept a colleague's version on the page on screen: read again with her sub-page.
    editor->setReadAgain([this, editor] {
        if (m_host->currentPage() != editor || m_host->m_strPreObjName.isEmpty())
            return false;
        return readShownPageAgain(Reading::Hers) != ReadAgain::NotRead;
    });
}

CPageEditorBase *PageDispatch::editorOfPage(const QString &strObjName)
{
    const QString editorClass = PageEditorTable::editorFor(CMethodJieXi::getPageKey(strObjName));
    return editorClass == QLatin1String("CNoBianJiDialog") ? nullptr : obtainEditor(editorClass);
}

bool PageDispatch::showPageEditor(const QString &strObjName)
{
    CDianZiShuMainDialog *host = m_host;
    qCDebug(lcDispatch) << "m_strPreObjName:" << host->m_strPreObjName;
    const bool known = std::any_of(host->m_neiRongInfoList.cbegin(), host->m_neiRongInfoList.cend(),
                                   [&strObjName](const struKeWenNeiRongInfo &page) { return page.strObjName == strObjName; });
    if (!known)
        return false;
    // The page on screen shown again keeps her place in it where it is still there.
    auto *shown = qobject_cast<CPageEditorBase *>(host->currentPage());
    const bool again = shown && strObjName == host->m_strPreObjName;
    const ShownPagePlace place = again ? ShownPagePlace::of(host, shown) : ShownPagePlace();
    CPageEditorBase *editor = editorOfPage(strObjName);
    // The sub-page being edited goes back into the editor's records before the page being
    // left is saved (the save takes the sub-pages in strip order).
    storeShownSubPage(editor);
    // The page being left first, while its editor still holds it. A page whose edits cannot
    // be written stays on screen when the teacher keeps editing.
    if (!host->leavePage()) {
        host->setNeiRongLabelStyle(host->m_strPreObjName);
        return false;
    }
    if (!present(strObjName, true, true))
        return false;
    if (again && editor && editor == host->currentPage())
        place.restore(host, editor);
    return true;
}

PageDispatch::ReadAgain PageDispatch::readShownPageAgain(Reading reading)
{
    CDianZiShuMainDialog *host = m_host;
    auto *editor = qobject_cast<CPageEditorBase *>(host->currentPage());
    const QString name = host->m_strPreObjName;
    if (!editor || name.isEmpty())
        return ReadAgain::NotRead;
    const bool colleague = reading == Reading::Colleague;
    const QPointer<QWidget> hadKeys = QApplication::focusWidget();
    auto before = std::make_unique<BeforeReading>();
    before->editor = editor;
    before->name = name;
    before->shown = editor->shown();
    before->place = ShownPagePlace::of(host, editor);
    m_beforeReading.reset();
    if (!present(name, false, colleague))
        return ReadAgain::NotRead;
    if (host->currentPage() != editor)
        return ReadAgain::Read;
    const ShownPagePlace &place = before->place;
    if (!colleague) {
        if (!place.restore(host, editor, PagePlace::Fit::Nearest))
            keysNowhereElse(hadKeys);
        return ReadAgain::Read;
    }
    if (place.isEmpty() || place.restore(host, editor)) {
        m_beforeReading = std::move(before);
        return ReadAgain::Read;
    }
    // Her keys would go into what someone else put there: the page stays as she had it.
    CMethodJieXi::writeSystemLog(QStringLiteral("page shown again as before: %1").arg(editor->loadedDataFile()));
    editor->readNextFrom(before->shown);
    present(name, false, false);
    if (!place.restore(host, editor))
        keysNowhereElse(hadKeys);
    place.scrollBack();
    return ReadAgain::Kept;
}

bool PageDispatch::showAsBeforeReading()
{
    const std::unique_ptr<BeforeReading> before = std::move(m_beforeReading);
    if (!before || !before->editor || m_host->currentPage() != before->editor || m_host->m_strPreObjName != before->name)
        return false;
    CMethodJieXi::writeSystemLog(QStringLiteral("page shown again as before it was read: %1").arg(before->editor->loadedDataFile()));
    const QPointer<QWidget> hadKeys = QApplication::focusWidget();
    before->editor->readNextFrom(before->shown);
    present(before->name, false, false);
    if (!before->place.restore(m_host, before->editor))
        keysNowhereElse(hadKeys);
    before->place.scrollBack();
    return true;
}

void PageDispatch::keysNowhereElse(const QPointer<QWidget> &hadKeys)
{
    // The reading took her field off the page and the keyboard moved on (to another row, the
    // tree): her keys go nowhere rather than there.
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus != hadKeys && m_host->isAncestorOf(focus))
        focus->clearFocus();
}

bool PageDispatch::present(const QString &strObjName, bool opened, bool told)
{
    CDianZiShuMainDialog *host = m_host;
    int found = -1;
    for (int i = 0; i < host->m_neiRongInfoList.size(); ++i) {
        if (host->m_neiRongInfoList.at(i).strObjName == strObjName) {
            found = i;
            break;
        }
    }
    if (found < 0)
        return false;
    if (opened)
        m_beforeReading.reset();

    struKeWenNeiRongInfo record = host->m_neiRongInfoList.at(found);
    const QString dataFile = CourseSaver::pageDataFile(record);
    const QString pageKey = CMethodJieXi::getPageKey(strObjName);
    qCDebug(lcDispatch) << "strLeiXing:" << pageKey;
    record.strLeiXing = pageKey;

    const QString editorClass = PageEditorTable::editorFor(pageKey);
    const bool noBianJi = editorClass == QLatin1String("CNoBianJiDialog");
    CPageEditorBase *editor = noBianJi ? nullptr : obtainEditor(editorClass);
    auto *subPages = dynamic_cast<SubPageStripEditor *>(editor);

    // Files still on their way to the page the editor holds are answered before it loads another.
    if (editor)
        host->mediaImport()->editorLoading(editor);
    // Each of the page's items asks for its media folder: the folders are walked once.
    const MediaTargetTable::OneLook oneLook;
    curKeWenNeiRongInfo = record;
    host->ui->frame_shengzi->hide();
    if (noBianJi) {
        showNoBianJi(pageKey, strObjName);
    } else if (subPages) {
        showSubPages(editor, subPages, pageKey, strObjName, dataFile, told);
    } else {
        host->ui->label_muban->hide();
        host->m_pageLayout->setCurrentWidget(editor);
        host->setNeiRongLabelStyle(strObjName);
        editor->load(pageKey, dataFile);
        if (told)
            host->pageOnDisk()->pageLoaded(editor);
        // The tools of the page's kind; none where the kind has no editor here. A tool on for a
        // kind whose editor takes nothing from it (空格占位 of a video page) changes nothing.
        host->setToolBarState(PageEditorTable::isBuilt(editorClass)
                                  ? ToolBarState::flagsForKey(pageKey).value_or(ToolBarState::allOff())
                                  : ToolBarState::allOff());
        if (pageKey == QLatin1String("wenzhang"))
            host->ui->comboBox_weizhi->setCurrentIndex(iWeiZhiIndex);
    }

    if (opened) {
        host->m_openedNeiRongList.append(record);
        curNeiRongList = host->m_openedNeiRongList;
    }
    return true;
}

void PageDispatch::storeShownSubPage(CPageEditorBase *editor)
{
    auto *subPages = dynamic_cast<SubPageStripEditor *>(editor);
    QLabel *current = subPages ? subPages->currentStripLabel() : nullptr;
    if (!current)
        return;
    const bool card = subPages->stripKind() == SubPageStripEditor::CharacterCards;
    subPages->storeSubPage(card ? current->text() : ControlRole::row(current));
}

void PageDispatch::pageMoved(CPageEditorBase *editor, const QString &subDir)
{
    CDianZiShuMainDialog *host = m_host;
    // The folder part comes from an editor: only plain names become folders.
    if (!CourseFolderName::isPlainSubPath(subDir) || !subDir.startsWith(QLatin1Char('/'))
        || !subDir.endsWith(QLatin1Char('/'))) {
        CMethodJieXi::writeSystemLog(QStringLiteral("page folder refused: %1").arg(subDir));
        return;
    }
    // The page is the one whose file the editor holds, never the page named last on the strip
    // (while a page is opened that is still the page left).
    const QString held = editor ? editor->loadedDataFile() : QString();
    struKeWenNeiRongInfo *page = nullptr;
    for (struKeWenNeiRongInfo &info : host->m_neiRongInfoList) {
        if (!held.isEmpty() && CourseSaver::pageDataFile(info) == held) {
            page = &info;
            break;
        }
    }
    if (!page) {
        CMethodJieXi::writeSystemLog(QStringLiteral("page to move not found: %1 %2").arg(held, subDir));
        return;
    }
    const struKeWenNeiRongInfo before = *page;
    page->strHtmlSubDir = subDir;
    const struKeWenNeiRongInfo moved = *page;
    // The open page, the course model (the course files list the page's new address) and the
    // page's new folder, made from its template when the editor did not make it.
    if (curKeWenNeiRongInfo.strObjName == moved.strObjName)
        curKeWenNeiRongInfo.strHtmlSubDir = subDir;
    CourseRecordUpdater::updateKeWenNeiRongInfo(moved);
    CourseRecordUpdater::updateCurNeiRongInfo(moved);
    PageTemplates::copyNeiRongMuBanDir(subDir, moved.strHtmlDir);
    // The editor writes the page into the new folder from now on: the next save and the
    // switch to another page would otherwise find the page "not on screen".
    if (before.strHtmlSubDir != subDir)
        editor->pageFolderMoved(CourseSaver::pageDataFile(moved));
}

void PageDispatch::showSubPages(CPageEditorBase *editor, SubPageStripEditor *subPages, const QString &pageKey,
                                const QString &strObjName, const QString &dataFile, bool told)
{
    CDianZiShuMainDialog *host = m_host;
    const bool card = subPages->stripKind() == SubPageStripEditor::CharacterCards;
    host->setToolBarState(ToolBarState::allOff());
    host->ui->label_muban->hide();

    // The page left is saved (its sub-page stored before): only now is the strip emptied for
    // the new page.
    if (subPages->currentStripLabel()) {
        if (!card)
            qCDebug(lcDispatch) << "m_dlgPinYinZiCi->m_currentZiCiLabel:----------------------";
        subPages->setCurrentStripLabel(nullptr);
    }
    host->m_bResetShengZiIndex = subPages->clearStripLayout();

    host->m_pageLayout->setCurrentWidget(editor);
    if (card) {
        host->ui->frame_shengzi->show();
        subPages->setMediaPath(false);
        host->addShengZiLabel(QString(), QString());
        host->setNeiRongLabelStyle(strObjName);
    } else {
        host->setNeiRongLabelStyle(strObjName);
        qCDebug(lcDispatch) << "addShengZiLabel1:";
        host->addShengZiLabel(QString(), QString());
        host->ui->frame_shengzi->show();
        subPages->clearSubPageForm();
    }
    editor->load(pageKey, dataFile);
    if (told)
        host->pageOnDisk()->pageLoaded(editor);
}

void PageDispatch::showNoBianJi(const QString &pageKey, const QString &strObjName)
{
    CDianZiShuMainDialog *host = m_host;
    host->setToolBarState(ToolBarState::allOff());
    if (!host->m_noBianJiDialog) {
        // Made without a parent: the page area adopts it as a page.
        host->m_noBianJiDialog = new CNoBianJiDialog();
        host->m_pageLayout->addWidget(host->m_noBianJiDialog);
    }
    host->m_noBianJiDialog->setNoBianJiLabel(pageKey == QLatin1String("yuedujihua") ? QStringLiteral("ydjh")
                                                                                    : QStringLiteral("dsjl"));
    host->ui->label_muban->hide();
    host->m_pageLayout->setCurrentWidget(host->m_noBianJiDialog);
    host->setNeiRongLabelStyle(strObjName);
}
