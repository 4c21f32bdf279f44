#pragma once

#include "cdzseditorpage.h"
#include "courserecords.h"
#include "toolbarstate.h"

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace Ui {
class CDianZiShuMainDialog;
}

class CharacterStrip;
class CNoBianJiDialog;
class CourseReload;
class CourseSaver;
class CourseTemplateCopy;
class CMuBanXuanZeDialog;
class CPageEditorBase;
class CRenameItemDialog;
class CTaskDetailDialog;
class CTaskZhiPaiDialog;
class FlowLayout;
class HostSlots;
class HostStrips;
class MediaImport;
class PageDispatch;
class PageOnDisk;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QMouseEvent;
class QStackedLayout;
class StripEditing;
class TextTools;
class WebViewDialog;
class WorkingWord;

// The courseware editor's main window: tool bar, course tree, column strip, page strip,
// character strip and the page area that stacks the page editors. Every button is a label
// whose presses the window's one event filter dispatches by object name. The work is done by
// helpers: HostStrips (column and page strips), StripEditing (drags, menus, renaming),
// CharacterStrip (the character strip), PageDispatch (page key to editor), ToolBarState
// (which tools are on), TextTools (what the text tools do), HostSlots (small slots, media and
// downloads), CourseSaver, CourseTemplateCopy and CourseOpener.
class CDianZiShuMainDialog : public CDzsEditorPage
{
    Q_OBJECT

public:
    explicit CDianZiShuMainDialog(QWidget *parent = nullptr);
    ~CDianZiShuMainDialog() override;

    // ---- saving and opening
    bool savePageContent(struKeWenNeiRongInfo page);
    // Save all; force writes the navigation files even right after another save.
    bool saveFunctionContent(bool force = false);
    bool saveJsonFile();
    bool saveFrameJson(const QString &path);
    bool saveYdFrameJson(const QString &path);
    bool saveMinFrameJson(const QString &path);
    void initCurrentCourse() override;
    bool saveOpenCourse() override;
    // What a way of leaving leaves: the page on screen (another page, column or lesson, a new
    // column or page, another page or column deleted), the window for what is on disk (预览, 打开,
    // publishing) or the course (主页, the program's close, another course).
    enum class Leaving { Page, ToFiles, Course };
    // The one way of leaving: every path off the page on screen or out of the course goes
    // through here and goes on only when it answers true. Leaving the course first waits for
    // the downloads still on their way to its pages. The page (ToFiles and Course: all) is
    // written; when something could not be, the teacher is asked "keep editing" (false:
    // nothing changes, the edit stays on screen) or to go on without saving (true; a page left
    // so is no longer the open one, and its edit is dropped).
    bool leave(Leaving what);
    bool leavePage() { return leave(Leaving::Page); }
    bool leaveCourse() override { return leave(Leaving::Course); }
    // The editor's close (主页): leaveCourse(), then the upload question and back to the
    // course list. False when the teacher stayed.
    bool closeEditor();
    void copyPageMuBanDir(const QString &subPath);
    void makePageFolder(const QString &first, const QString &second);
    QString getFunctionUrlByName(const QString &strObjName, const QString &strHtmlSubDir, const QString &strHtmlDir,
                                 int iKeWenId, int iLanMuId) const;

    // ---- pages and strips
    // Opens a page of the page strip; false when the page on screen could not be written (it
    // stays on screen).
    bool showPageEditor(const QString &strObjName);
    void addNeiRongToWidget(struKeWenNeiRongInfo page, int index, bool showFirst);
    void clearNeiRongLabels();
    void clearLabelStrips(bool unused = false);
    void setNeiRongBarHidden(bool hide);
    void panDuanLanMuStatus();
    void showDraggedNeiRong();
    void setLanMuLabelStyle(const QString &strObjName);
    void setNeiRongLabelStyle(const QString &strObjName);
    void setShengZiLabelStyle();
    void addShengZiLabel(const QString &text, const QString &id);
    void addShengZiPage();
    void addPinYinZiCiPage();

    // ---- tool bar
    void setToolBarState(bool b1, bool b2, bool b3, bool b4, bool b5, bool b6, bool b7, bool b8, bool b9, bool b10,
                         bool b11, bool b12, bool b13, bool b14, bool b15, bool b16, bool b17, bool b18);
    void setToolBarState(const ToolBarState::Flags &flags);
    void initTuPianComboBox();
    void addKongGeToEdit();
    void addXiaHuaXianToEdit();
    void toggleXiaHuaXianToEdit();
    void insertShengDiaoText(const QString &toolKey);
    void addPinYinToEdit();
    void addYuanDianToEdit();
    void addRedToEdit();
    void deleteRedToEdit();
    void addTanChuangToEdit();
    void addBlockTuPianToEdit(const QString &strResourceMuBan);
    void setBackgroundLabel();
    void startDownloadResource(const QString &host, int port, const QString &user, const QString &password,
                               const QString &remoteFile, const QString &localFile, const QString &target);
    void downloadProgressHandler(qlonglong value, qlonglong total);

    // ---- what tests and the helpers reach
    // The word the window says while its save or opening waits for the file work ("" when none).
    QString workingWordText() const;
    CPageEditorBase *editorForKey(const QString &pageKey) const;
    // Every page editor the window made.
    QList<CPageEditorBase *> madeEditors() const;
    QWidget *currentPage() const;
    QWidget *noContentPage() const { return m_noContentPage; }
    // The character strip, which the editor home hides while it opens a course.
    QWidget *shengZiFrame() const override;
    QWidget *caoZuoFrame() const override;
    QWidget *aboutUsPage() const { return m_aboutUsPage; }
    // The about-us page is the about-us editor of its family's dialog row in the page table
    // ("CAboutUsInfoDialog", made with the window), a plain page until it is built; course
    // management's no-content page replaces the plain one this window starts with.
    void setNoContentPage(QWidget *page);
    void setAboutUsPage(QWidget *page);
    void showNoContentPage();
    FlowLayout *lanMuLayout() const { return m_lanMuLayout; }
    FlowLayout *neiRongLayout() const { return m_neiRongLayout; }
    QStackedLayout *pageLayout() const { return m_pageLayout; }
    CourseSaver *courseSaver() const { return m_saver.get(); }
    CharacterStrip *characterStrip() const { return m_charStrip.get(); }
    StripEditing *stripEditing() const { return m_stripEditing.get(); }
    TextTools *textTools() const { return m_textTools.get(); }
    // The notice of the pages without an editor; null until the first such page opened.
    CNoBianJiDialog *noBianJiDialog() const { return m_noBianJiDialog; }
    // Media files for the pages (the media target table, the answers of the editors).
    MediaImport *mediaImport() const { return m_media.get(); }
    // What others save of the pages: copies kept beside a page, pages shown anew.
    PageOnDisk *pageOnDisk() const { return m_pageOnDisk; }
    // The strips, for the copies of pages made beside them.
    HostStrips *stripsForCopies() const { return m_strips.get(); }
    // How the preview shows the course; a WebViewDialog unless replaced.
    using PreviewOpener = std::function<void(const QString &url)>;
    void setPreviewOpener(const PreviewOpener &opener);

    Ui::CDianZiShuMainDialog *ui;

    // ---- window state the helpers share
    QString strCurrentPath;
    int lastSaveTime = 0;
    QString m_strPreObjName;
    QString m_strCurObjName;
    QString m_strNeiRongObjName;
    QString m_strHtmlCurrentPath;
    QString m_strResourceMuBan;
    QString m_strImportFilePath;
    bool m_bResetShengZiIndex = false;
    int m_iWeiZhiIndex = 0;
    QList<struKeWenNeiRongInfo> m_neiRongInfoList;
    QList<struKeWenNeiRongInfo> m_openedNeiRongList;
    QList<struKeWenNeiRong> m_keWenNeiRongList;
    QLabel *m_pressedLanMuLabel = nullptr;
    QLabel *m_pressedNeiRongLabel = nullptr;
    bool m_bDrag = false;
    QPoint m_lastMousePos;
    QString m_lastMouseObject;
    int m_iTuPianShape = -1;
    QMenu *m_pNeiRongMenu = nullptr;
    QActionGroup *m_pActionGroup = nullptr;
    QAction *m_pRenameAction = nullptr;
    QAction *m_pDeleteAction = nullptr;
    QMenu *m_pShengZiMenu = nullptr;
    CRenameItemDialog *m_pRenameItemDialog = nullptr;
    // The template chooser, made on its first showing and kept.
    CMuBanXuanZeDialog *m_pMuBanXuanZeDialog = nullptr;
    // Team-task dialogs, made on their first use and kept.
    CTaskZhiPaiDialog *m_taskZhiPaiDialog = nullptr;
    CTaskDetailDialog *m_taskDetailDialog = nullptr;
    QPointer<WebViewDialog> m_webViewDialog;
    // Translucent covers the window's dialogs lay over it (light and dark), hidden until then.
    QWidget *m_pMaskWidget = nullptr;
    QWidget *m_pMaskWidgetDark = nullptr;

public slots:
    bool openCurrentOpenFileInfoSlot() override;
    bool createCourseFromTemplate() override;
    void renameNeiRongTextSlot(QString strNeiRongText);
    void renameLanMuTextSlot(QString strLanMuText);
    void neiRongLabelRightClick(QPoint pos);
    void lanMuLabelRightClick(QPoint pos);
    void neiRongActionPressed(QAction *action);
    void neiRongTopWidgetLayout();
    void importShengZiInfoLayoutSlot(QString strDlgName);
    void resetFormatTextEditValue(QString strMuBanName);
    void downloadHtmlListSlot();
    void uploadPorjectCourse();
    void toNoContentPageSlot();
    void setNoContentLabel();
    void setTopItemIconPathSlot(QString path);
    void setNeiRongLabelInfoSlot();
    void showMuBanXuanZeDlg();
    void weiZhiOnChanged(int iIndex);
    void toAboutUsPageSlot();
    void updateKeWenNeiRongInfoList(QString strFilePath, int iMuBan);
    void showWebViewDialog(QString url, QString title, int w, int h);
    void showWebViewDialog(QString url, QString title, int w);
    void showWebViewDialog(QString url, QString title);
    void showWebViewDialog(QString url);
    void uploadResourceFileSlot(QString strResourceMuBan, int iMediaType, int iType);
    void clearFlowLayoutNeiRongSlot();
    void changeFlowLayoutNeiRongSlot();
    void addLanMuToWidgetSlot(struKeWenLanMu keWenLanMu, bool bDefault);
    void defaultLastLanMu(QString strObj, bool bDefault);
    void defaultLastNeiRong(QString strObj);
    void danYuanKeWenSlot();
    void danYuanSaveNeiRongSlot();
    void addShengDiaoToEdit(QString strShengDiao);
    void clearFormatTextEdit();
    void shengZiLabelRightClick(QPoint pos);
    void shanChuActionPressed();
    void deleteShengZiSlot();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void onLabelPressed(QObject *watched, QMouseEvent *event);
    void saveToDisk();
    // A save asked for while another's file work runs: made once that is done (true).
    bool putOffSave(const std::function<void()> &save);
    void previewCourse();
    void openProjectFolder();
    void assignTask();
    void showTaskDetails();

    FlowLayout *m_lanMuLayout = nullptr;
    FlowLayout *m_neiRongLayout = nullptr;
    QStackedLayout *m_pageLayout = nullptr;
    QWidget *m_noContentPage = nullptr;
    QWidget *m_aboutUsPage = nullptr;
    std::unique_ptr<CourseSaver> m_saver;
    std::unique_ptr<CourseTemplateCopy> m_templateCopy;
    std::unique_ptr<PageDispatch> m_dispatch;
    std::unique_ptr<HostStrips> m_strips;
    std::unique_ptr<HostSlots> m_slots;
    std::unique_ptr<CharacterStrip> m_charStrip;
    std::unique_ptr<StripEditing> m_stripEditing;
    std::unique_ptr<TextTools> m_textTools;
    CNoBianJiDialog *m_noBianJiDialog = nullptr;
    PreviewOpener m_previewOpener;
    std::unique_ptr<MediaImport> m_media;
    PageOnDisk *m_pageOnDisk = nullptr;
    // Reads the course again once the saves are done (a save met another program's).
    CourseReload *m_reload = nullptr;
    // Says that the window saves or opens while its file work lasts.
    WorkingWord *m_word = nullptr;

    friend class CharacterStrip;
    friend class HostFrame;
    friend class HostPresses;
    friend class HostSlots;
    friend class HostStrips;
    friend class MediaImport;
    friend class PageDispatch;
    friend class PageOnDisk;
    friend class StripEditing;
    friend class TextTools;
};
