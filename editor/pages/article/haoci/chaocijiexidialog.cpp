/*
 * Edits one record of g_haoCiJieXiList in a pop-up: its text, its picture or its removal.
 * InitDialog has to run before the dialog is shown, as it notes the identity that saving and
 * deleting use later and fills the fields from the matching record. A picture is requested by
 * signal and comes back through importFileSucceed; PopupPicture holds its name until a save copies
 * it into the record. Saving and deleting both change a copy of the list and then assign it back.
 */
#include "chaocijiexidialog.h"
#include "ui_chaocijiexidialog.h"

#include "articlefiles.h"
#include "articleresources.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "frmmessageboxdialog.h"
#include "haocipagefile.h"
#include "popuppicture.h"
#include "popuplook.h"

#include <QDebug>
#include <QEvent>
#include <QTimer>

CHaoCiJieXiDialog::CHaoCiJieXiDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CHaoCiJieXiDialog)
{
    initArticleResources();
    ui->setupUi(this);
    setObjectName(QStringLiteral("CHaoCiJieXiDialog"));
    PopupLook::apply(this, ui->widget_bg);
    ui->gridLayout->setContentsMargins(3, 0, 3, 3);
    ui->label_error->hide();
    // Built after setupUi because it takes the form's labels. It also installs this dialog as
    // their event filter, so the lines below register just the close and delete labels.
    m_picture = std::make_unique<PopupPicture>(ui->label_tupian_upload, ui->label_delete_tupian, this,
                                               QStringLiteral("nice"),
                                               QStringLiteral("border-image: url(%1);border-radius:0px;"));
    connect(ui->pushButton_queren, &QPushButton::clicked, this, &CHaoCiJieXiDialog::savePushButtonClick);
    ui->label_popup_close->installEventFilter(this);
    ui->label_shanchu->installEventFilter(this);
}

CHaoCiJieXiDialog::~CHaoCiJieXiDialog()
{
    delete ui;
}

QString CHaoCiJieXiDialog::pictureFolder()
{
    return ArticleFiles::mediaFolder(QStringLiteral("nice"));
}

QString CHaoCiJieXiDialog::pictureName() const
{
    return m_picture->name();
}

void CHaoCiJieXiDialog::InitDialog(QString strSuffix)
{
    m_strLastSuffix = strSuffix;
    // Emptied before the search, so a word without a record opens blank and not with the previous
    // word's content.
    ui->textEdit_neirong->clear();
    m_picture->reset();
    // A refused save's hint belongs to that visit.
    ui->label_error->hide();
    for (const struTanKuangInfo &analysis : g_haoCiJieXiList) {
        if (analysis.nIndex != strSuffix)
            continue;
        // Saving splits at the same character: the entries "a" and "b" show as two lines and are
        // stored as two entries again.
        ui->textEdit_neirong->setPlainText(analysis.iconArr.join(QLatin1Char('\n')));
        m_picture->show(analysis.img);
    }
    m_typed.open(this);
}

void CHaoCiJieXiDialog::importFileSucceed(QString strFilePath, QString strFileName)
{
    Q_UNUSED(strFileName);
    if (!m_picture->accept(strFilePath))
        qWarning() << "analysis picture outside the page's folder:" << strFilePath;
}

void CHaoCiJieXiDialog::deleteTuPian()
{
    qDebug() << "strImageStyle:" << ui->label_tupian_upload->styleSheet();
    m_picture->remove();
}

void CHaoCiJieXiDialog::deleteHaoCiSlot()
{
    QList<struTanKuangInfo> list = g_haoCiJieXiList;
    for (int i = 0; i < list.size(); ++i) {
        qDebug() << "m_strLastSuffix:" << m_strLastSuffix << list.at(i).nIndex;
        if (list.at(i).nIndex == m_strLastSuffix) {
            list.removeAt(i);
            break;
        }
    }
    g_haoCiJieXiList = list;
}

void CHaoCiJieXiDialog::confirmDelete()
{
    auto *box = new FrmMessageBoxDialog();
    box->setMessage(tr("是否删除?"), 0);
    g_messageBoxCode = MsgDeleteHaoCi;
    // The removal hangs on the box's signal, not on the result of exec; the result decides whether
    // this pop-up closes as well.
    connect(box, &FrmMessageBoxDialog::deleteHaoCi, this, &CHaoCiJieXiDialog::deleteHaoCiSlot);
    const int result = DialogRunner::exec(box);
    delete box;
    if (result == 0)
        reject();
}

void CHaoCiJieXiDialog::savePushButtonClick()
{
    const QString text = ui->textEdit_neirong->toPlainText();
    const QString picture = m_picture->name();
    // Either a text or a picture is enough. With neither, nothing is stored and the dialog stays
    // open, showing the hint for three seconds.
    if (picture.isEmpty() && text.isEmpty()) {
        ui->label_error->show();
        QTimer::singleShot(3000, ui->label_error, &QWidget::hide);
        return;
    }
    QList<struTanKuangInfo> list = g_haoCiJieXiList;
    bool found = false;
    for (struTanKuangInfo &analysis : list) {
        if (analysis.nIndex != m_strLastSuffix)
            continue;
        analysis.name.clear();
        // An empty text splits into one empty string, so a record with just a picture holds one
        // empty line, which joins back to an empty text.
        analysis.iconArr = text.split(QLatin1Char('\n'));
        analysis.img = picture;
        found = true;
        break;
    }
    // A word without a record gets one at the end of the list, while a record found above was
    // changed in place and keeps its position.
    if (!found) {
        struTanKuangInfo analysis;
        analysis.iconArr = text.split(QLatin1Char('\n'));
        analysis.img = picture;
        analysis.nIndex = m_strLastSuffix;
        list << analysis;
    }
    g_haoCiJieXiList = list;
    qDebug() << "----size:" << g_haoCiJieXiList.size();
    accept();
}

bool CHaoCiJieXiDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const QString name = watched->objectName();
        if (name == QLatin1String("label_popup_close")) {
            reject();
        } else if (name == QLatin1String("label_tupian_upload")) {
            // Set before the signal, since a directly connected slot runs inside the emit and
            // could already read it.
            g_currentUploadTag = name;
            emit uploadResourceFileSignal(QStringLiteral("nice"), 1, 0);
        } else if (name == QLatin1String("label_delete_tupian")) {
            deleteTuPian();
        } else if (name == QLatin1String("label_shanchu")) {
            confirmDelete();
        }
    }
    return QDialog::eventFilter(watched, event);
}
