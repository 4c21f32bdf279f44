/*
 * Small services of the editor window: reading the current column's task user, opening the
 * template chooser, and putting pictures or grey text at the cursor of a text box. The text tools
 * share one path: ask the window's text tools for the box that supports the tool, do nothing if
 * there is none, and otherwise insert HTML through its cursor. The shape list ties in with the
 * press handling, as its labels carry a role and a row number that come back as the shape to
 * insert. State is kept in the window and in the editor's globals, not here.
 */
#include "hostslots.h"
#include "controlrole.h"

#include "cdianzishumaindialog.h"
#include "ui_cdianzishumaindialog.h"

#include "cdatainterface.h"
#include "cmethodjiexi.h"
#include "cmubanxuanzedialog.h"
#include "courserecordupdater.h"
#include "coursetreefolders.h"
#include "cpageeditorbase.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "frmmessageboxdialog.h"
#include "pagetextconverter.h"
#include "texttools.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QLoggingCategory>
#include <QStackedLayout>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>

// The threshold is info, so the qCDebug lines here stay silent until the category is switched on
// by a logging rule.
Q_LOGGING_CATEGORY(lcSlots, "vemo.editor.slots", QtInfoMsg)

namespace {

// The order is the shape number: the same index picks a label's picture in the combo box and the
// picture put into the text, so reordering changes both together.
const char *const kShapes[] = {":/shengziciyu/resource/image/shengziciyu/tuoyuan.png",
                               ":/shengziciyu/resource/image/shengziciyu/xingxing.png",
                               ":/shengziciyu/resource/image/shengziciyu/juxing.png"};

} // namespace

HostSlots::HostSlots(CDianZiShuMainDialog *host)
    : m_host(host)
{
}

// Refreshes the current column, asks the platform for its task user by column id, and stores the
// user id back in the global column. The three task labels end up hidden whatever the reply was.
void HostSlots::panDuanLanMuStatus()
{
    CourseRecordUpdater::updateCurLanMuInfo();
    // Works on a copy that is written back below, so the refresh has to come first or the write
    // would put old column data back.
    struKeWenLanMu column = curKeWenLanMu;
    struSqlParam param;
    param.iParam1 = column.iLanMuId;
    param.iParam2 = 0;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYTASKUSER, param);
    struTaskUser taskUser;
    // An empty reply is not parsed; the column then gets the user id of a freshly made
    // struTaskUser.
    if (!reply.isEmpty())
        CDataInterface::QueryTaskUserList(reply, taskUser);
    column.iTaskUserId = taskUser.user_id;
    curKeWenLanMu = column;
    m_host->ui->label_zhipai->hide();
    m_host->ui->label_lingqu->hide();
    m_host->ui->label_tijiao->hide();
    qCDebug(lcSlots) << "panduan lanMu status____" << column.strLanMuText << column.iLanMuId << column.iStatus;
}

void HostSlots::showMuBanXuanZeDlg()
{
    qCDebug(lcSlots) << "template chooser; new column:" << bNewLanMu;
    // A new column or page is shown once it is made: the page on screen is left first, and
    // the chooser does not open while the teacher keeps an edit that could not be written.
    if (!m_host->leavePage())
        return;
    // The new column's or page's folder would land beyond a link in the course.
    const QString link = CourseTreeFolders::linkOnTheWay(strCurProjectPath, iCurKeWenId, bNewLanMu ? 0 : iCurLanMuId);
    // A new column has no folder of its own yet, so 0 stands in for its id in the check; for a new
    // page the current column's id is passed. A non-empty result names the link and stops here,
    // before the chooser is made or shown.
    if (!link.isEmpty()) {
        DialogRunner::showNotice(CourseTreeFolders::makingRefusedText(CourseTreeFolders::Making::New, strCurProjectPath, link));
        return;
    }
    // A reference to the window's own pointer: assigning to it below stores the chooser in the
    // window, and later calls find it there.
    CMuBanXuanZeDialog *&chooser = m_host->m_pMuBanXuanZeDialog;
    if (!chooser) {
        // Made on first use: its templates come from the platform, not at the window's start.
        chooser = new CMuBanXuanZeDialog();
        // Connected only when the chooser is made. Connecting again at each opening would run the
        // window's slots several times for one signal.
        QObject::connect(chooser, &CMuBanXuanZeDialog::setLanMuLabelInfo, m_host,
                         &CDianZiShuMainDialog::addLanMuToWidgetSlot);
        QObject::connect(chooser, &CMuBanXuanZeDialog::setNeiRongLabelInfoSignal, m_host,
                         &CDianZiShuMainDialog::setNeiRongLabelInfoSlot);
        QObject::connect(chooser, &CMuBanXuanZeDialog::downloadHtmlListSignal, m_host,
                         &CDianZiShuMainDialog::downloadHtmlListSlot);
    } else {
        chooser->reloadIfEmpty();
    }
    // Done at each opening, for a new chooser and a reused one alike, since the same object serves
    // both new columns and new pages.
    chooser->filterMuBanWidgets();
    chooser->setLineEditStatus();
    DialogRunner::exec(chooser);
}

// Fills the combo box with three picture labels instead of text rows. A press on one reaches
// chooseTuPianShape through its role, not through the combo box's own selection.
void HostSlots::initTuPianComboBox()
{
    QComboBox *combo = m_host->ui->comboBox_tupian;
    auto *list = new QListWidget(m_host);
    list->setObjectName(QStringLiteral("listWidget_0"));
    list->setFocusPolicy(Qt::NoFocus);
    combo->setEditable(true);
    for (int n = 0; n < 3; ++n) {
        auto *label = new QLabel();
        label->setObjectName(QStringLiteral("label_comboBox_") + QString::number(n));
        // The row is the index into kShapes; label 1, for example, shows kShapes[1] and inserts
        // that same picture when pressed.
        ControlRole::set(label, QLatin1String(kShapeAction), n);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setMargin(10);
        label->setStyleSheet(QStringLiteral("QLabel{image: url(%1);}QLabel:hover{background-color:#eeeeee;image: url(%2);}")
                                 .arg(QLatin1String(kShapes[n]), QLatin1String(kShapes[n])));
        // The labels sit inside the list, so the window has to filter their events to see the
        // presses.
        label->installEventFilter(m_host);
        // An item built with the list as parent adds itself to it, which must happen before a
        // widget can be set on it.
        auto *item = new QListWidgetItem(list);
        list->setItemWidget(item, label);
    }
    // The model goes in before the view: the list is a view with its own model, and QComboBox
    // needs that same model set first.
    combo->setModel(list->model());
    combo->setView(list);
    list->setFixedSize(60, 120);
}

void HostSlots::chooseTuPianShape(int shape)
{
    // Stored before the range test, so a number outside 0 to 2 is still remembered though nothing
    // is inserted.
    m_host->m_iTuPianShape = shape;
    if (shape < 0 || shape > 2)
        return;
    // The editor that takes shape marks: the one on screen, else one made before.
    CPageEditorBase *editor = m_host->textTools()->shownEditorWith(CPageEditorBase::ShapeMarkTool);
    // The editor on screen wins. Only when it does not take shape marks does the first fitting one
    // from the list count; the !editor test keeps later ones from replacing it.
    for (CPageEditorBase *made : m_host->madeEditors()) {
        if (!editor && made->textTools().testFlag(CPageEditorBase::ShapeMarkTool))
            editor = made;
    }
    if (QTextEdit *edit = editor ? editor->toolTextEdit(CPageEditorBase::ShapeMarkTool) : nullptr) {
        QTextCursor cursor = edit->textCursor();
        cursor.movePosition(QTextCursor::StartOfBlock);
        // textCursor() returns a copy, so the moved cursor must be set back or insertHtml would
        // still act at the old place. The mark therefore lands at the start of the paragraph, and
        // a selection is dropped rather than overwritten.
        edit->setTextCursor(cursor);
        edit->insertHtml(QStringLiteral("<img src='%1' />").arg(QLatin1String(kShapes[shape])));
    }
}

void HostSlots::addKongGeToEdit()
{
    QTextEdit *edit = m_host->textTools()->shownBox(CPageEditorBase::PlaceholderTool);
    if (!edit)
        return;
    const QString html = QStringLiteral("<img src = '%1' />").arg(QStringLiteral(":/main/resource/image/main/baocun.png"));
    qCDebug(lcSlots) << "strHtml:" << html;
    // Inserting through the cursor replaces selected text; with no selection the picture goes in
    // at the cursor.
    edit->textCursor().insertHtml(html);
}

void HostSlots::addXiaHuaXianToEdit()
{
    QTextEdit *edit = m_host->textTools()->shownBox(CPageEditorBase::UnderlineBlankTool);
    if (!edit)
        return;
    const QString html = QStringLiteral("<img src = '%1' />").arg(QStringLiteral(":/main/resource/image/main/xiahuaxian.png"));
    qCDebug(lcSlots) << "strHtml:" << html;
    edit->textCursor().insertHtml(html);
}

void HostSlots::addFuXuanKuangToEdit()
{
    QTextEdit *edit = m_host->textTools()->shownBox(CPageEditorBase::CheckBoxTool);
    if (!edit)
        return;
    const QString html = QStringLiteral("<img src = '%1' />").arg(QStringLiteral(":/main/resource/image/main/fuxuankuang.png"));
    qCDebug(lcSlots) << "strHtml:" << html;
    edit->textCursor().insertHtml(html);
}

// Replaces the selected text with a grey version of itself, or with its bare text to take the grey
// away. Both ways rely on insertHtml removing the selection first.
void HostSlots::greyPinYinText(bool grey)
{
    QTextEdit *edit = m_host->textTools()->shownBox(CPageEditorBase::GreyPinYinTools);
    if (!edit)
        return;
    QTextCursor cursor = edit->textCursor();
    const QString text = cursor.selectedText();
    if (grey) {
        // The text is escaped because it becomes part of HTML: a typed "<" has to go in as "&lt;",
        // or it would be read as the start of a tag.
        const QString html = PageTextConverter::getGreySpanHtml(text.toHtmlEscaped(), cursor.selection().toHtml());
        qCDebug(lcSlots) << "html setFontPinYin:" << html;
        cursor.insertHtml(html);
    } else {
        qCDebug(lcSlots) << "html:" << text;
        cursor.insertHtml(text.toHtmlEscaped());
    }
}
