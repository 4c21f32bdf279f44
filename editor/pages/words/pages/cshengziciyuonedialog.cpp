#include "cshengziciyuonedialog.h"
#include "ui_cshengziciyuonedialog.h"

#include "editorglobals.h"
#include "flowlayout.h"
#include "pagelayouttools.h"
#include "pagetemplates.h"
#include "pagetextconverter.h"
#include "wordlooks.h"
#include "wordmedia.h"
#include "wordpagedata.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTextEdit>

namespace {

const QString kKey = QStringLiteral("zici1");
const QString kAudioEmpty =
    QStringLiteral("background-color: rgb(255, 255, 255);image: url(:/shuxie/resource/image/shuxie/upload_voice_n.png);");
const QString kAudioDeleted =
    QStringLiteral("image: url(:/shuxie/resource/image/shuxie/upload_voice_n.png);background-color:#ffffff;");
const QString kAudioSet = QStringLiteral("background-color:#ffffff;");
const QString kSupplementEmpty = QStringLiteral(
    "#label_upload_buchong{image: url(:/shuxie/resource/image/shuxie/upload_image_sz_n.png);}"
    "#label_upload_buchong:hover{image: url(:/shuxie/resource/image/shuxie/upload_image_sz_s.png);}");

QString rowPictureLoaded(const QString &path)
{
    return WordLooks::pictureLoaded(path);
}

} // namespace

CShengZiCiYuOneDialog::CShengZiCiYuOneDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , ui(new Ui::CShengZiCiYuOneDialog)
    , m_intro(this, nullptr, nullptr, nullptr, nullptr, kKey, QStringLiteral("fight"))
    , m_supplement(this, nullptr, nullptr, nullptr, kKey)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("CShengZiCiYuOneDialog"));
    m_intro = IntroPictureBlock(this, ui->label_upload_tupian, ui->label_delete_jieshao_tupian, ui->label_left_tupian,
                                ui->label_right_tupian, kKey, QStringLiteral("fight"));
    m_supplement = SupplementBlock(this, ui->textEdit_buchong, ui->label_upload_buchong, ui->label_delete_buchong_tupian, kKey);
    for (QWidget *w : {static_cast<QWidget *>(ui->label_add_ciyu), static_cast<QWidget *>(ui->label_upload_buchong),
                       static_cast<QWidget *>(ui->label_upload_tupian), static_cast<QWidget *>(ui->label_left_tupian),
                       static_cast<QWidget *>(ui->label_right_tupian)})
        w->installEventFilter(this);
    ui->label_delete_buchong_tupian->hide();
    ui->label_delete_jieshao_tupian->hide();
    ui->textEdit_buchong->installEventFilter(this);
    m_flowLayout = new FlowLayout(ui->widget, 0, 10, 10);
    m_font.setFamily(QStringLiteral("微软雅黑"));
    m_font.setPointSize(12);
    m_intro.setSide(0);
}

CShengZiCiYuOneDialog::~CShengZiCiYuOneDialog()
{
    delete ui;
}

QString CShengZiCiYuOneDialog::textToolKey(TextTool tool) const
{
    return tool == ToneTool ? kKey : QString();
}

QTextEdit *CShengZiCiYuOneDialog::toolTextEdit(TextTool)
{
    return m_focus.box(this);
}

QList<MediaTarget> CShengZiCiYuOneDialog::mediaTargets() const
{
    return {MediaTarget{kKey, const_cast<CShengZiCiYuOneDialog *>(this)}};
}

void CShengZiCiYuOneDialog::resetPage()
{
    clearFlowLayout();
}

void CShengZiCiYuOneDialog::loadPage(const QString &, const QString &dataFile)
{
    importShengZiCiYuOneValue(dataFile);
}

void CShengZiCiYuOneDialog::savePage(const QString &, const QString &dataFile)
{
    setShengZiCiYuOneValue(dataFile);
}

void CShengZiCiYuOneDialog::clearFlowLayout()
{
    m_drag.clear();
    m_currentRow = nullptr;
    PageLayoutTools::clearLayoutLater(m_flowLayout);
}

QList<QWidget *> CShengZiCiYuOneDialog::rows() const
{
    return PageLayoutTools::widgets(m_flowLayout);
}

void CShengZiCiYuOneDialog::addCiZuWidget(const struZiCiInfo &info)
{
    qDebug() << "iCount:" << m_flowLayout->count();
    const QString s = m_rowNames.next(m_flowLayout->count());
    auto *row = new QWidget(ui->widget);
    row->setObjectName(QStringLiteral("widget_ciyu_") + s);
    row->setMinimumWidth(990);
    row->setFixedHeight(38);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setObjectName(QStringLiteral("horizontalLayout_") + s);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(6);

    auto *handle = new QLabel(row);
    handle->setObjectName(QStringLiteral("label_yidong_") + s);
    handle->setFixedSize(22, 22);
    handle->setStyleSheet(WordLooks::dragHandle());
    handle->setCursor(Qt::SizeAllCursor);
    handle->setToolTip(tr("长按拖动"));

    auto *content = new QFrame(row);
    content->setObjectName(QStringLiteral("widget_neirong_") + s);
    content->setFixedWidth(930);
    content->setStyleSheet(QStringLiteral("#widget_neirong_%1{border:1px solid #dcdcdc;border-radius:4px;background-color:#ffffff;}")
                               .arg(s));
    auto *contentLayout = new QHBoxLayout(content);
    contentLayout->setObjectName(QStringLiteral("horizontalLayoutNeiRong_") + s);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);

    auto *edit = new QTextEdit(content);
    edit->setObjectName(QStringLiteral("textEdit_") + s);
    edit->setFixedSize(508, 36);
    edit->setLineWrapMode(QTextEdit::NoWrap);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setPlaceholderText(tr("请输入词语"));
    edit->setFont(m_font);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setStyleSheet(QStringLiteral("color:#646464;border:0px;"));

    auto *pictureBox = new QWidget(content);
    pictureBox->setObjectName(QStringLiteral("widget_tupian_") + s);
    pictureBox->setFixedWidth(150);
    auto *picture = new QLabel(pictureBox);
    picture->setObjectName(QStringLiteral("label_tupian_") + s);
    picture->setGeometry(0, 0, 120, 38);
    picture->setCursor(Qt::PointingHandCursor);
    auto *pictureDelete = new QLabel(pictureBox);
    pictureDelete->setObjectName(QStringLiteral("label_delete_tupian_") + s);
    pictureDelete->setGeometry(124, 14, 11, 11);
    pictureDelete->setStyleSheet(WordLooks::closeSmall());
    pictureDelete->setCursor(Qt::PointingHandCursor);
    pictureDelete->hide();

    auto *audioBox = new QWidget(content);
    audioBox->setObjectName(QStringLiteral("widget_yinpin_") + s);
    audioBox->setFixedWidth(258);
    auto *audio = new QLabel(audioBox);
    audio->setObjectName(QStringLiteral("label_yinpin_") + s);
    audio->setGeometry(0, 0, 220, 38);
    QFont audioFont = m_font;
    audioFont.setPointSize(12);
    audio->setFont(audioFont);
    audio->setAlignment(Qt::AlignCenter);
    audio->setCursor(Qt::PointingHandCursor);
    auto *audioDelete = new QLabel(audioBox);
    audioDelete->setObjectName(QStringLiteral("label_delete_yinpin_") + s);
    audioDelete->setGeometry(234, 14, 14, 11);
    audioDelete->setStyleSheet(WordLooks::closeSmall());
    audioDelete->setCursor(Qt::PointingHandCursor);
    audioDelete->hide();

    contentLayout->addWidget(edit);
    contentLayout->addWidget(pictureBox);
    contentLayout->addWidget(audioBox);

    auto *remove = new QLabel(row);
    remove->setObjectName(QStringLiteral("label_shanchu_") + s);
    remove->setFixedSize(16, 16);
    remove->setStyleSheet(WordLooks::deleteRow());
    remove->setCursor(Qt::PointingHandCursor);

    rowLayout->addWidget(handle);
    rowLayout->addWidget(content);
    rowLayout->addWidget(remove);
    rowLayout->addStretch();

    for (QLabel *label : {handle, picture, pictureDelete, audio, audioDelete, remove})
        label->installEventFilter(this);
    connect(edit, &QTextEdit::selectionChanged, this, &CShengZiCiYuOneDialog::editSelectionChanged);
    edit->installEventFilter(this);

    if (!info.font.isEmpty())
        edit->setHtml(info.font);
    bool hasPicture = false;
    if (!info.img.isEmpty() && WordMedia::isBareName(info.img) && !WordMedia::folder(kKey, 1).isEmpty()) {
        const QString path = PageTemplates::getJsonImgPath(info.img, QStringLiteral("img"), true, QStringLiteral("images"));
        qDebug() << "strImgPath:" << path;
        WordMedia::showPicture(picture, path, info.img, rowPictureLoaded(path));
        hasPicture = true;
    } else {
        // No name, or one that is no file of the page: kept, not shown.
        WordMedia::showPictureName(picture, QString(), info.img, &rowPictureLoaded, WordLooks::smallUploadImage());
    }
    pictureDelete->setVisible(hasPicture);
    const bool hasAudio =
        WordMedia::showAudioName(audio, WordMedia::folder(kKey, 3), info.vol, kAudioSet, kAudioEmpty);
    audioDelete->setVisible(hasAudio);
    m_flowLayout->addWidget(row);
    row->show();
}

QWidget *CShengZiCiYuOneDialog::rowOf(QObject *child) const
{
    QObject *o = child;
    while (o && o->parent() != ui->widget)
        o = o->parent();
    return qobject_cast<QWidget *>(o);
}

void CShengZiCiYuOneDialog::setCurrentCiZuWidget(QWidget *row)
{
    m_currentRow = row;
    m_pictureLabel = m_pictureDeleteLabel = m_audioLabel = m_audioDeleteLabel = nullptr;
    if (!row)
        return;
    for (QLabel *label : row->findChildren<QLabel *>()) {
        const QString name = label->objectName();
        qDebug() << "objName:" << name;
        if (name.startsWith(QLatin1String("label_tupian_")))
            m_pictureLabel = label;
        else if (name.startsWith(QLatin1String("label_delete_tupian_")))
            m_pictureDeleteLabel = label;
        else if (name.startsWith(QLatin1String("label_yinpin_")))
            m_audioLabel = label;
        else if (name.startsWith(QLatin1String("label_delete_yinpin_")))
            m_audioDeleteLabel = label;
    }
}

void CShengZiCiYuOneDialog::switchVariant(int variant)
{
    const QString folder = m_intro.variantFolder(variant);
    if (!PageTemplates::changeNeiRongMuBan(folder, variant))
        return;
    emit updateKeWenNeiRongInfoListSignal(folder, variant);
}

bool CShengZiCiYuOneDialog::eventFilter(QObject *watched, QEvent *event)
{
    m_focus.focusEvent(watched, event);
    const QString name = watched->objectName();
    if (name.contains(QLatin1String("label_yidong_"))) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (event->type() == QEvent::MouseButtonPress)
            m_drag.press(m_flowLayout, qobject_cast<QWidget *>(watched), mouse->pos(), mouse->button() == Qt::LeftButton);
        else if (event->type() == QEvent::MouseMove)
            m_drag.move();
        else if (event->type() == QEvent::MouseButtonRelease)
            m_drag.release(mouse->pos(), 1, 48, 1);
        return false;
    }
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    if (name == QLatin1String("label_add_ciyu")) {
        addCiZuWidget(struZiCiInfo());
    } else if (name.contains(QLatin1String("label_tupian_"))) {
        setCurrentCiZuWidget(rowOf(watched));
        requestMediaFile(QStringLiteral("addPicZiCiOne"), kKey, 1, 0);
    } else if (name.contains(QLatin1String("label_yinpin_"))) {
        setCurrentCiZuWidget(rowOf(watched));
        requestMediaFile(QStringLiteral("addVideoZiCiOne"), kKey, 3, 0);
    } else if (name.contains(QLatin1String("label_delete_tupian_"))) {
        setCurrentCiZuWidget(rowOf(watched));
        deleteZiCiImageSlot(QString());
    } else if (name.contains(QLatin1String("label_delete_yinpin_"))) {
        setCurrentCiZuWidget(rowOf(watched));
        deleteYinPinSlot();
    } else if (name.contains(QLatin1String("label_shanchu_"))) {
        setCurrentCiZuWidget(rowOf(watched));
        deleteCiZuWidget();
    } else if (name.contains(QLatin1String("label_upload_buchong"))) {
        requestMediaFile(QStringLiteral("addPicBuChong"), kKey, 1, 0);
    } else if (name.contains(QLatin1String("label_upload_tupian"))) {
        m_introPlaced = false;
        requestMediaFile(QStringLiteral("addPicJieShao"), kKey, 1, 0);
        // Placed before the request returned: the new picture shows on the left.
        if (m_introPlaced) {
            m_intro.setSide(3);
            switchVariant(3);
        }
    } else if (name.contains(QLatin1String("label_delete_buchong_tupian"))) {
        deleteZiCiImageSlot(QStringLiteral("buchong"));
    } else if (name.contains(QLatin1String("label_delete_jieshao_tupian"))) {
        deleteZiCiImageSlot(QStringLiteral("deleteJieShao"));
        switchVariant(1);
    } else if (name == QLatin1String("label_left_tupian")) {
        if (m_intro.shows()) {
            m_intro.setSide(3);
            switchVariant(3);
        }
    } else if (name == QLatin1String("label_right_tupian")) {
        if (m_intro.shows()) {
            m_intro.setSide(2);
            switchVariant(2);
        }
    }
    return false;
}

void CShengZiCiYuOneDialog::importFileSucceed(QString strFilePath, QString strFileName)
{
    m_strCurrentImage = strFilePath;
    m_strFileName = strFileName;
    const QString tag = g_currentUploadTag;
    if (tag == QLatin1String("addPicZiCiOne")) {
        // The row that asked may have gone meanwhile: then nothing happens.
        if (!m_pictureLabel || !m_pictureDeleteLabel)
            return;
        qDebug() << "m_strCurrentImage:" << strFilePath;
        WordMedia::showPicture(m_pictureLabel, strFilePath, strFileName,
                               QStringLiteral("border-image: url(") + strFilePath + QStringLiteral(");"));
        m_pictureDeleteLabel->show();
        m_pictureDeleteLabel->installEventFilter(this);
    } else if (tag == QLatin1String("addVideoZiCiOne")) {
        if (!m_audioLabel || !m_audioDeleteLabel)
            return;
        WordMedia::showAudio(m_audioLabel, strFilePath, strFileName, kAudioSet);
        m_audioDeleteLabel->show();
        m_audioDeleteLabel->installEventFilter(this);
    } else if (tag == QLatin1String("addPicBuChong")) {
        m_supplement.placed(strFilePath, strFileName);
    } else if (tag == QLatin1String("addPicJieShao")) {
        m_intro.placed(strFilePath, strFileName);
        m_introPlaced = true;
    }
}

void CShengZiCiYuOneDialog::importFileFailed(QString reason)
{
    qDebug() << "media not placed:" << reason;
}

void CShengZiCiYuOneDialog::deleteZiCiImageSlot(QString strType)
{
    if (strType == QLatin1String("buchong")) {
        m_supplement.removePicture(kSupplementEmpty);
    } else if (strType == QLatin1String("deleteJieShao")) {
        m_intro.remove(QStringLiteral("image: url(:/main/resource/image/main/upload_image.png);"));
    } else if (m_pictureLabel) {
        qDebug() << "strCurrentImage:" << WordMedia::pathOf(m_pictureLabel);
        if (!WordMedia::deleteShown(m_pictureLabel, WordLooks::smallUploadImage()))
            return;
        if (m_pictureDeleteLabel) {
            m_pictureDeleteLabel->hide();
            m_pictureDeleteLabel->removeEventFilter(this);
        }
    }
}

void CShengZiCiYuOneDialog::deleteYinPinSlot()
{
    if (!m_audioLabel)
        return;
    if (!WordMedia::deleteShown(m_audioLabel, kAudioDeleted))
        return;
    if (m_audioDeleteLabel)
        m_audioDeleteLabel->hide();
}

void CShengZiCiYuOneDialog::deleteCiZuWidget()
{
    if (!m_currentRow)
        return;
    QWidget *row = m_currentRow;
    m_flowLayout->removeWidget(row);
    row->hide();
    row->deleteLater();
    setCurrentCiZuWidget(nullptr);
}

void CShengZiCiYuOneDialog::editSelectionChanged()
{
    m_focus.selectionChanged(this, sender());
}

void CShengZiCiYuOneDialog::importShengZiCiYuOneValue(QString strJsonDir)
{
    const CiYuOnePageData data = CiYuOnePageData::read(readPageData(strJsonDir));
    m_ziCiList.clear();
    for (const struZiCiInfo &word : data.words) {
        struZiCiInfo info;
        info.font = PageTextConverter::ciYuOneHtmlToText(word.font);
        info.img = word.img;
        info.vol = word.vol;
        m_ziCiList << info;
    }
    m_supplement.show(data.txt, data.modalImg, kSupplementEmpty);
    m_intro.showName(data.bg, WordLooks::uploadImage());
    m_intro.sideFromFolder(strJsonDir);
    for (const struZiCiInfo &info : qAsConst(m_ziCiList))
        addCiZuWidget(info);
}

void CShengZiCiYuOneDialog::setShengZiCiYuOneValue(QString strJsonDir)
{
    qDebug() << "strJsonDir:" << strJsonDir;
    CiYuOnePageData data;
    data.bg = m_intro.name();
    for (QWidget *row : rows()) {
        struZiCiInfo word;
        for (QObject *child : row->findChildren<QObject *>()) {
            const QString name = child->objectName();
            if (name.startsWith(QLatin1String("label_tupian_")))
                word.img = WordMedia::nameOf(static_cast<QLabel *>(child));
            else if (name.startsWith(QLatin1String("label_yinpin_")))
                word.vol = WordMedia::nameOf(static_cast<QLabel *>(child));
            else if (name.startsWith(QLatin1String("textEdit_"))) {
                // An empty edit exports a paragraph holding only "<br />": no word.
                auto *edit = static_cast<QTextEdit *>(child);
                word.font = edit->toPlainText().isEmpty() ? QString() : PageTextConverter::ciYuOneTextToHtml(edit->toHtml());
            }
        }
        data.words << word;
    }
    data.txt = m_supplement.lines();
    data.modalImg = m_supplement.pictureName();
    writePageData(strJsonDir, data.write());
}
