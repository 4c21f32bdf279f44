/*
 * Runs the course editor's main window, mostly as a front: many methods forward to a helper
 * (saver, page strips, character strip, text tools, media, dispatch), while the window keeps what
 * they share, such as the page stack, the pressed tiles and the name of the open page. Opening a
 * course or creating one from a template ends in initCurrentCourse, which drops the strips and
 * page records of the course before. The three save methods pass one gate that puts them off while
 * file work runs. Previewing, opening the folder and closing first go through a step that saves
 * and, when that fails, asks the teacher.
 */
#include "cdianzishumaindialog.h"
#include "controlrole.h"
#include "caddkewendialog.h"
#include "cmubanxuanzedialog.h"
#include "cnocontentdialog.h"
#include "ctreewidget.h"
#include "ctaskdetaildialog.h"
#include "ctaskzhipaidialog.h"
#include "ui_cdianzishumaindialog.h"

#include "characterstrip.h"
#include "cmethodjiexi.h"
#include "cdatainterface.h"
#include "coursefileaccess.h"
#include "courseopener.h"
#include "courseplace.h"
#include "coursereload.h"
#include "coursefoldername.h"
#include "courserecordupdater.h"
#include "courseversioncheck.h"
#include "coursesaver.h"
#include "coursetemplatecopy.h"
#include "cpageeditorbase.h"
#include "crenameitemdialog.h"
#include "dialogrunner.h"
#include "dictionarylookup.h"
#include "editorglobals.h"
#include "filework.h"
#include "flowlayout.h"
#include "folderbrowser.h"
#include "frmmessageboxdialog.h"
#include "hostframe.h"
#include "hostpresses.h"
#include "hostslots.h"
#include "hoststrips.h"
#include "mediaimport.h"
#include "navigationfiles.h"
#include "pageaddress.h"
#include "pagedispatch.h"
#include "pageeditortable.h"
#include "pagekeytable.h"
#include "pagetemplates.h"
#include "requestdeadline.h"
#include "stripediting.h"
#include "texttools.h"
#include "webviewdialog.h"
#include "workingword.h"
#include "picturelabel.h"

#include <QDateTime>
#include <QDebug>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTextEdit>
#include <QUrl>

Q_LOGGING_CATEGORY(lcHost, "vemo.editor.host", QtInfoMsg)

// The window's pictures live in this static library: referencing their initialiser links them in.
static void initHostImages()
{
    // Stays in a free function at global scope, because the macro declares an external function
    // and does not work inside a namespace.
    Q_INIT_RESOURCE(hostimages);
}

CDianZiShuMainDialog::CDianZiShuMainDialog(QWidget *parent)
    : CDzsEditorPage(parent)
    , ui(new Ui::CDianZiShuMainDialog)
{
    // Comes before setupUi: pictures that the form names from the resources are looked up while
    // the form is built.
    initHostImages();
    ui->setupUi(this);
    buildWindow();
    m_word = new WorkingWord(this);
}

CDianZiShuMainDialog::~CDianZiShuMainDialog()
{
    // Deleted by hand before the base class deletes the window's children. A QObject deleted early
    // leaves its parent's list, so it is not deleted a second time even if the window is its
    // parent.
    delete m_pMuBanXuanZeDialog;
    delete m_pRenameItemDialog;
    delete ui;
}

void CDianZiShuMainDialog::buildWindow()
{
    HostFrame::build(this);
}

// ---- saving and opening

// Every save of the window is counted: the course is not read again in the middle of one. The
// window says that it saves while its file work lasts. A save asked for while another's file work
// runs (a download answered meanwhile) is made once that is done.
bool CDianZiShuMainDialog::savePageContent(struKeWenNeiRongInfo page)
{
    // The lambda holds its own copy of the page, so a save made later writes the record as it was
    // passed in here. True then means put off, not written; the result of the later save reaches
    // no caller.
    if (putOffSave([this, page] { savePageContent(page); }))
        return true;
    // Both guards are scope objects: the count and the word on screen end when the method returns,
    // whatever the saver answers. They come after the putting-off test, so a save that only waits
    // is neither counted nor shown.
    const CourseReload::Saving saving(m_reload);
    const WorkingWord::During word(m_word, WorkingWord::What::Saving);
    return m_saver->savePageContent(page);
}

bool CDianZiShuMainDialog::saveFunctionContent(bool force)
{
    // The later call enters this same method again, with the same force, so it meets the gate once
    // more and is put off again if other file work is running by then.
    if (putOffSave([this, force] { saveFunctionContent(force); }))
        return true;
    const CourseReload::Saving saving(m_reload);
    const WorkingWord::During word(m_word, WorkingWord::What::Saving);
    return m_saver->saveFunctionContent(force);
}

bool CDianZiShuMainDialog::saveJsonFile()
{
    if (putOffSave([this] { saveJsonFile(); }))
        return true;
    const CourseReload::Saving saving(m_reload);
    const WorkingWord::During word(m_word, WorkingWord::What::Saving);
    return m_saver->saveJsonFile();
}

// Answers false when no file work runs, and the caller then saves at once. Otherwise it queues the
// save together with the project path of this moment and answers true. For example, a save asked
// for in course A while a download is being filed is dropped if course B is open when that work
// ends, since the two paths differ.
bool CDianZiShuMainDialog::putOffSave(const std::function<void()> &save)
{
    if (!FileWork::busy())
        return false;
    CMethodJieXi::writeSystemLog(QStringLiteral("a save asked for while another's file work runs: made once it is done"));
    const QString project = strCurProjectPath;
    FileWork::afterWork(this, [save, project] {
        // Not into another course opened meanwhile.
        if (strCurProjectPath == project)
            save();
    });
    return true;
}

bool CDianZiShuMainDialog::saveFrameJson(const QString &path)
{
    // The outline is taken from the tree at the moment of the call, so the file gets the titles as
    // they stand in the window, not as they were last read from disk.
    return NavigationFiles::saveFrameJson(path, ui->treeWidget->courseOutline());
}

bool CDianZiShuMainDialog::saveYdFrameJson(const QString &path)
{
    return NavigationFiles::saveYdFrameJson(path, ui->treeWidget->courseOutline());
}

bool CDianZiShuMainDialog::saveMinFrameJson(const QString &path)
{
    return NavigationFiles::saveMinFrameJson(path);
}

bool CDianZiShuMainDialog::openCurrentOpenFileInfoSlot()
{
    const WorkingWord::During word(m_word, WorkingWord::What::Opening);
    // The filling of the window is handed over as a callback: the opener decides when it runs, and
    // whether it runs at all.
    return CourseOpener::openCurrentOpenFileInfo([this] { initCurrentCourse(); });
}

// Fills the window for the course at strCurProjectPath. The order counts: the strips of the course
// before are emptied first, then the tree loads the new course, then the saver notes the state
// that was read, and at the end the records of the open page are dropped.
void CDianZiShuMainDialog::initCurrentCourse()
{
    ui->frame_shengzi->hide();
    clearFlowLayoutNeiRongSlot();
    clearNeiRongLabels();
    ui->widget_caozuo->show();
    showNoContentPage();
    ui->label_ce_mingcheng->setFullText(CourseFileAccess::courseName(strCurProjectPath));

    ui->treeWidget->loadCourseJson(bOpenOrAdd);
    CourseOpener::recordMuBanTypes(keWenNeiRongList);
    // What a later save of the course files starts from (another editor may save them meanwhile).
    m_saver->noteCourseRead();
    // What the teacher is told names this course's lessons, columns and pages as she sees them
    // now (names not saved yet included); the records are of the course read here.
    const QString project = strCurProjectPath;
    // The names source is kept by CoursePlace and can be asked after the window is gone. The
    // QPointer turns null then, and the source answers with empty names instead of reaching into a
    // deleted window.
    QPointer<CDianZiShuMainDialog> self(this);
    CoursePlace::setNamesSource([self, project] {
        // Asked by a save's file work too: the names are read on the window's thread.
        return FileWork::onWindow([&self, &project] {
            // The window is tested here, on its own thread, and not in the outer function: on that
            // thread it cannot be destroyed between the test and the use. Capturing self and
            // project by reference works because the outer function returns this result and so
            // waits for it.
            CoursePlace::Names names;
            if (!self)
                return names;
            names.project = project;
            names.lessons = keWenNeiRongList;
            for (const CourseOutline::Unit &unit : self->ui->treeWidget->courseOutline().units) {
                for (const CourseOutline::Lesson &lesson : unit.lessons)
                    names.lessonTitles.insert(lesson.id(), lesson.title);
            }
            return names;
        });
    });
    // Pages of the course shown before are no longer there to be saved, and no page is open:
    // an editor's copy of a page read before would replace the file now on disk.
    m_neiRongInfoList.clear();
    // With the list and this name both empty, leave() finds no open page, and leaving a page has
    // nothing to write until another one is opened.
    m_strPreObjName.clear();
    curKeWenNeiRongInfo = struKeWenNeiRongInfo();

    // The course's background lies in the course: on a share, its look would wait on the GUI
    // thread behind the opening's file work.
    PictureLabel::setStyleSheet(ui->label_ce_tupian, CourseOpener::backgroundStyleSheet(), QString(),
                                PictureLabel::LookedAtOff);
    const bool leader = CourseOpener::signedInUserLeadsCourse();
    ui->label_manager_tijiao->setStyleSheet(CourseOpener::managerUploadStyleSheet(leader));
    ui->label_import_data->setCursor(leader ? Qt::PointingHandCursor : Qt::ArrowCursor);
    qCDebug(lcHost) << "iMuBanType:" << iMuBanType;
}

bool CDianZiShuMainDialog::saveOpenCourse()
{
    // The save of leaving the editor (closeEditor), without its questions and its way home.
    strCurrentPath = strCurProjectPath;
    // As with the other calls of saveFunctionContent in this class, strCurrentPath is pointed at
    // the open course first. A true answer can also mean that the save waits behind other file
    // work.
    return saveFunctionContent(true);
}

bool CDianZiShuMainDialog::createCourseFromTemplate()
{
    const WorkingWord::During word(m_word, WorkingWord::What::Opening);
    ui->frame_shengzi->hide();
    // Ends in the same initCurrentCourse as an ordinary opening, so a course made from a template
    // also starts with empty strips and no open page.
    return m_templateCopy->createCourseFromTemplate([this] { initCurrentCourse(); });
}

void CDianZiShuMainDialog::copyPageMuBanDir(const QString &subPath)
{
    m_templateCopy->copyPageMuBanDir(subPath);
}

void CDianZiShuMainDialog::makePageFolder(const QString &first, const QString &second)
{
    m_templateCopy->makePageFolder(first, second);
}

void CDianZiShuMainDialog::downloadHtmlListSlot()
{
    m_templateCopy->downloadHtmlList(g_muBanNeiRongInfoList);
}

QString CDianZiShuMainDialog::getFunctionUrlByName(const QString &strObjName, const QString &strHtmlSubDir,
                                                   const QString &strHtmlDir, int iKeWenId, int iLanMuId) const
{
    return PageAddress::getFunctionUrlByName(strObjName, strHtmlSubDir, strHtmlDir, iKeWenId, iLanMuId);
}

// ---- pages and strips

bool CDianZiShuMainDialog::showPageEditor(const QString &strObjName)
{
    return m_dispatch->showPageEditor(strObjName);
}


QString CDianZiShuMainDialog::workingWordText() const
{
    // The constructor makes m_word only after buildWindow, so the test covers a question asked
    // while the window is still being built.
    return m_word ? m_word->text() : QString();
}

CPageEditorBase *CDianZiShuMainDialog::editorForKey(const QString &pageKey) const
{
    return m_dispatch->editorForKey(pageKey);
}

QList<CPageEditorBase *> CDianZiShuMainDialog::madeEditors() const
{
    return m_dispatch->madeEditors();
}

QWidget *CDianZiShuMainDialog::shengZiFrame() const
{
    return ui->frame_shengzi;
}

QWidget *CDianZiShuMainDialog::caoZuoFrame() const
{
    return ui->frame_caozuo;
}

QWidget *CDianZiShuMainDialog::currentPage() const
{
    return m_pageLayout->currentWidget();
}

// Replaces the page shown when no editor is open. The window takes over the new page and gives up
// the old one, so a caller must not keep using the page that was set before.
void CDianZiShuMainDialog::setNoContentPage(QWidget *page)
{
    // Asked before removeWidget, because once the old page is out of the stack the layout has made
    // another page the current one.
    const bool shown = m_pageLayout->currentWidget() == m_noContentPage;
    m_pageLayout->removeWidget(m_noContentPage);
    // Deleted by way of the event loop, not at once, so that a call still running inside the old
    // page can finish.
    m_noContentPage->deleteLater();
    m_noContentPage = page;
    // Goes back to index 0. Inserting into a stack that still holds pages does not bring the new
    // one to the front, hence the explicit setCurrentWidget when the old page was on screen.
    m_pageLayout->insertWidget(0, page);
    if (shown)
        m_pageLayout->setCurrentWidget(page);
}

void CDianZiShuMainDialog::setAboutUsPage(QWidget *page)
{
    m_pageLayout->removeWidget(m_aboutUsPage);
    m_aboutUsPage->deleteLater();
    m_aboutUsPage = page;
    // Index 1, next to the no-content page at 0. The page is not brought to the front here;
    // toAboutUsPageSlot does that.
    m_pageLayout->insertWidget(1, page);
}

// Changes only the view and the tool bar. The record of the open page stays, so code that gives
// the page up has to clear m_strPreObjName and curKeWenNeiRongInfo itself, as initCurrentCourse
// and leave() do.
void CDianZiShuMainDialog::showNoContentPage()
{
    m_pageLayout->setCurrentWidget(m_noContentPage);
    // No editor on screen: no text tool acts.
    setToolBarState(ToolBarState::allOff());
}

void CDianZiShuMainDialog::addNeiRongToWidget(struKeWenNeiRongInfo page, int index, bool showFirst)
{
    m_strips->addNeiRongToWidget(page, index, showFirst);
}

void CDianZiShuMainDialog::clearNeiRongLabels()
{
    ui->label_add_neirong->hide();
    HostStrips::clearLayout(m_neiRongLayout);
    // Reset together with the strip, so that the pointer does not outlast the tile it was set to.
    m_pressedNeiRongLabel = nullptr;
}

// Empties the view alone: m_neiRongInfoList and m_strPreObjName keep their values. The argument
// has no effect, so true and false do the same.
void CDianZiShuMainDialog::clearLabelStrips(bool unused)
{
    Q_UNUSED(unused);
    ui->frame_shengzi->hide();
    clearFlowLayoutNeiRongSlot();
    clearNeiRongLabels();
}

// Switches the page strip and its controls together. Passing false also brings back
// label_add_neirong, which clearNeiRongLabels hides, so the later of the two calls decides whether
// that label is seen.
void CDianZiShuMainDialog::setNeiRongBarHidden(bool hide)
{
    ui->scrollArea_neirong_info->setHidden(hide);
    ui->label_add_neirong->setHidden(hide);
    ui->label_muban->setHidden(hide);
    ui->frame_caozuo->setHidden(hide);
}

void CDianZiShuMainDialog::panDuanLanMuStatus()
{
    m_slots->panDuanLanMuStatus();
}

void CDianZiShuMainDialog::showDraggedNeiRong()
{
    m_strips->showDraggedNeiRong();
}

void CDianZiShuMainDialog::setLanMuLabelStyle(const QString &strObjName)
{
    // When no tile has the name, restyle gives null and m_pressedLanMuLabel keeps its earlier
    // value.
    if (QLabel *selected = HostStrips::restyle(m_lanMuLayout, strObjName, HostStrips::lanMuSelectedStyle(),
                                               HostStrips::lanMuStyle(), "strObjName"))
        m_pressedLanMuLabel = selected;
}

void CDianZiShuMainDialog::setNeiRongLabelStyle(const QString &strObjName)
{
    QLabel *selected = HostStrips::restyle(m_neiRongLayout, strObjName, HostStrips::neiRongSelectedStyle(),
                                           HostStrips::neiRongPlainStyle(), "strObjNameNeiRong");
    // No tile has this name, as when leave() passes an empty one: the pressed tile's pointer and
    // the scroll position stay as they were.
    if (!selected)
        return;
    m_pressedNeiRongLabel = selected;
    // The tile of the page on screen is in view, also one just added at the end of a long strip.
    m_neiRongLayout->activate();
    // Works from the tile's geometry, and a tile just added gets its place only when the layout
    // runs. The activate() above runs it now instead of at the next turn of the event loop;
    // without it the area would scroll to a position that is out of date.
    ui->scrollArea_neirong_info->ensureWidgetVisible(selected, 0, 0);
}

void CDianZiShuMainDialog::setShengZiLabelStyle()
{
    m_charStrip->setShengZiLabelStyle();
}

void CDianZiShuMainDialog::addShengZiLabel(const QString &text, const QString &id)
{
    m_charStrip->addShengZiLabel(text, id);
}

void CDianZiShuMainDialog::addShengZiPage()
{
    m_charStrip->addShengZiPage();
}

void CDianZiShuMainDialog::addPinYinZiCiPage()
{
    m_charStrip->addPinYinZiCiPage();
}

void CDianZiShuMainDialog::clearFlowLayoutNeiRongSlot()
{
    ui->frame_shengzi->hide();
    ui->label_new->hide();
    HostStrips::clearLayout(m_lanMuLayout);
    // Same rule as for the page strip: the pointer goes when the tiles go.
    m_pressedLanMuLabel = nullptr;
}

void CDianZiShuMainDialog::changeFlowLayoutNeiRongSlot()
{
    m_strips->changeFlowLayoutNeiRong();
}

void CDianZiShuMainDialog::addLanMuToWidgetSlot(struKeWenLanMu keWenLanMu, bool bDefault)
{
    m_strips->addLanMuToWidget(keWenLanMu, bDefault);
}

void CDianZiShuMainDialog::defaultLastLanMu(QString strObj, bool bDefault)
{
    m_strips->defaultLastLanMu(strObj, bDefault);
}

void CDianZiShuMainDialog::defaultLastNeiRong(QString strObj)
{
    m_strips->defaultLastNeiRong(strObj);
}

void CDianZiShuMainDialog::danYuanSaveNeiRongSlot()
{
    // The tree asked before leaving the page; a page not written keeps the tree where it was.
    if (!m_strips->danYuanSaveNeiRong())
        ui->treeWidget->keepPage();
}

void CDianZiShuMainDialog::setNeiRongLabelInfoSlot()
{
    m_strips->setNeiRongLabelInfo();
    // The new pages' folders are made already: the course files list them at once, as they do
    // a new column.
    if (!g_muBanNeiRongInfoList.isEmpty()) {
        strCurrentPath = strCurProjectPath;
        saveJsonFile();
    }
}

void CDianZiShuMainDialog::neiRongTopWidgetLayout()
{
    // The strip is emptied before the bar is hidden, and the page goes last, so the window ends
    // with no tiles, no bar and the no-content page with its tool bar off.
    clearNeiRongLabels();
    setNeiRongBarHidden(true);
    showNoContentPage();
}

// ---- tool bar

void CDianZiShuMainDialog::setToolBarState(bool b1, bool b2, bool b3, bool b4, bool b5, bool b6, bool b7, bool b8,
                                           bool b9, bool b10, bool b11, bool b12, bool b13, bool b14, bool b15,
                                           bool b16, bool b17, bool b18)
{
    // Packs the flags by position, b1 first and b18 last. Changing the order inside Flags changes
    // what callers of this long form switch, without any error.
    setToolBarState(ToolBarState::Flags{b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15, b16, b17, b18});
}

void CDianZiShuMainDialog::setToolBarState(const ToolBarState::Flags &flags)
{
    ToolBarState::apply(this, this, flags);
}

void CDianZiShuMainDialog::initTuPianComboBox()
{
    m_slots->initTuPianComboBox();
}

void CDianZiShuMainDialog::addKongGeToEdit()
{
    m_slots->addKongGeToEdit();
}

void CDianZiShuMainDialog::addXiaHuaXianToEdit()
{
    m_slots->addXiaHuaXianToEdit();
}

void CDianZiShuMainDialog::toggleXiaHuaXianToEdit()
{
    m_textTools->toggleXiaHuaXianToEdit();
}

void CDianZiShuMainDialog::insertShengDiaoText(const QString &toolKey)
{
    m_textTools->insertShengDiaoText(toolKey);
}

void CDianZiShuMainDialog::addPinYinToEdit()
{
    m_textTools->addPinYinToEdit();
}

void CDianZiShuMainDialog::addYuanDianToEdit()
{
    m_textTools->addYuanDianToEdit();
}

void CDianZiShuMainDialog::addRedToEdit()
{
    m_textTools->addRedToEdit();
}

void CDianZiShuMainDialog::deleteRedToEdit()
{
    m_textTools->deleteRedToEdit();
}

void CDianZiShuMainDialog::addTanChuangToEdit()
{
    m_textTools->addTanChuangToEdit();
}

void CDianZiShuMainDialog::addBlockTuPianToEdit(const QString &strResourceMuBan)
{
    m_textTools->addBlockTuPianToEdit(strResourceMuBan);
}

void CDianZiShuMainDialog::setBackgroundLabel()
{
    // Reads the picture's path from m_strImportFilePath, which has to be set before the call. A
    // path /c/a.png gives the rule #label_ce_tupian{image: url(/c/a.png)}; the object name in
    // front keeps the rule off other widgets below the label. LookedAtOff keeps the look at the
    // file from holding up the GUI thread.
    PictureLabel::setStyleSheet(ui->label_ce_tupian,
                                QStringLiteral("#label_ce_tupian{image: url(") + m_strImportFilePath + QStringLiteral(")}"),
                                QString(), PictureLabel::LookedAtOff);
    // A text left on the label would be drawn together with the picture.
    ui->label_ce_tupian->setText(QString());
}

void CDianZiShuMainDialog::startDownloadResource(const QString &host, int port, const QString &user,
                                                 const QString &password, const QString &remoteFile,
                                                 const QString &localFile, const QString &target)
{
    m_media->startDownload(host, port, user, password, remoteFile, localFile, target);
}

void CDianZiShuMainDialog::downloadProgressHandler(qlonglong value, qlonglong total)
{
    // The two numbers do not say which download they belong to, so the progress is reported under
    // the name that m_strResourceMuBan holds at this moment.
    m_media->downloadProgress(m_strResourceMuBan, value, total);
}


void CDianZiShuMainDialog::setPreviewOpener(const PreviewOpener &opener)
{
    m_previewOpener = opener;
}

// ---- slots of other helpers

void CDianZiShuMainDialog::uploadPorjectCourse()
{
    qCDebug(lcHost) << "uploadPorjectCourse:";
    emit shangChuanKeChengSignal();
}

void CDianZiShuMainDialog::toNoContentPageSlot()
{
    // Hides the four parts that setNeiRongBarHidden switches, and label_zhipai besides.
    ui->scrollArea_neirong_info->hide();
    ui->label_add_neirong->hide();
    ui->label_muban->hide();
    ui->frame_caozuo->hide();
    ui->label_zhipai->hide();
    showNoContentPage();
}

void CDianZiShuMainDialog::toAboutUsPageSlot()
{
    ui->frame_shengzi->hide();
    // Its row's preparation (if any) runs each time the page is shown.
    if (auto *editor = qobject_cast<QDialog *>(m_aboutUsPage))
        PageEditorTable::prepareDialog(QStringLiteral("CAboutUsInfoDialog"), editor);
    // A page that is not a QDialog skips the preparation above and is shown as it is.
    m_pageLayout->setCurrentWidget(m_aboutUsPage);
    setToolBarState(ToolBarState::allOff());
    ui->frame_caozuo->hide();
    clearFlowLayoutNeiRongSlot();
}

void CDianZiShuMainDialog::setNoContentLabel()
{
    showNoContentPage();
}

void CDianZiShuMainDialog::setTopItemIconPathSlot(QString path)
{
    qCDebug(lcHost) << "setTopItemIconPathSlot:" << path;
}

void CDianZiShuMainDialog::showMuBanXuanZeDlg()
{
    m_slots->showMuBanXuanZeDlg();
}

void CDianZiShuMainDialog::weiZhiOnChanged(int iIndex)
{
    // The index is kept in two places, and both are set here together; a reader of either one
    // would otherwise work with the old position.
    m_iWeiZhiIndex = iIndex;
    iWeiZhiIndex = iIndex;
    qCDebug(lcHost) << "weizhiindex:" << iIndex;
}

void CDianZiShuMainDialog::updateKeWenNeiRongInfoList(QString strFilePath, int iMuBan)
{
    Q_UNUSED(iMuBan);
    // When an editor's signal calls this slot, the sender is the page that moved, even if another
    // page is on screen. In a direct call sender() is null and the page on screen is taken; if
    // that is no page editor either, pageMoved receives null.
    auto *editor = qobject_cast<CPageEditorBase *>(sender());
    if (!editor)
        editor = qobject_cast<CPageEditorBase *>(currentPage());
    m_dispatch->pageMoved(editor, strFilePath);
}

void CDianZiShuMainDialog::showWebViewDialog(QString url, QString title, int w, int h)
{
    // An opener that was set replaces the built-in window altogether. It is given the address
    // alone, so title, width and height have no effect then.
    if (m_previewOpener) {
        m_previewOpener(url);
        return;
    }
    // Made for the first preview and kept, so later previews only load another address into it.
    // Title and size belong to the single call and are therefore set each time.
    if (!m_webViewDialog)
        m_webViewDialog = new WebViewDialog(url, this);
    else
        m_webViewDialog->setUrl(url);
    m_webViewDialog->setGreenTitlebar();
    m_webViewDialog->setTitle(title);
    m_webViewDialog->resize(w, h);
    m_webViewDialog->show();
}

void CDianZiShuMainDialog::showWebViewDialog(QString url, QString title, int w)
{
    // The shorter forms end in the four-argument one, directly as here, with 600 as the height and
    // 800 as the width where none is given. A change to how previews open is needed in that one
    // method only.
    showWebViewDialog(url, title, w, 600);
}

void CDianZiShuMainDialog::showWebViewDialog(QString url, QString title)
{
    showWebViewDialog(url, title, 800, 600);
}

void CDianZiShuMainDialog::showWebViewDialog(QString url)
{
    showWebViewDialog(url, QString(), 800, 600);
}

void CDianZiShuMainDialog::uploadResourceFileSlot(QString strResourceMuBan, int iMediaType, int iType)
{
    m_media->uploadResourceFile(strResourceMuBan, iMediaType, iType);
}

void CDianZiShuMainDialog::shengZiLabelRightClick(QPoint pos)
{
    m_charStrip->shengZiLabelRightClick(pos);
}

void CDianZiShuMainDialog::shanChuActionPressed()
{
    m_charStrip->shanChuActionPressed();
}

void CDianZiShuMainDialog::renameNeiRongTextSlot(QString strNeiRongText)
{
    m_stripEditing->renameNeiRongText(strNeiRongText);
}

void CDianZiShuMainDialog::renameLanMuTextSlot(QString strLanMuText)
{
    m_stripEditing->renameLanMuText(strLanMuText);
}

void CDianZiShuMainDialog::neiRongLabelRightClick(QPoint pos)
{
    Q_UNUSED(pos);
    // The tile is known only through sender(), so this slot has to be reached by a tile's signal;
    // in a direct call the helper would get null.
    m_stripEditing->neiRongLabelRightClick(qobject_cast<QLabel *>(sender()));
}

void CDianZiShuMainDialog::lanMuLabelRightClick(QPoint pos)
{
    Q_UNUSED(pos);
    m_stripEditing->lanMuLabelRightClick(qobject_cast<QLabel *>(sender()));
}

void CDianZiShuMainDialog::neiRongActionPressed(QAction *action)
{
    m_stripEditing->neiRongActionPressed(action);
}

void CDianZiShuMainDialog::importShengZiInfoLayoutSlot(QString strDlgName)
{
    m_charStrip->importShengZiInfoLayout(strDlgName);
}

void CDianZiShuMainDialog::resetFormatTextEditValue(QString strMuBanName)
{
    m_textTools->resetFormatTextEditValue(strMuBanName);
}

void CDianZiShuMainDialog::danYuanKeWenSlot()
{
    // The list is rebuilt first, because unitsChanged makes the asking editor read it. When the
    // caller is no page editor, only the list is renewed.
    ui->treeWidget->updateDanYuanInfoList();
    // The editor that asked (the character table) fills its link picker from the new list.
    if (auto *asker = qobject_cast<CPageEditorBase *>(sender()))
        asker->unitsChanged();
}

void CDianZiShuMainDialog::addShengDiaoToEdit(QString strShengDiao)
{
    m_textTools->addShengDiaoToEdit(strShengDiao);
}

void CDianZiShuMainDialog::clearFormatTextEdit()
{
    m_textTools->clearFormatTextEdit();
}

void CDianZiShuMainDialog::deleteShengZiSlot()
{
    m_charStrip->deleteShengZi();
}

// ---- tool bar actions

void CDianZiShuMainDialog::saveToDisk()
{
    // One deadline for the platform's part of the save, the course's time stamp included.
    RequestDeadline deadline(RequestDeadline::openingMs());
    strCurrentPath = strCurProjectPath;
    const bool saved = saveFunctionContent(true);
    CMethodJieXi::writeSystemLog(QStringLiteral("saveFincont finish1"));
    CMethodJieXi::writeSystemLog(QStringLiteral("saveFincont finish"));
    if (!saved)
        return;   // the failure was told where it happened
    struSqlParam param;
    // The format has a fixed width with a 24-hour clock, five past nine in the morning being
    // 09:05:00, so such texts sort in the order of time. The request code fixes that the time
    // travels in strParam1 and the course's id in iParam1.
    param.strParam1 = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    param.iParam1 = projectCourse.project_id;
    CDataInterface::executePlatformSql(KEY_SQL_UPDATECOURSETIME, param);
    DialogRunner::showNotice(tr("保存成功"));
}

void CDianZiShuMainDialog::previewCourse()
{
    // The preview shows the course from its files.
    if (!leave(Leaving::ToFiles))
        return;
    // Built only after leave(), which has pointed strCurrentPath at the open course. With a course
    // in /c the start page is /c/vemoyw/index.html, which goes on to the preview as a file URL and
    // not as a bare path.
    const QString url = strCurrentPath + QStringLiteral("/vemoyw/index.html");
    CMethodJieXi::writeSystemLog(QStringLiteral("strUrl %1").arg(url));
    showWebViewDialog(QUrl::fromLocalFile(url).toString(), QString(), 800, 600);
}

void CDianZiShuMainDialog::openProjectFolder()
{
    if (!leave(Leaving::ToFiles))
        return;
    // Starts with the folder for the course's pages, /c/vemoyw/html/ for a course in /c, and
    // narrows it to the folder of the current page record when something other than the no-content
    // page is on screen.
    QString folder = strCurrentPath + QStringLiteral("/vemoyw/html") + QLatin1Char('/');
    if (m_pageLayout->currentWidget() != m_noContentPage)
        folder = PageKeyTable::pageFolder(strCurrentPath, iCurKeWenId, iCurLanMuId, curKeWenNeiRongInfo.strHtmlDir,
                                          curKeWenNeiRongInfo.strHtmlSubDir);
    // A folder that opens speaks for itself, so only the failures are told. They are kept apart
    // because the advice differs: without a file manager she has to install one, while one that
    // did not start can be tried again.
    switch (FolderBrowser::show(folder)) {
    case FolderBrowser::Shown::Started:
        break;
    case FolderBrowser::Shown::NoApplication:
        CMethodJieXi::writeSystemLog(QStringLiteral("no application opens folders: %1").arg(folder));
        DialogRunner::showNotice(tr("这台电脑上没有可以打开文件夹的程序（文件管理器），课件的文件夹没有打开。"
                                    "请先安装一个文件管理器，再点“打开”。"));
        break;
    case FolderBrowser::Shown::NotStarted:
        CMethodJieXi::writeSystemLog(QStringLiteral("the file manager did not start: %1").arg(folder));
        DialogRunner::showNotice(tr("打开文件夹的程序（文件管理器）没有启动，课件的文件夹没有打开。请稍后再点“打开”。"));
        break;
    }
}

// Decides whether the caller may go on, and saves first. Page saves just the open page; ToFiles
// and Course save the whole course, and Course waits for downloads before that. True means that
// the save went through or that the teacher chose to go on without it; after false the caller must
// stop, since she stays where she is.
bool CDianZiShuMainDialog::leave(Leaving what)
{
    // Asked for from within a save's or an opening's file work (nothing she does comes in
    // then): she stays, nothing is lost, and what asked may ask again once it is done.
    if (FileWork::busy()) {
        CMethodJieXi::writeSystemLog(QStringLiteral("leaving asked for while file work runs: stayed"));
        return false;
    }
    if (what == Leaving::Course)
        m_media->waitForDownloads();
    // The page on screen is the one opened last from the page strip.
    struKeWenNeiRongInfo open;
    // An entry counts only when its name fits and it has a sub folder. If none does, open keeps
    // its empty name, which Leaving::Page below takes as nothing to save. The record is copied
    // out, so it stays usable if saving changes the list.
    for (const struKeWenNeiRongInfo &info : qAsConst(m_neiRongInfoList)) {
        if (info.strObjName == m_strPreObjName && !info.strHtmlSubDir.isEmpty()) {
            open = info;
            break;
        }
    }
    bool saved = true;
    if (what == Leaving::Page) {
        saved = open.strObjName.isEmpty() || savePageContent(open);
    } else {
        strCurrentPath = strCurProjectPath;
        saved = saveFunctionContent(true);
    }
    if (saved)
        return true;

    // What failed was told already; the teacher's edit is still on screen and stays there
    // unless the teacher lets it go. Closing the box keeps editing.
    CMethodJieXi::writeSystemLog(QStringLiteral("leaving after a failed save: asked"));
    // The code is shared between message boxes: 0 here, MsgUploadPorjectCourse in closeEditor. It
    // is set before the box is made, so a value from an earlier question does not carry over to
    // this one.
    g_messageBoxCode = 0;
    auto *box = new FrmMessageBoxDialog();
    // The two texts differ in what is at stake. Going on to the files loses nothing on screen,
    // while leaving a page or a course drops the edit, and the button says so.
    if (what == Leaving::ToFiles) {
        box->setMessage(tr("有修改没有保存成功。\n继续编辑：留在这里，修改还在屏幕上。\n"
                           "不保存继续：用的是磁盘上原来的内容，修改还在屏幕上。"),
                        0);
        box->setButtonText(tr("不保存继续"));
    } else {
        box->setMessage(tr("有修改没有保存成功。\n继续编辑：留在这里，修改还在屏幕上。\n"
                           "不保存离开：没有保存成功的修改会丢失。"),
                        0);
        box->setButtonText(tr("不保存离开"));
    }
    box->setCancelButtonText(tr("继续编辑"));
    DialogRunner::exec(box);
    // Read before the box is deleted, since the answer is held in it. The box has no parent, so
    // the delete below is what frees it.
    const bool goOn = box->confirmed();
    delete box;
    CMethodJieXi::writeSystemLog(goOn ? QStringLiteral("went on without saving") : QStringLiteral("stayed to keep editing"));
    // A course let go unsaved keeps no folder made for an item that no save wrote.
    if (goOn && what == Leaving::Course)
        m_saver->courseLeft();
    // Needed for a page alone: with ToFiles the edit stays open, and after a course is left the
    // next initCurrentCourse clears the same two values.
    if (goOn && what == Leaving::Page) {
        // The page is left as it is on disk: no later save writes the dropped edit, and
        // opening it again reads its file.
        m_strPreObjName.clear();
        curKeWenNeiRongInfo = struKeWenNeiRongInfo();
        setNeiRongLabelStyle(QString());
        showNoContentPage();
    }
    return goOn;
}

// Goes back to the home page, after exactly one box: the notice about a kept copy or the question
// about uploading. False means that the course was not left; the strips, the tree and the page on
// screen are then untouched here, and no home signal goes out.
bool CDianZiShuMainDialog::closeEditor()
{
    if (!leaveCourse())
        return false;
    if (CourseVersionCheck::isKeptCopyOf(strCurProjectPath, projectCourse.name)) {
        // A copy kept aside is not uploaded: she learns where her edits are and how they get
        // into the course.
        DialogRunner::showNotice(CourseVersionCheck::keptCopyText(strCurProjectPath));
    } else {
        g_messageBoxCode = MsgUploadPorjectCourse;
        auto *box = new FrmMessageBoxDialog();
        box->setMessage(tr("是否要上传课件？"), 0);
        // Connected before the box runs, because its signal comes while it is open. Deleting the
        // box afterwards also ends the connection, so a later box cannot trigger an upload through
        // it.
        connect(box, SIGNAL(uploadPorjectCourse()), this, SLOT(uploadPorjectCourse()));
        DialogRunner::exec(box);
        delete box;
    }
    clearLabelStrips(false);
    ui->widget_caozuo->hide();
    ui->frame_caozuo->hide();
    // The item belongs to the course just left. It is reset before the home signal, so whoever
    // answers that signal no longer finds it as the current one.
    ui->treeWidget->pCurrentItem = nullptr;
    emit dzsWebPageHomeSignal();
    return true;
}

void CDianZiShuMainDialog::assignTask()
{
    strCurrentPath = strCurProjectPath;
    saveFunctionContent(true);
    if (!m_taskZhiPaiDialog)
        m_taskZhiPaiDialog = new CTaskZhiPaiDialog(this);
    // Done at each opening and not only when the dialog is made: the dialog is kept, while lessons
    // may have changed since. The list is renewed first, then addDanYuanInfo fills the dialog.
    ui->treeWidget->updateDanYuanInfoList();
    m_taskZhiPaiDialog->addDanYuanInfo();
    DialogRunner::exec(m_taskZhiPaiDialog);
    // Tasks may have been assigned while the dialog was open, so the state of the columns is
    // worked out again once it closes.
    panDuanLanMuStatus();
}

void CDianZiShuMainDialog::showTaskDetails()
{
    if (!m_taskDetailDialog)
        m_taskDetailDialog = new CTaskDetailDialog(this);
    // The dialog is made once and kept, so its contents are set up anew before each showing.
    m_taskDetailDialog->InitDialog();
    DialogRunner::exec(m_taskDetailDialog);
}

// ---- presses

bool CDianZiShuMainDialog::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        qCDebug(lcHost) << "strCurrentWidget:" << (currentPage() ? currentPage()->objectName() : QString());
        onLabelPressed(watched, static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseMove:
        // The position is relative to the watched object, so it means something only together with
        // the object name noted next. Both are stored before the strip helper is called, which
        // lets code run from there read the current values.
        m_lastMousePos = static_cast<QMouseEvent *>(event)->pos();
        m_lastMouseObject = watched->objectName();
        m_stripEditing->mouseMoved(watched);
        break;
    case QEvent::MouseButtonRelease:
        m_lastMousePos = static_cast<QMouseEvent *>(event)->pos();
        m_lastMouseObject = watched->objectName();
        m_stripEditing->mouseReleased(watched, static_cast<QMouseEvent *>(event));
        break;
    default:
        break;
    }
    // Nothing is consumed, not even a press that was acted on: the watched object still receives
    // the event and handles it in its own way.
    return false;
}

void CDianZiShuMainDialog::onLabelPressed(QObject *watched, QMouseEvent *event)
{
    HostPresses::press(this, watched, event);
}
