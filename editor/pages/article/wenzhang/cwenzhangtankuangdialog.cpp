/*
 * Runs the pop-up form as a series of visits to one reused dialog. InitDialog takes a number and
 * loads the matching entry of g_wenZhangTanKuangList into the fields; savePushButtonClick turns
 * the fields into a record, puts it into the same list and accepts. The constructor gives the
 * clickable labels a role, and eventFilter acts on that role when one is pressed. A picture comes
 * in two steps: the upload signal goes out and importFileSucceed receives the file. InitDialog has
 * to run before each visit, since number and fields outlive the last one.
 */
#include "cwenzhangtankuangdialog.h"
#include "ui_cwenzhangtankuangdialog.h"

#include "articlefiles.h"
#include "articleresources.h"
#include "clearformatsource.h"
#include "cmethodjiexi.h"
#include "controlrole.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "pagetextconverter.h"
#include "popuplook.h"
#include "popuppicture.h"
#include "storedlines.h"
#include "tankuangbook.h"
#include "tankuanglist.h"

#include <QDebug>
#include <QEvent>
#include <QTextCursor>

CWenZhangTanKuangDialog::CWenZhangTanKuangDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CWenZhangTanKuangDialog)
{
    initArticleResources();
    ui->setupUi(this);
    setObjectName(QStringLiteral("CWenZhangTanKuangDialog"));
    PopupLook::apply(this, ui->widget_bg);
    ui->gridLayout->setContentsMargins(3, 0, 3, 3);
    // Built after setupUi, because the two labels handed over exist only from then on.
    m_picture = std::make_unique<PopupPicture>(ui->label_tupian_upload, ui->label_delete_tupian, this,
                                               QStringLiteral("wenzhangTanKuang"),
                                               QStringLiteral("border-image:url(%1);border-radius:0px;"));
    connect(ui->pushButton_queren, &QPushButton::clicked, this, &CWenZhangTanKuangDialog::savePushButtonClick);
    ControlRole::set(ui->label_popup_close, QStringLiteral("close"));
    ControlRole::set(ui->label_tupian_upload, QStringLiteral("picture"));
    ControlRole::set(ui->label_delete_tupian, QStringLiteral("deletePicture"));
    ControlRole::set(ui->label_konggezhanwei, QStringLiteral("placeholder"));
    ControlRole::set(ui->label_clear_geshi, QStringLiteral("clearFormat"));
    ui->label_popup_close->installEventFilter(this);
    ui->label_konggezhanwei->installEventFilter(this);
    ui->label_clear_geshi->installEventFilter(this);
}

CWenZhangTanKuangDialog::~CWenZhangTanKuangDialog()
{
    // Null until the clear-format label is first used, and deleting null does nothing.
    delete m_clearFormatDialog;
    delete ui;
}

QString CWenZhangTanKuangDialog::pictureFolder()
{
    return ArticleFiles::mediaFolder(QStringLiteral("wenzhangTanKuang"));
}

QString CWenZhangTanKuangDialog::pictureName() const
{
    return m_picture->name();
}

void CWenZhangTanKuangDialog::InitDialog(int iIndex)
{
    m_iTanKuangIndex = iIndex;
    // Every visit starts from an empty form: a mark whose pop-up is not in the list never shows
    // (and saves) the pop-up shown before.
    ui->lineEdit_biaoti->clear();
    ui->textEdit_neirong->clear();
    m_picture->reset();
    // Of several entries of one number the last is shown.
    const QList<struTanKuangInfo> list = g_wenZhangTanKuangList;
    // A negative number skips the search and leaves the form empty. With entries numbered 3, 5, 3
    // and iIndex 3, the result is place 2.
    const int at = iIndex < 0 ? -1 : TanKuangList::lastIndexOf(list, iIndex);
    if (at >= 0) {
        const struTanKuangInfo &popup = list.at(at);
        ui->lineEdit_biaoti->setText(popup.name);
        // The list holds the page form; the box shows the indents as the placeholder pictures.
        QStringList lines;
        for (const QString &line : popup.iconArr)
            lines << PageTextConverter::htmlToZhanWeiFu(line);
        StoredLines::show(ui->textEdit_neirong, lines);
        m_picture->show(popup.img);
    }
    // Called after the fields have got their starting contents, so it meets this visit's form and
    // not the previous one.
    m_typed.open(this);
}

void CWenZhangTanKuangDialog::savePushButtonClick()
{
    struTanKuangInfo record;
    record.img = m_picture->name();
    record.name = ui->lineEdit_biaoti->text().trimmed();
    // The way back from InitDialog: the whole box is exported, placeholder pictures return to page
    // form, and the result is cut into one string per block.
    record.iconArr = CMethodJieXi::getBlockTextList(PageTextConverter::zhanWeiFuToHtml(ui->textEdit_neirong->toHtml()));
    // A new pop-up takes a number no mark of the page holds; the mark of a number the list lacks
    // gets its own. The first entry of the number is the one changed.
    if (m_iTanKuangIndex < 0) {
        // The fallback book covers the list alone and serves when no page book was set. The number
        // is written back to the member, so a second save in the same visit changes the same
        // entry, and tanKuangIndex() can tell the caller which number was given.
        const TanKuangBook listOnly(&g_wenZhangTanKuangList, QStringLiteral("wenzhangTanKuang"), {});
        m_iTanKuangIndex = (m_book ? m_book : &listOnly)->nextNumber(TanKuangBook::kind());
    }
    record.dataIndex = m_iTanKuangIndex;
    // The list is replaced before accept(), so whoever sees the dialog accepted already finds the
    // record in it.
    g_wenZhangTanKuangList = TanKuangList::saved(g_wenZhangTanKuangList, record);
    accept();
}

void CWenZhangTanKuangDialog::importFileSucceed(QString strFilePath)
{
    if (!m_picture->accept(strFilePath))
        qWarning() << "pop-up picture outside the page's folder:" << strFilePath;
}

void CWenZhangTanKuangDialog::deleteTuPian()
{
    m_picture->remove();
}

void CWenZhangTanKuangDialog::clearFormatPaste()
{
    // Made on first use and kept for later ones. The callback leads back to clearFormatTextEdit,
    // which fetches the pasted text.
    if (!m_clearFormatDialog)
        m_clearFormatDialog = ClearFormatSource::make(this, [this] { clearFormatTextEdit(); });
    if (!m_clearFormatDialog)
        return;
    // This runs inside the handling of a mouse press, so the pressed state and the drag flag are
    // reset before the second dialog takes over.
    ui->widget_bg->setPressed(false);
    g_dialogDragEnabled = false;
    ClearFormatSource::prepare(m_clearFormatDialog);
    DialogRunner::exec(m_clearFormatDialog);
}

void CWenZhangTanKuangDialog::clearFormatTextEdit()
{
    if (!m_clearFormatDialog)
        return;
    // Inserted as plain text at the cursor, replacing a selection if there is one.
    ui->textEdit_neirong->textCursor().insertText(ClearFormatSource::pastedText(m_clearFormatDialog));
}

bool CWenZhangTanKuangDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const QString action = ControlRole::action(watched);
        if (action == QLatin1String("close")) {
            reject();
        } else if (action == QLatin1String("picture")) {
            // The upload is answered by the form name of the picture label.
            g_currentUploadTag = QStringLiteral("label_tupian_upload");
            // The tag is set before the signal goes out, because a directly connected slot runs
            // within the emit.
            emit uploadResourceFileSignal(QStringLiteral("wenzhangTanKuang"), 1, 0);
        } else if (action == QLatin1String("deletePicture")) {
            deleteTuPian();
        } else if (action == QLatin1String("placeholder")) {
            // The inserted picture marks an indent; savePushButtonClick converts it to page form.
            ui->textEdit_neirong->textCursor().insertHtml(
                QStringLiteral("<img src = ':/main/resource/image/main/baocun.png' />"));
        } else if (action == QLatin1String("clearFormat")) {
            clearFormatPaste();
        }
    }
    // The press is also passed on to the base class, even after an action has been carried out.
    return QDialog::eventFilter(watched, event);
}
