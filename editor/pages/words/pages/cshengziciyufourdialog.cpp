#include "cshengziciyufourdialog.h"
#include "ui_cshengziciyufourdialog.h"

#include "editorglobals.h"
#include "flowlayout.h"
#include "pagelayouttools.h"
#include "wordlooks.h"
#include "wordmarkup.h"
#include "wordmedia.h"
#include "wordpagedata.h"

#include <QDebug>
#include <QLabel>
#include <QMouseEvent>
#include <QTextEdit>

namespace {

const QString kKey = QStringLiteral("zici4");
const QString kAudioEmpty = QStringLiteral(
    "QLabel{background-color:#ffffff;border:1px solid #d4d4d4;border-left:0px;border-top-right-radius:8px;"
    "border-bottom-right-radius:8px;image: url(:/shuxie/resource/image/shuxie/upload_voice_n.png);}");
const QString kAudioFilled = QStringLiteral(
    "QLabel{background-color:#ffffff;border:1px solid #d4d4d4;border-left:0px;border-top-right-radius:8px;"
    "border-bottom-right-radius:8px;color:#646464;}");

} // namespace

CShengZiCiYuFourDialog::CShengZiCiYuFourDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , ui(new Ui::CShengZiCiYuFourDialog)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("CShengZiCiYuFourDialog"));
    ui->label_add_jieshi->installEventFilter(this);
    ui->label_add_shengzi->installEventFilter(this);
    ui->label_upload_buchong->installEventFilter(this);
    ui->label_delete_buchong_tupian->hide();
    m_characterLayout = new FlowLayout(ui->widget_shengzi_four, 0, 20, 10);
    m_lineLayout = new FlowLayout(ui->widget_tupian_jieshi, 0, 20, 10);
    m_font.setFamily(QStringLiteral("微软雅黑"));
}

CShengZiCiYuFourDialog::~CShengZiCiYuFourDialog()
{
    delete ui;
}

QString CShengZiCiYuFourDialog::textToolKey(TextTool tool) const
{
    return tool == ToneTool ? kKey : QString();
}

QTextEdit *CShengZiCiYuFourDialog::toolTextEdit(TextTool)
{
    return m_focus.box(this);
}

QList<MediaTarget> CShengZiCiYuFourDialog::mediaTargets() const
{
    return {MediaTarget{kKey, const_cast<CShengZiCiYuFourDialog *>(this)}};
}

void CShengZiCiYuFourDialog::resetPage()
{
    clearShengZiCiYuFourLayout();
}

void CShengZiCiYuFourDialog::loadPage(const QString &, const QString &dataFile)
{
    importShengZiCiYuFourValue(dataFile);
}

void CShengZiCiYuFourDialog::savePage(const QString &, const QString &dataFile)
{
    setShengZiCiYuFourValue(dataFile);
}

void CShengZiCiYuFourDialog::clearShengZiCiYuFourLayout()
{
    m_drag.clear();
    m_audioLabel = m_audioDeleteLabel = nullptr;
    PageLayoutTools::clearLayoutLater(m_characterLayout);
    PageLayoutTools::clearLayoutLater(m_lineLayout);
    WordMedia::showEmpty(ui->label_upload_buchong, WordLooks::uploadImage());
    ui->label_delete_buchong_tupian->hide();
    ui->label_delete_buchong_tupian->removeEventFilter(this);
}

QList<QWidget *> CShengZiCiYuFourDialog::itemsOf(FlowLayout *layout) const
{
    return PageLayoutTools::widgets(layout);
}

QList<QWidget *> CShengZiCiYuFourDialog::cells() const
{
    return itemsOf(m_characterLayout);
}

QList<QWidget *> CShengZiCiYuFourDialog::lines() const
{
    return itemsOf(m_lineLayout);
}

QTextEdit *CShengZiCiYuFourDialog::newEdit(QWidget *parent, const QString &name, int pointSize)
{
    auto *edit = new QTextEdit(parent);
    edit->setObjectName(name);
    QFont f = m_font;
    f.setPointSize(pointSize);
    edit->setFont(f);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setAcceptRichText(false);
    connect(edit, &QTextEdit::selectionChanged, this, &CShengZiCiYuFourDialog::editSelectionChanged);
    edit->installEventFilter(this);
    return edit;
}

QWidget *CShengZiCiYuFourDialog::addShengZiWidget(const struZiCiInfo &info)
{
    const QString s = m_cellNames.next(m_characterLayout->count());
    auto *cell = new QWidget(ui->widget_shengzi_four);
    cell->setObjectName(QStringLiteral("widget_") + s);
    cell->setMinimumSize(170, 38);
    auto *handle = new QLabel(cell);
    handle->setObjectName(QStringLiteral("label_yidong_dange_ciyu_") + s);
    handle->setGeometry(5, 7, 22, 22);
    handle->setStyleSheet(WordLooks::dragHandle());
    handle->setCursor(Qt::PointingHandCursor);
    handle->setToolTip(tr("长按拖动"));
    QTextEdit *edit = newEdit(cell, QStringLiteral("textEdit_dange_sz_") + s, 12);
    edit->setGeometry(42, 0, 100, 38);
    edit->setStyleSheet(QStringLiteral("border:1px solid #d4d4d4;border-radius:4px;"));
    if (!info.font.isEmpty())
        edit->setPlainText(info.font);
    auto *remove = new QLabel(cell);
    remove->setObjectName(QStringLiteral("label_delete_shengzi_") + s);
    remove->setGeometry(152, 11, 14, 16);
    remove->setStyleSheet(WordLooks::deleteRow());
    remove->setCursor(Qt::PointingHandCursor);
    handle->installEventFilter(this);
    remove->installEventFilter(this);
    m_characterLayout->addWidget(cell);
    cell->show();
    return cell;
}

QWidget *CShengZiCiYuFourDialog::addTuPianJieShiWidget(const struCiYuYinPin &info)
{
    const QString s = m_lineNames.next(m_lineLayout->count() + 1);
    auto *line = new QWidget(ui->widget_tupian_jieshi);
    line->setObjectName(QStringLiteral("widget_tupian_jieshi_") + s);
    line->setMinimumSize(361, 41);
    QTextEdit *edit = newEdit(line, QStringLiteral("textEdit_tupian_jieshi_1_") + s, 13);
    edit->setGeometry(0, 0, 158, 38);
    edit->setStyleSheet(QStringLiteral("color:#646464;border:1px solid #d4d4d4;border-radius:4px;"));
    edit->setPlaceholderText(tr("请输入内容"));
    if (!info.font.isEmpty())
        edit->setPlainText(info.font);
    auto *audio = new QLabel(line);
    audio->setObjectName(QStringLiteral("label_upload_jieshi_yinpin_") + s);
    audio->setGeometry(156, 0, 136, 38);
    audio->setAlignment(Qt::AlignCenter);
    audio->setCursor(Qt::PointingHandCursor);
    auto *audioDelete = new QLabel(line);
    audioDelete->setObjectName(QStringLiteral("label_delete_jieshi_yinpin_") + s);
    audioDelete->setGeometry(270, 14, 11, 11);
    audioDelete->setStyleSheet(WordLooks::closeSmall());
    audioDelete->setCursor(Qt::PointingHandCursor);
    auto *remove = new QLabel(line);
    remove->setObjectName(QStringLiteral("label_delete_jieshi_ciyu_") + s);
    remove->setGeometry(304, 11, 17, 17);
    remove->setStyleSheet(WordLooks::deleteRow());
    remove->setCursor(Qt::PointingHandCursor);
    const bool hasAudio = WordMedia::showAudioName(audio, WordMedia::folder(kKey, 3), info.vol, kAudioFilled, kAudioEmpty);
    audioDelete->setVisible(hasAudio);
    audio->installEventFilter(this);
    remove->installEventFilter(this);
    if (hasAudio)
        audioDelete->installEventFilter(this);
    m_lineLayout->addWidget(line);
    line->show();
    return line;
}

QLabel *CShengZiCiYuFourDialog::childLabel(QWidget *item, const QString &prefix) const
{
    if (!item)
        return nullptr;
    for (QLabel *label : item->findChildren<QLabel *>()) {
        if (label->objectName().startsWith(prefix))
            return label;
    }
    return nullptr;
}

bool CShengZiCiYuFourDialog::eventFilter(QObject *watched, QEvent *event)
{
    m_focus.focusEvent(watched, event);
    const QString name = watched->objectName();
    auto *widget = qobject_cast<QWidget *>(watched);
    if (name.contains(QLatin1String("label_yidong_dange_ciyu_")) && widget) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (event->type() == QEvent::MouseButtonPress)
            m_drag.press(m_characterLayout, widget, mouse->pos(), mouse->button() == Qt::LeftButton);
        else if (event->type() == QEvent::MouseMove)
            m_drag.move();
        else if (event->type() == QEvent::MouseButtonRelease)
            m_drag.release(mouse->pos(), 180, 48, 8);
        return false;
    }
    if (event->type() != QEvent::MouseButtonPress || !widget)
        return false;
    QWidget *item = widget->parentWidget();
    if (name == QLatin1String("label_add_shengzi")) {
        addShengZiWidget(struZiCiInfo());
    } else if (name == QLatin1String("label_add_jieshi")) {
        addTuPianJieShiWidget(struCiYuYinPin());
    } else if (name == QLatin1String("label_upload_buchong")) {
        requestMediaFile(QStringLiteral("addPicBuChong"), kKey, 1, 0);
    } else if (name.contains(QLatin1String("label_delete_shengzi_"))) {
        deleteItemWidget(item);
    } else if (name.contains(QLatin1String("label_delete_buchong_tupian"))) {
        deleteBeiJingTuPian();
    } else if (name.contains(QLatin1String("label_delete_jieshi_ciyu_"))) {
        deleteItemWidget(item);
    } else if (name.contains(QLatin1String("label_upload_jieshi_yinpin_"))) {
        m_audioLabel = qobject_cast<QLabel *>(watched);
        m_audioDeleteLabel = childLabel(item, QStringLiteral("label_delete_jieshi_yinpin_"));
        requestMediaFile(QStringLiteral("addVideoZiCiThree"), kKey, 3, 0);
    } else if (name.contains(QLatin1String("label_delete_jieshi_yinpin_"))) {
        deleteJieShiYinPin(item);
    }
    return false;
}

void CShengZiCiYuFourDialog::deleteItemWidget(QWidget *item)
{
    if (!item)
        return;
    if (m_audioLabel && item->isAncestorOf(m_audioLabel))
        m_audioLabel = m_audioDeleteLabel = nullptr;
    if (QWidget *area = item->parentWidget())
        area->layout()->removeWidget(item);
    item->hide();
    item->deleteLater();
}

void CShengZiCiYuFourDialog::deleteBeiJingTuPian()
{
    if (!WordMedia::deleteShown(ui->label_upload_buchong, WordLooks::uploadImage()))
        return;
    m_strFileName.clear();
    ui->label_delete_buchong_tupian->hide();
    ui->label_delete_buchong_tupian->removeEventFilter(this);
}

void CShengZiCiYuFourDialog::deleteJieShiYinPin(QWidget *line)
{
    QLabel *audio = childLabel(line, QStringLiteral("label_upload_jieshi_yinpin_"));
    if (!audio)
        return;
    if (!WordMedia::deleteShown(audio, kAudioEmpty))
        return;
    if (QLabel *audioDelete = childLabel(line, QStringLiteral("label_delete_jieshi_yinpin_")))
        audioDelete->hide();
}

void CShengZiCiYuFourDialog::importFileSucceed(QString strFilePath, QString strFileName)
{
    m_strFilePath = strFilePath;
    m_strFileName = strFileName;
    const QString tag = g_currentUploadTag;
    if (tag == QLatin1String("addPicBuChong")) {
        WordMedia::showPicture(ui->label_upload_buchong, strFilePath, strFileName, WordLooks::pictureUploaded(strFilePath));
        ui->label_delete_buchong_tupian->show();
        ui->label_delete_buchong_tupian->installEventFilter(this);
    } else if (tag == QLatin1String("addVideoZiCiThree")) {
        // The line that asked may have gone meanwhile.
        if (!m_audioLabel || !m_audioDeleteLabel)
            return;
        WordMedia::showAudio(m_audioLabel, strFilePath, strFileName, kAudioFilled);
        m_audioDeleteLabel->show();
        m_audioDeleteLabel->installEventFilter(this);
    }
}

void CShengZiCiYuFourDialog::importFileFailed(QString reason)
{
    qDebug() << "media not placed:" << reason;
}

void CShengZiCiYuFourDialog::editSelectionChanged()
{
    m_focus.selectionChanged(this, sender());
}

void CShengZiCiYuFourDialog::getZiCiFourList()
{
    m_explanationList.clear();
    m_characterList.clear();
    for (QWidget *line : lines()) {
        struCiYuYinPin info;
        if (auto *edit = line->findChild<QTextEdit *>())
            info.font = WordMarkup::lineToPage(edit->toPlainText());
        info.vol = WordMedia::nameOf(childLabel(line, QStringLiteral("label_upload_jieshi_yinpin_")));
        if (!info.font.isEmpty() || !info.vol.isEmpty())
            m_explanationList << info;
    }
    for (QWidget *cell : cells()) {
        struZiCiInfo info;
        if (auto *edit = cell->findChild<QTextEdit *>()) {
            const auto page = WordMarkup::characterToPage(edit->toPlainText());
            info.font = page.first;
            info.py = page.second;
        }
        m_characterList << info;
    }
}

void CShengZiCiYuFourDialog::importShengZiCiYuFourValue(QString strJsonDir)
{
    const CiYuFourPageData data = CiYuFourPageData::read(readPageData(strJsonDir));
    m_explanationList.clear();
    m_characterList.clear();
    for (const struCiYuYinPin &line : data.lines)
        m_explanationList << struCiYuYinPin{WordMarkup::lineFromPage(line.font), line.vol};
    for (const struCiYuYinPin &line : qAsConst(m_explanationList))
        addTuPianJieShiWidget(line);
    const bool shown = WordMedia::showPictureName(ui->label_upload_buchong, WordMedia::folder(kKey, 1), data.bg,
                                                  &WordLooks::pictureLoaded, WordLooks::uploadImage());
    ui->label_delete_buchong_tupian->setVisible(shown);
    if (shown)
        ui->label_delete_buchong_tupian->installEventFilter(this);
    else
        ui->label_delete_buchong_tupian->removeEventFilter(this);
    for (const struZiCiInfo &c : data.characters) {
        struZiCiInfo info;
        info.font = WordMarkup::characterFromPage(c.font, c.py);
        m_characterList << info;
    }
    for (const struZiCiInfo &info : qAsConst(m_characterList))
        addShengZiWidget(info);
}

void CShengZiCiYuFourDialog::setShengZiCiYuFourValue(QString strJsonDir)
{
    getZiCiFourList();
    qDebug() << "strJsonDir:" << strJsonDir;
    CiYuFourPageData data;
    data.lines = m_explanationList;
    data.bg = WordMedia::nameOf(ui->label_upload_buchong);
    data.characters = m_characterList;
    writePageData(strJsonDir, data.write());
}
