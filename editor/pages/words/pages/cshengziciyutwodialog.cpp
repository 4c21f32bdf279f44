#include "cshengziciyutwodialog.h"
#include "ui_cshengziciyutwodialog.h"

#include "editorglobals.h"
#include "flowlayout.h"
#include "pagelayouttools.h"
#include "pagetemplates.h"
#include "wordlooks.h"
#include "wordmarkup.h"
#include "wordmedia.h"
#include "wordpagedata.h"

#include <QDebug>
#include <algorithm>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTextEdit>

namespace {

const QString kKey = QStringLiteral("zici2");
const QString kEditLook = QStringLiteral("border:1px solid #dcdcdc;border-radius:4px;color:#646464;");
const QString kAudioEmpty = QStringLiteral(
    "border:1px solid #dcdcdc;border-radius:8px;background-color: rgb(255, 255, 255);"
    "image: url(:/shuxie/resource/image/shuxie/upload_voice_n.png);");
const QString kAudioLoaded = QStringLiteral(
    "border-style:solid;border-left-color:#bcbcbc;border-left-width:1px;border-top-color:#bcbcbc;border-top-width:1px;"
    "border-bottom-color:#bcbcbc;border-bottom-width:1px;\nborder-right-color:#bcbcbc;border-right-width:1px;"
    "border-top-left-radius:0px;border-bottom-left-radius:0px;border-top-right-radius:8px;"
    "border-bottom-right-radius:8px;background-color: rgb(255, 255, 255);");
const QString kAudioUploaded =
    QStringLiteral("border:1px solid #dcdcdc;border-radius:8px;background-color: rgb(255, 255, 255);");
const QString kAudioDeleted = QStringLiteral(
    "border:1px solid #dcdcdc;border-radius:8px;image: url(:/shuxie/resource/image/shuxie/upload_voice_n.png);"
    "background-color:#ffffff;border:1px solid #dcdcdc;border-radius:4px;");
const QString kSupplementEmpty = QStringLiteral(
    "#label_upload_buchong{image: url(:/shuxie/resource/image/shuxie/upload_image_sz_n.png);}"
    "#label_upload_buchong:hover{image: url(:/shuxie/resource/image/shuxie/upload_image_sz_s.png);}");
const QString kPlusLook = QStringLiteral("border:1px solid #cccccc;border-radius:4px;color:#646464;");

} // namespace

CShengZiCiYuTwoDialog::CShengZiCiYuTwoDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , ui(new Ui::CShengZiCiYuTwoDialog)
    , m_intro(this, nullptr, nullptr, nullptr, nullptr, kKey, QStringLiteral("find"))
    , m_supplement(this, nullptr, nullptr, nullptr, kKey)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("CShengZiCiYuTwoDialog"));
    m_intro = IntroPictureBlock(this, ui->label_upload_tupian, ui->label_delete_jieshao_tupian, ui->label_left_tupian,
                                ui->label_right_tupian, kKey, QStringLiteral("find"));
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

CShengZiCiYuTwoDialog::~CShengZiCiYuTwoDialog()
{
    delete ui;
}

QString CShengZiCiYuTwoDialog::textToolKey(TextTool tool) const
{
    return tool == ToneTool ? kKey : QString();
}

QTextEdit *CShengZiCiYuTwoDialog::toolTextEdit(TextTool)
{
    return m_focus.box(this);
}

QList<MediaTarget> CShengZiCiYuTwoDialog::mediaTargets() const
{
    return {MediaTarget{kKey, const_cast<CShengZiCiYuTwoDialog *>(this)}};
}

void CShengZiCiYuTwoDialog::resetPage()
{
    clearFlowLayout();
}

void CShengZiCiYuTwoDialog::loadPage(const QString &, const QString &dataFile)
{
    importShengZiCiYuTwoValue(dataFile);
}

void CShengZiCiYuTwoDialog::savePage(const QString &, const QString &dataFile)
{
    setShengZiCiYuTwoValue(dataFile);
}

void CShengZiCiYuTwoDialog::clearFlowLayout()
{
    m_drag.clear();
    m_audioLabel = nullptr;
    PageLayoutTools::clearLayoutLater(m_flowLayout);
}

QList<QWidget *> CShengZiCiYuTwoDialog::rows() const
{
    return PageLayoutTools::widgets(m_flowLayout);
}

QTextEdit *CShengZiCiYuTwoDialog::newWordEdit(QWidget *row, const QString &name, const QString &text)
{
    auto *edit = new QTextEdit(row);
    edit->setObjectName(name);
    edit->setFixedSize(124, 38);
    edit->setStyleSheet(kEditLook);
    edit->setPlaceholderText(tr("请输入词语"));
    edit->setLineWrapMode(QTextEdit::NoWrap);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setFont(m_font);
    edit->setAcceptRichText(false);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    if (!text.isEmpty())
        edit->setPlainText(text);
    connect(edit, &QTextEdit::selectionChanged, this, &CShengZiCiYuTwoDialog::editSelectionChanged);
    edit->installEventFilter(this);
    return edit;
}

void CShengZiCiYuTwoDialog::addCiZuWidget(const struZiCiTwoInfo &info)
{
    const QString s = m_rowNames.next(m_flowLayout->count());
    auto *row = new QWidget(ui->widget);
    row->setObjectName(QStringLiteral("widget_ciyu_") + s);
    row->setFixedSize(std::max(ui->widget->width(), 900), 38);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setObjectName(QStringLiteral("horizontalLayout_") + s);
    rowLayout->setSpacing(12);
    rowLayout->setContentsMargins(9, 0, 40, 0);

    auto *handle = new QLabel(row);
    handle->setObjectName(QStringLiteral("label_yidong_") + s);
    handle->setFixedSize(22, 22);
    handle->setStyleSheet(WordLooks::dragHandle());
    handle->setCursor(Qt::SizeAllCursor);
    handle->setToolTip(tr("长按拖动"));
    QTextEdit *main = newWordEdit(row, QStringLiteral("textEdit_name_0_") + s, info.main);
    auto *line = new QFrame(row);
    line->setObjectName(QStringLiteral("line_") + s);
    line->setFixedSize(40, 1);
    line->setStyleSheet(QStringLiteral("border-top:1px solid #d1d1d1;"));
    QTextEdit *first = newWordEdit(row, QStringLiteral("textEdit_name_1_") + s, info.wArr.value(0));

    auto *plus = new QLabel(QStringLiteral("+"), row);
    plus->setObjectName(QStringLiteral("label_textEdit_add_") + s);
    auto *minus = new QLabel(QStringLiteral("-"), row);
    minus->setObjectName(QStringLiteral("label_textEdit_delete_") + s);
    for (QLabel *l : {plus, minus}) {
        l->setFixedSize(35, 35);
        l->setStyleSheet(kPlusLook);
        l->setFont(m_font);
        l->setAlignment(Qt::AlignCenter);
        l->setCursor(Qt::PointingHandCursor);
    }
    minus->hide();

    auto *audioBox = new QWidget(row);
    audioBox->setObjectName(QStringLiteral("widget_yinpin_") + s);
    audioBox->setFixedSize(136, 38);
    auto *audio = new QLabel(audioBox);
    audio->setObjectName(QStringLiteral("label_yinpin_") + s);
    audio->setGeometry(0, 0, 100, 38);
    audio->setAlignment(Qt::AlignCenter);
    audio->setCursor(Qt::PointingHandCursor);
    auto *audioDelete = new QLabel(audioBox);
    audioDelete->setObjectName(QStringLiteral("label_delete_yinpin_") + s);
    audioDelete->setGeometry(110, 14, 11, 11);
    audioDelete->setStyleSheet(WordLooks::closeSmall());
    audioDelete->setCursor(Qt::PointingHandCursor);
    auto *remove = new QLabel(row);
    remove->setObjectName(QStringLiteral("label_delete_ciyu_") + s);
    remove->setFixedSize(16, 16);
    remove->setStyleSheet(WordLooks::deleteRow());
    remove->setCursor(Qt::PointingHandCursor);

    for (QWidget *w : {static_cast<QWidget *>(handle), static_cast<QWidget *>(main), static_cast<QWidget *>(line),
                       static_cast<QWidget *>(first), static_cast<QWidget *>(plus), static_cast<QWidget *>(minus),
                       static_cast<QWidget *>(audioBox), static_cast<QWidget *>(remove)})
        rowLayout->addWidget(w);
    rowLayout->addStretch();
    for (QLabel *label : {handle, plus, minus, audio, audioDelete, remove})
        label->installEventFilter(this);

    const bool hasAudio = WordMedia::showAudioName(audio, WordMedia::folder(kKey, 3), info.vol, kAudioLoaded, kAudioEmpty);
    audioDelete->setVisible(hasAudio);
    if (!hasAudio)
        audioDelete->removeEventFilter(this);
    m_flowLayout->addWidget(row);
    row->show();
    for (int i = 1; i < info.wArr.size(); ++i)
        addTextEdit(row, info.wArr.at(i));
}

QList<QTextEdit *> CShengZiCiYuTwoDialog::wordEdits(QWidget *row) const
{
    QList<QTextEdit *> edits;
    auto *rowLayout = row ? qobject_cast<QHBoxLayout *>(row->layout()) : nullptr;
    for (int i = 0; rowLayout && i < rowLayout->count(); ++i) {
        auto *edit = qobject_cast<QTextEdit *>(rowLayout->itemAt(i)->widget());
        if (edit && edit->objectName().startsWith(QLatin1String("textEdit_name_")))
            edits << edit;
    }
    return edits;
}

QLabel *CShengZiCiYuTwoDialog::rowLabel(QWidget *row, const QString &prefix) const
{
    if (!row)
        return nullptr;
    for (QLabel *label : row->findChildren<QLabel *>()) {
        if (label->objectName().startsWith(prefix))
            return label;
    }
    return nullptr;
}

QTextEdit *CShengZiCiYuTwoDialog::addTextEdit(QWidget *row, const QString &text)
{
    auto *rowLayout = qobject_cast<QHBoxLayout *>(row->layout());
    const int count = wordEdits(row).size();
    qDebug() << "m_iTextEditCount:" << count;
    if (count >= 2) {
        if (QLabel *minus = rowLabel(row, QStringLiteral("label_textEdit_delete_")))
            minus->show();
    }
    const QString suffix = row->objectName().mid(QStringLiteral("widget_ciyu_").size());
    QTextEdit *edit = newWordEdit(row, QStringLiteral("textEdit_name_%1_%2").arg(count).arg(suffix), text);
    // After the last related word, before "+".
    rowLayout->insertWidget(count + 2, edit);
    edit->show();
    return edit;
}

void CShengZiCiYuTwoDialog::removeTextEdit(QWidget *row)
{
    const QList<QTextEdit *> edits = wordEdits(row);
    qDebug() << "m_iTextEditCountde:" << edits.size();
    if (edits.size() <= 2)
        return;   // the main word and one related word always stay
    // The related word with the focus, else the last one.
    QTextEdit *gone = edits.last();
    for (QTextEdit *edit : edits.mid(1)) {
        if (edit->hasFocus())
            gone = edit;
    }
    if (edits.size() <= 3) {
        if (QLabel *minus = rowLabel(row, QStringLiteral("label_textEdit_delete_")))
            minus->hide();
    }
    row->layout()->removeWidget(gone);
    gone->hide();
    gone->deleteLater();
}

QWidget *CShengZiCiYuTwoDialog::rowOf(QObject *child) const
{
    QObject *o = child;
    while (o && o->parent() != ui->widget)
        o = o->parent();
    return qobject_cast<QWidget *>(o);
}

void CShengZiCiYuTwoDialog::switchVariant(int variant)
{
    const QString folder = m_intro.variantFolder(variant);
    if (!PageTemplates::changeNeiRongMuBan(folder, variant))
        return;
    emit updateKeWenNeiRongInfoListSignal(folder, variant);
}

bool CShengZiCiYuTwoDialog::eventFilter(QObject *watched, QEvent *event)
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
    QWidget *row = rowOf(watched);
    if (name == QLatin1String("label_add_ciyu")) {
        addCiZuWidget(struZiCiTwoInfo());
    } else if (name.contains(QLatin1String("label_yinpin_"))) {
        m_audioLabel = qobject_cast<QLabel *>(watched);
        requestMediaFile(QStringLiteral("addVideoZiCiTwo"), kKey, 3, 0);
    } else if (name.contains(QLatin1String("label_delete_yinpin_"))) {
        deleteZiCiYinPin(row);
    } else if (name.contains(QLatin1String("label_delete_ciyu_"))) {
        if (row) {
            if (m_audioLabel && row->isAncestorOf(m_audioLabel))
                m_audioLabel = nullptr;
            m_flowLayout->removeWidget(row);
            row->hide();
            row->deleteLater();
        }
    } else if (name.contains(QLatin1String("label_upload_buchong"))) {
        requestMediaFile(QStringLiteral("addPicBuChong"), kKey, 1, 0);
    } else if (name.contains(QLatin1String("label_upload_tupian"))) {
        m_introPlaced = false;
        requestMediaFile(QStringLiteral("addPicJieShao"), kKey, 1, 0);
        if (m_introPlaced) {
            m_intro.setSide(3);
            switchVariant(3);
        }
    } else if (name.contains(QLatin1String("label_delete_buchong_tupian"))) {
        m_supplement.removePicture(WordLooks::uploadImage());
    } else if (name.contains(QLatin1String("label_delete_jieshao_tupian"))) {
        m_intro.remove(WordLooks::uploadImage());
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
    } else if (name.contains(QLatin1String("label_textEdit_add_"))) {
        if (row)
            addTextEdit(row, QString());
    } else if (name.contains(QLatin1String("label_textEdit_delete_"))) {
        if (row)
            removeTextEdit(row);
    }
    return false;
}

void CShengZiCiYuTwoDialog::importFileSucceed(QString strFilePath, QString strFileName)
{
    m_strFilePath = strFilePath;
    m_strFileName = strFileName;
    const QString tag = g_currentUploadTag;
    if (tag == QLatin1String("addPicBuChong")) {
        m_supplement.placed(strFilePath, strFileName);
    } else if (tag == QLatin1String("addPicJieShao")) {
        m_intro.placed(strFilePath, strFileName);
        m_introPlaced = true;
    } else if (tag == QLatin1String("addVideoZiCiTwo")) {
        // The group that asked may have gone meanwhile.
        if (!m_audioLabel)
            return;
        WordMedia::showAudio(m_audioLabel, strFilePath, strFileName, kAudioUploaded);
        if (QLabel *audioDelete = rowLabel(rowOf(m_audioLabel), QStringLiteral("label_delete_yinpin_"))) {
            audioDelete->show();
            audioDelete->installEventFilter(this);
        }
    }
}

void CShengZiCiYuTwoDialog::importFileFailed(QString reason)
{
    qDebug() << "media not placed:" << reason;
}

void CShengZiCiYuTwoDialog::deleteZiCiYinPin(QWidget *row)
{
    QLabel *audio = rowLabel(row, QStringLiteral("label_yinpin_"));
    if (!audio)
        return;
    if (!WordMedia::deleteShown(audio, kAudioDeleted))
        return;
    if (QLabel *audioDelete = rowLabel(row, QStringLiteral("label_delete_yinpin_")))
        audioDelete->hide();
}

void CShengZiCiYuTwoDialog::editSelectionChanged()
{
    m_focus.selectionChanged(this, sender());
}

QList<struZiCiTwoInfo> CShengZiCiYuTwoDialog::collectCiZuInfo() const
{
    QList<struZiCiTwoInfo> groups;
    for (QWidget *row : rows()) {
        struZiCiTwoInfo group;
        for (QTextEdit *edit : wordEdits(row)) {
            const QString page = WordMarkup::pairWordToPage(edit->toHtml());
            if (edit->objectName().contains(QLatin1String("textEdit_name_0_")))
                group.main = page;
            else
                group.wArr << page;
        }
        group.vol = WordMedia::nameOf(rowLabel(row, QStringLiteral("label_yinpin_")));
        groups << group;
    }
    return groups;
}

void CShengZiCiYuTwoDialog::importShengZiCiYuTwoValue(QString strJsonDir)
{
    const CiYuTwoPageData data = CiYuTwoPageData::read(readPageData(strJsonDir));
    m_groups.clear();
    for (const struZiCiTwoInfo &g : data.groups) {
        struZiCiTwoInfo group;
        group.main = WordMarkup::pairWordFromPage(g.main);
        for (const QString &w : g.wArr)
            group.wArr << WordMarkup::pairWordFromPage(w);
        group.vol = g.vol;
        qDebug() << "strVol:" << g.vol;
        m_groups << group;
    }
    m_supplement.show(data.txt, data.modalImg, kSupplementEmpty);
    m_intro.showName(data.bg, WordLooks::uploadImage());
    m_intro.sideFromFolder(strJsonDir);
    for (const struZiCiTwoInfo &group : qAsConst(m_groups))
        addCiZuWidget(group);
}

void CShengZiCiYuTwoDialog::setShengZiCiYuTwoValue(QString strJsonDir)
{
    CiYuTwoPageData data;
    data.bg = m_intro.name();
    data.groups = collectCiZuInfo();
    qDebug() << "strJsonDir:" << strJsonDir;
    data.txt = m_supplement.lines();
    data.modalImg = m_supplement.pictureName();
    writePageData(strJsonDir, data.write());
}
