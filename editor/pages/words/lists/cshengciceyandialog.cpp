/*
 * Edits a list of test words and two pictures, converting between the widgets and CeYanPageData.
 * Loading replaces the word fields and both pictures in one go; saving reads the fields in layout
 * order and the file names from the picture labels, so the widgets hold the page's values. Both
 * pictures use the same kind of media request: eventFilter notes the label that asked together
 * with its delete label, and importFileSucceed fills that pair.
 */
#include "cshengciceyandialog.h"
#include "controlrole.h"
#include "ui_cshengciceyandialog.h"

#include "ccikuxuancidialog.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "flowlayout.h"
#include "pagelayouttools.h"
#include "wordlooks.h"
#include "wordmedia.h"
#include "wordpagedata.h"

#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace {
// Both pictures are requested and looked up under this key with the number 1, so they share one
// folder.
const QString kKey = QStringLiteral("ceyan");
}

CShengCiCeYanDialog::CShengCiCeYanDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , ui(new Ui::CShengCiCeYanDialog)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("CShengCiCeYanDialog"));
    m_flowLayout = new FlowLayout(ui->widget, 0, 10, 12);
    // Has no parent widget, so the destructor has to delete it.
    m_ciKuXuanCiDialog = new CCiKuXuanCiDialog();
    ui->label_upload_delete->hide();
    ui->label_upload_bg_delete->hide();
    // Only the picture labels are watched from the start. A delete label gets its filter once its
    // picture is shown.
    ui->label_upload_pic->installEventFilter(this);
    ui->label_upload_bg_pic->installEventFilter(this);
    connect(ui->pushButton_add_ciyuceyan, &QPushButton::clicked, this, &CShengCiCeYanDialog::onPushButtonCiYu);
    connect(ui->pushButton_load_ciyu, &QPushButton::clicked, this, &CShengCiCeYanDialog::onPushButtonLoadCiYu);
}

CShengCiCeYanDialog::~CShengCiCeYanDialog()
{
    delete m_ciKuXuanCiDialog;
    delete ui;
}

QList<MediaTarget> CShengCiCeYanDialog::mediaTargets() const
{
    return {MediaTarget{kKey, const_cast<CShengCiCeYanDialog *>(this)}};
}

void CShengCiCeYanDialog::InitCeYanDialog()
{
    const bool pc = iMuBanType == 1;
    // These six controls are visible only while iMuBanType is 1. The value is set in both
    // directions, so a later reset brings them back. The casts give labels and plain widgets the
    // one type the list needs.
    for (QWidget *w : {static_cast<QWidget *>(ui->label_4), static_cast<QWidget *>(ui->widget_7),
                       static_cast<QWidget *>(ui->label_3), static_cast<QWidget *>(ui->widget_6),
                       static_cast<QWidget *>(ui->label_2), static_cast<QWidget *>(ui->label_5)})
        w->setVisible(pc);
}

// Adjusts the visible controls only; words and pictures are left alone until loadPage replaces
// them.
void CShengCiCeYanDialog::resetPage()
{
    InitCeYanDialog();
}

void CShengCiCeYanDialog::loadPage(const QString &, const QString &dataFile)
{
    importShengCiCeYanValue(dataFile);
}

void CShengCiCeYanDialog::savePage(const QString &, const QString &dataFile)
{
    setShengCiCeYanValue(dataFile);
}

void CShengCiCeYanDialog::onPushButtonCiYu()
{
    addWord(QString());
}

void CShengCiCeYanDialog::addWord(const QString &text)
{
    // One suffix serves the field's widget, its text field and its delete label. The number passed
    // in is the next position: 5 when four fields stand in the layout.
    const QString suffix = m_rowNames.next(m_flowLayout->count() + 1);
    auto *field = new QWidget(ui->widget);
    field->setObjectName(QStringLiteral("widget_") + suffix);
    field->setMinimumSize(160, 38);
    auto *edit = PageLayoutTools::wholeText(new QLineEdit(field));
    edit->setObjectName(QStringLiteral("lineEdit_ciyu_") + suffix);
    ControlRole::set(edit, QStringLiteral("word"), suffix);
    edit->setGeometry(0, 0, 127, 38);
    edit->setStyleSheet(QStringLiteral("QLineEdit{background-color:#ffffff;border:1px solid #bcbcbc;border-radius:4px;}"));
    edit->setTextMargins(10, 5, 5, 5);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setText(text);
    auto *remove = new QLabel(field);
    remove->setObjectName(QStringLiteral("label_delete_ciyu_") + suffix);
    ControlRole::set(remove, QStringLiteral("delete"), suffix);
    remove->setGeometry(135, 11, 14, 16);
    remove->setCursor(Qt::PointingHandCursor);
    remove->setStyleSheet(WordLooks::deleteRow());
    remove->installEventFilter(this);
    m_flowLayout->addWidget(field);
    field->show();
}

QList<QLineEdit *> CShengCiCeYanDialog::wordFields() const
{
    QList<QLineEdit *> fields;
    // Walks the layout rather than the children of the form: a removed field leaves the layout at
    // once but exists until the event loop deletes it, and must not be saved. The order found here
    // is the order written to the file.
    for (int i = 0; i < m_flowLayout->count(); ++i) {
        if (QWidget *w = m_flowLayout->itemAt(i)->widget()) {
            for (QLineEdit *edit : w->findChildren<QLineEdit *>()) {
                if (ControlRole::is(edit, "word"))
                    fields << edit;
            }
        }
    }
    return fields;
}

void CShengCiCeYanDialog::onPushButtonLoadCiYu()
{
    // Empties the choice of the last opening, so a cancelled dialog adds nothing below.
    m_ciKuXuanCiDialog->prepare();
    DialogRunner::exec(m_ciKuXuanCiDialog);
    // The chosen words join the list; a word already on the page is not added twice.
    QStringList present;
    for (QLineEdit *edit : wordFields())
        present << edit->text();
    for (const QString &word : m_ciKuXuanCiDialog->chosenWords()) {
        // Compares the exact text, so "春天" typed with a trailing space does not count as the same
        // word. Each added word joins the list at once, which also covers repeats among the chosen
        // ones.
        if (!present.contains(word)) {
            addWord(word);
            present << word;
        }
    }
}

bool CShengCiCeYanDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    const QString name = watched->objectName();
    if (ControlRole::is(watched, "delete")) {
        // The pressed field alone goes.
        if (auto *label = qobject_cast<QWidget *>(watched)) {
            if (QWidget *field = label->parentWidget()) {
                m_flowLayout->removeWidget(field);
                field->hide();
                // Deleted later because the label whose press is being handled is a child of this
                // field.
                field->deleteLater();
            }
        }
    } else if (name == QLatin1String("label_upload_pic") || name == QLatin1String("label_upload_bg_pic")) {
        const bool background = name == QLatin1String("label_upload_bg_pic");
        // The request below is identical for both pictures, so this pair is the only record of
        // where the file belongs. A second press before the answer redirects it to the picture
        // pressed last.
        m_uploadLabel = background ? ui->label_upload_bg_pic : ui->label_upload_pic;
        m_uploadDeleteLabel = background ? ui->label_upload_bg_delete : ui->label_upload_delete;
        requestMediaFile(QStringLiteral("picture"), kKey, 1, 0);
    } else if (name == QLatin1String("label_upload_delete")) {
        deletePicture(ui->label_upload_pic, ui->label_upload_delete);
    } else if (name == QLatin1String("label_upload_bg_delete")) {
        deletePicture(ui->label_upload_bg_pic, ui->label_upload_bg_delete);
    }
    return false;
}

void CShengCiCeYanDialog::importFileSucceed(QString strFilePath, QString strFileName)
{
    m_strFilePath = strFilePath;
    m_strFileName = strFileName;
    qDebug() << "m_strFileName:" << strFileName;
    // An answer of another kind, or one that comes before any picture label was pressed, changes
    // nothing on the page.
    if (g_currentUploadTag != QLatin1String("picture") || !m_uploadLabel || !m_uploadDeleteLabel)
        return;
    WordMedia::showPicture(m_uploadLabel, strFilePath, strFileName, WordLooks::pictureUploaded(strFilePath));
    m_uploadDeleteLabel->show();
    // The delete label becomes active together with the picture; installing the filter again when
    // a picture is replaced does not double its calls.
    m_uploadDeleteLabel->installEventFilter(this);
}

void CShengCiCeYanDialog::importFileFailed(QString reason)
{
    // The picture shown before stays in place.
    qDebug() << "picture not placed:" << reason;
}

void CShengCiCeYanDialog::deletePicture(QLabel *picture, QLabel *deleteLabel)
{
    // If nothing was deleted, the delete label keeps its filter and stays visible, in step with
    // the picture still there.
    if (!WordMedia::deleteShown(picture, WordLooks::uploadImage()))
        return;
    deleteLabel->removeEventFilter(this);
    deleteLabel->hide();
}

void CShengCiCeYanDialog::showPictureName(QLabel *picture, QLabel *deleteLabel, const QString &name)
{
    // The result tells whether a picture is shown. The delete label and its filter follow it both
    // ways, since this also runs when one page replaces another.
    const bool shown = WordMedia::showPictureName(picture, WordMedia::folder(kKey, 1), name, &WordLooks::pictureUploaded,
                                                  WordLooks::uploadImageLoaded());
    deleteLabel->setVisible(shown);
    if (shown)
        deleteLabel->installEventFilter(this);
    else
        deleteLabel->removeEventFilter(this);
}

void CShengCiCeYanDialog::importShengCiCeYanValue(QString strJsonDir)
{
    const CeYanPageData data = CeYanPageData::read(readPageData(strJsonDir));
    for (const QString &word : data.words)
        qDebug() << "--contents:" << word;
    showPictureName(ui->label_upload_pic, ui->label_upload_delete, data.picture);
    showPictureName(ui->label_upload_bg_pic, ui->label_upload_bg_delete, data.background);
    // The old fields go before the new ones are added, so words of two pages never mix.
    PageLayoutTools::clearLayoutLater(m_flowLayout);
    for (const QString &word : data.words) {
        // Empty entries get no field: "春", "" and "天" give two fields, and the next save writes
        // two words.
        if (!word.isEmpty())
            addWord(word);
    }
}

void CShengCiCeYanDialog::setShengCiCeYanValue(QString strJsonDir)
{
    CeYanPageData data;
    // Blank fields are written too, as empty texts, and vanish when the page is loaded again.
    for (QLineEdit *edit : wordFields())
        data.words << edit->text();
    // The names come from the labels themselves, so an upload or a deletion since loading is
    // already included.
    data.picture = WordMedia::nameOf(ui->label_upload_pic);
    data.background = WordMedia::nameOf(ui->label_upload_bg_pic);
    writePageData(strJsonDir, data.write(), QStringLiteral(";"));
}

void CShengCiCeYanDialog::importYdShengCiCeYanValue(QString)
{
}

void CShengCiCeYanDialog::setYdShengCiCeYanValue(QString)
{
}
