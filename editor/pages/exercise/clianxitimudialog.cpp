#include "clianxitimudialog.h"
#include "controlrole.h"
#include "ui_clianxitimudialog.h"

#include "caddpanduantidialog.h"
#include "caddtiankongtidialog.h"
#include "caddtimustackdialog.h"
#include "caddxuanzetiankongdialog.h"
#include "caddxuanzetidialog.h"
#include "dialogrunner.h"
#include "exercisecardbutton.h"
#include "exercisecardfooter.h"
#include "exerciseglobals.h"
#include "exercisepagefile.h"
#include "exerciseresources.h"
#include "pagetemplates.h"

#include <QDateTime>
#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>

namespace {

const char *const kScrollBarH =
    "QScrollBar{background:transparent; height:12px;}QScrollBar::handle{background:lightgray; border:2px solid "
    "transparent; border-radius:5px;}QScrollBar::handle:hover{background:gray;}QScrollBar::sub-line{background:"
    "transparent;}QScrollBar::add-line{background:transparent;}";
const char *const kScrollBarV =
    "QScrollBar{background:transparent; width: 12px;}QScrollBar::handle{background:lightgray; border:2px solid "
    "transparent; border-radius:5px;}QScrollBar::handle:hover{background:gray;}QScrollBar::sub-line{background:"
    "transparent;}QScrollBar::add-line{background:transparent;}";
QString cardSheet()
{
    // The cards are the area's only frames: a selector of the area's children, not a property
    // looked up on every label of every card.
    return QStringLiteral(
        "#scrollAreaWidgetContents{background-color: rgb(248, 248, 248);}"
        "#scrollAreaWidgetContents > QFrame{border:1px solid #bcbcbc;border-radius:6px;"
        "background-color: rgb(255, 255, 255);}");
}

// The cards a rebuild places at once: more than a screen holds (a card is at least 95 high).
const int kFirstCards = 20;

QString idText(const QString &objName)
{
    return objName.mid(objName.lastIndexOf(QLatin1Char('_')) + 1);
}

} // namespace

CLianXiTiMuDialog::CLianXiTiMuDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , ui(new Ui::CLianXiTiMuDialog)
    , m_font14(QStringLiteral("微软雅黑"), 14)
    , m_footerFont(QStringLiteral("微软雅黑"), 12)
    , m_unstyled(new QWidget)
{
    initExerciseResources();
    m_editPicture.load(QStringLiteral(":/zici/resource/image/zici/edit_n.png"));
    m_editHoverPicture.load(QStringLiteral(":/zici/resource/image/zici/edit_s.png"));
    m_removePicture.load(QStringLiteral(":/zici/resource/image/zici/del_table_n.png"));
    m_removeHoverPicture.load(QStringLiteral(":/zici/resource/image/zici/del_table_s.png"));
    // The page's font and text colour are given as a font and a palette, not as a style sheet
    // of the whole page, which was matched and applied widget by widget, a dozen per card.
    // Under the window's style sheets a palette is not handed down, so each text label gets it.
    setFont(m_font14);
    m_textPalette = palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        m_textPalette.setColor(role, QColor(100, 100, 100));
    setPalette(m_textPalette);
    m_footerPalette = m_textPalette;
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        m_footerPalette.setColor(role, QColor(180, 180, 180));
    ui->setupUi(this);
    ui->label->setPalette(m_textPalette);
    ui->scrollArea->horizontalScrollBar()->setStyleSheet(QLatin1String(kScrollBarH));
    ui->scrollArea->verticalScrollBar()->setStyleSheet(QLatin1String(kScrollBarV));
    ui->scrollAreaWidgetContents->setStyleSheet(cardSheet());
    m_wizard = new CAddTiMuStackDialog();
    connect(ui->pushButton_add_timu, &QPushButton::clicked, this, &CLianXiTiMuDialog::onPushButtonAddTiMu);
    connect(ui->pushButton_load_timu, &QPushButton::clicked, this, &CLianXiTiMuDialog::onPushButtonLoadTiMu);
    connect(m_wizard->xuanZeTiDialog(), &CAddXuanZeTiDialog::addXuanZeTiToLianXi, this,
            &CLianXiTiMuDialog::addXuanZeTiToLianXiSlot);
    connect(m_wizard->panDuanTiDialog(), &CAddPanDuanTiDialog::addPanDuanTiToLianXi, this,
            &CLianXiTiMuDialog::addPanDuanTiToLianXiSlot);
    connect(m_wizard->tianKongTiDialog(), &CAddTianKongTiDialog::addTianKongTiToLianXi, this,
            &CLianXiTiMuDialog::addTianKongTiToLianXiSlot);
    connect(m_wizard->xuanZeTianKongDialog(), &CAddXuanZeTianKongDialog::addXuanZeTianKongToLianXi, this,
            &CLianXiTiMuDialog::addXuanZeTianKongToLianXiSlot);
}

CLianXiTiMuDialog::~CLianXiTiMuDialog()
{
    delete m_wizard;
    delete ui;
}

QString CLianXiTiMuDialog::headerText() const
{
    return ui->label->text();
}

QList<QFrame *> CLianXiTiMuDialog::cards()
{
    // Whoever asks for the cards gets every card in place.
    m_staged.placeAll();
    return placedCards();
}

QList<QFrame *> CLianXiTiMuDialog::placedCards() const
{
    QList<QFrame *> out;
    for (int i = 0; i < ui->verticalLayout_content->count(); ++i) {
        if (auto *frame = qobject_cast<QFrame *>(ui->verticalLayout_content->itemAt(i)->widget()))
            out << frame;
    }
    return out;
}

void CLianXiTiMuDialog::resetPage()
{
    clearLianXiTiMuLayout();
}

void CLianXiTiMuDialog::loadPage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    importLianXiTiValue(dataFile);
}

void CLianXiTiMuDialog::savePage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    setLianXiTiValue(dataFile);
}

void CLianXiTiMuDialog::importLianXiTiValue(QString strJsonDir)
{
    const ExercisePageFile::Loaded loaded = ExercisePageFile::read(readPageData(strJsonDir));
    // The types stay the page's own: the course's type of each key is not changed by a visit.
    m_fileHasSelType = loaded.hasSelType;
    m_fileSelType = loaded.selType;
    m_fileHasFillType = loaded.hasFillType;
    m_fileFillType = loaded.fillType;
    setLianXiTiMuLayout(loaded.questions);
}

int CLianXiTiMuDialog::selType() const
{
    return m_fileHasSelType ? m_fileSelType : PageTemplates::getMuBanType(QStringLiteral("xuanzeti"));
}

int CLianXiTiMuDialog::fillType() const
{
    return m_fileHasFillType ? m_fileFillType : PageTemplates::getMuBanType(QStringLiteral("tiankongti"));
}

void CLianXiTiMuDialog::setLianXiTiValue(QString strJsonDir)
{
    writePageData(strJsonDir, ExercisePageFile::write(g_lianXiTiMuList, selType(), fillType()));
}

QString CLianXiTiMuDialog::daAnListToString(QStringList stringList, int type)
{
    return ExercisePageFile::daAnListToString(stringList, type);
}

QStringList CLianXiTiMuDialog::daAnStringToList(QString strDaAn)
{
    return ExercisePageFile::daAnStringToList(strDaAn);
}

QString CLianXiTiMuDialog::strMidLast(QString strText)
{
    return ExercisePageFile::strMidLast(strText);
}

QString CLianXiTiMuDialog::strTiMuInfo(QList<struTiMuInfo> tiMuInfoList, QString strType)
{
    return ExercisePageFile::strTiMuInfo(tiMuInfoList, strType);
}

void CLianXiTiMuDialog::onPushButtonAddTiMu()
{
    g_tiMuMode = QStringLiteral("new");
    m_wizard->initAddTiMu();
    DialogRunner::exec(m_wizard);
}

void CLianXiTiMuDialog::onPushButtonLoadTiMu()
{
}

void CLianXiTiMuDialog::updateHeader(bool colon)
{
    const QString text = colon ? tr("全部题目（共%1题）：") : tr("全部题目（共%1题）");
    ui->label->setText(text.arg(g_lianXiTiMuList.size()));
}

void CLianXiTiMuDialog::removeCard(QWidget *card)
{
    ui->verticalLayout_content->removeWidget(card);
    card->hide();
    card->deleteLater();
}

void CLianXiTiMuDialog::dropCards()
{
    // Cards still waiting were never shown: they go at once, without being placed first.
    m_staged.drop();
    qDeleteAll(m_unstyled->findChildren<QFrame *>(QString(), Qt::FindDirectChildrenOnly));
    for (QFrame *card : placedCards())
        removeCard(card);
}

void CLianXiTiMuDialog::placeCard(QFrame *card)
{
    card->ensurePolished();
    ui->verticalLayout_content->insertWidget(ui->verticalLayout_content->count() - 1, card);
}

void CLianXiTiMuDialog::clearLianXiTiMuLayout()
{
    dropCards();
    setLianXiTiMuList({});
    updateHeader(false);
}

int CLianXiTiMuDialog::nextId()
{
    // The clock's "yymmsszzz", made unique: cards built within one millisecond get the next
    // number, so edit and delete always find one card.
    const int clock = QDateTime::currentDateTime().toString(QStringLiteral("yymmsszzz")).toInt();
    m_lastId = clock > m_lastId ? clock : m_lastId + 1;
    return m_lastId;
}

CLianXiTiMuDialog::Card CLianXiTiMuDialog::beginCard(const QString &gridPrefix, const QString &labelPrefix,
                                                     const QString &text)
{
    // A card made from the wizard closes it; a rebuild from the page file has no wizard open
    // (closing it walks every top-level widget, once per card).
    if (!m_rebuilding) {
        m_wizard->reject();
        // A new or changed card goes among all the others.
        m_staged.placeAll();
    }
    Card card;
    card.id = nextId();
    card.number = ui->verticalLayout_content->count() + m_staged.waitingCount();
    const QString id = QString::number(card.id);
    // Built under a holder without style sheets, polished there and then moved into the card
    // area: made under the area, each widget matched the sheets when made and again when
    // polished.
    card.frame = new QFrame(m_unstyled.get());
    card.frame->setObjectName(QStringLiteral("frame_") + id);
    // Narrow enough for the editor's page area on a small screen: wider, the card's right end
    // with its edit and delete buttons went out of view.
    card.frame->setMinimumSize(720, 95);
    // The look comes from the one sheet of the card area (cardSheet): a sheet of its own per
    // widget is parsed and polished once per widget.
    // Its texts take the card's font: set once here, not once per label.
    card.frame->setFont(m_font14);
    auto *outer = new QGridLayout(card.frame);
    outer->setObjectName(gridPrefix + QString::number(card.number));
    card.grid = new QGridLayout();
    card.grid->setObjectName(QStringLiteral("gridLayoutTiMu_%1").arg(card.number));
    outer->addLayout(card.grid, 0, 0, 1, 1);

    QLabel *title = contentLabel(card, labelPrefix + QString::number(card.number),
                                 QStringLiteral("【%1】%2").arg(g_curTiMuInfo.strLeiXing, text));
    card.grid->addWidget(title, 0, 0, 1, 4);

    // The buttons sit in a layout of the card, not a frame of their own: a widget fewer a card.
    auto *stripLayout = new QHBoxLayout();
    stripLayout->setObjectName(QStringLiteral("horizontalLayoutBianJi_%1").arg(card.number));
    const int margin = card.frame->style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, card.frame);
    stripLayout->setContentsMargins(margin, margin, margin, margin);
    auto *edit = new ExerciseCardButton(m_editPicture, m_editHoverPicture, card.frame);
    edit->setObjectName(QStringLiteral("label_bianJi_") + id);
    ControlRole::set(edit, QStringLiteral("edit"), id);
    edit->setFixedSize(52, 22);
    edit->setCursor(Qt::PointingHandCursor);
    auto *remove = new ExerciseCardButton(m_removePicture, m_removeHoverPicture, card.frame);
    remove->setObjectName(QStringLiteral("label_shanchu_") + id);
    ControlRole::set(remove, QStringLiteral("delete"), id);
    remove->setFixedSize(52, 22);
    remove->setCursor(Qt::PointingHandCursor);
    stripLayout->addWidget(edit);
    stripLayout->addWidget(remove);
    edit->installEventFilter(this);
    remove->installEventFilter(this);
    outer->addLayout(stripLayout, 0, 1, 1, 1);
    outer->setColumnMinimumWidth(1, 150);
    return card;
}

QLabel *CLianXiTiMuDialog::contentLabel(const Card &card, const QString &name, const QString &text)
{
    auto *label = new QLabel(card.frame);
    label->setObjectName(name);
    label->setPalette(m_textPalette);
    label->setWordWrap(true);
    // The teacher's text is shown as typed, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

void CLianXiTiMuDialog::endCard(const Card &card, int footerRow, struLianXiTiMu record)
{
    const int n = card.number;
    auto *footer = new ExerciseCardFooter(card.frame);
    footer->setObjectName(QStringLiteral("horizontalFrameXiaBiao_%1").arg(n));
    footer->setFixedHeight(22);
    footer->setFont(m_footerFont);
    footer->setPalette(m_footerPalette);
    const struct
    {
        const char *name;
        int width;
        QString caption;
        QString text;
    } parts[] = {
        {"label_nianji_%1", 80, tr("所属年级："), g_curTiMuInfo.strNianJi},
        {"label_kewen_%1", 80, tr("所属课文："), g_curTiMuInfo.strKeWen},
        {"label_nandu_%1", 80, tr("难易程度："), g_curTiMuInfo.strNanDu},
        {"label_kaodian_%1", 60, tr("知识点："), g_curTiMuInfo.strKaoDian},
    };
    for (const auto &part : parts) {
        QLabel *label = footer->addPart(part.caption, part.width, QString::fromLatin1(part.name).arg(n), part.text);
        label->setPalette(m_footerPalette);
    }
    card.grid->addWidget(footer, footerRow, 0, 1, 4);

    // A finished edit replaces the old card and question in their place; anything else is
    // appended (cards of a rebuild too, whatever the wizard last did).
    const bool replacing = !m_rebuilding && g_tiMuMode == QLatin1String("edit");
    int at = ui->verticalLayout_content->count() - 1;
    if (replacing) {
        deleteLianXiTiMu(QStringLiteral("frame_") + QString::number(g_editTiMuId));
        at = qBound(0, g_editTiMuIndex, ui->verticalLayout_content->count() - 1);
    }
    if (m_rebuilding) {
        // Out of the first screen: placed once the page has been painted.
        m_staged.add([this, frame = QPointer<QFrame>(card.frame)] {
            if (frame)
                placeCard(frame);
        });
    } else {
        card.frame->ensurePolished();
        ui->verticalLayout_content->insertWidget(at, card.frame);
        // A rebuild shows its cards with the area: showing each lays out every card before it.
        if (!m_rebuilding)
            card.frame->show();
    }

    record.iTiMuId = card.id;
    setTiMuInfo(record, g_curTiMuInfo);
    if (replacing && g_editTiMuIndex >= 0 && g_editTiMuIndex <= g_lianXiTiMuList.size()) {
        QList<struLianXiTiMu> list = g_lianXiTiMuList;
        list.insert(g_editTiMuIndex, record);
        setLianXiTiMuList(list);
    } else {
        // Appended in place: a copy of the list per card makes a rebuild quadratic.
        g_lianXiTiMuList.append(record);
    }
    if (!m_rebuilding)
        updateHeader();
}

void CLianXiTiMuDialog::addPanDuanTiToLianXiSlot()
{
    const struPanDuanTi input = g_panDuanTi;
    const Card card = beginCard(QStringLiteral("gridLayoutPanFrame_"), QStringLiteral("label_timu_panduan_"),
                                input.strTiMu);
    const QString marker = tr("（正确答案）");
    QLabel *ok = contentLabel(card, QStringLiteral("label_daan_ok_%1").arg(card.number),
                              tr("A.正确") + (input.iPanDuanDaAn == 1 ? marker : QString()));
    QLabel *no = contentLabel(card, QStringLiteral("label_daan_no_%1").arg(card.number),
                              tr("B.错误") + (input.iPanDuanDaAn == 1 ? QString() : marker));
    card.grid->addWidget(ok, 1, 0, 1, 1);
    card.grid->addWidget(no, 1, 1, 1, 1);
    struLianXiTiMu record;
    record.strTiMu = input.strTiMu;
    record.iPanDuanDaAn = input.iPanDuanDaAn;
    endCard(card, 2, record);
}

void CLianXiTiMuDialog::addTianKongTiToLianXiSlot()
{
    const struTianKongTi input = g_tianKongTi;
    QString text = input.strTiMu;
    text.replace(QStringLiteral("()"), QStringLiteral("_"));
    const Card card = beginCard(QStringLiteral("gridLayoutTianFrame_"), QStringLiteral("label_timu_tianKong_"), text);
    QString answers = tr("答案：") + input.strDaAn;
    answers.replace(QLatin1Char('/'), QLatin1Char(','));
    card.grid->addWidget(contentLabel(card, QStringLiteral("label_daan_tianKong_%1").arg(card.number), answers), 1, 0,
                         1, 1);
    struLianXiTiMu record;
    record.strTiMu = text;
    record.strDaAn = input.strDaAn;
    endCard(card, 2, record);
}

void CLianXiTiMuDialog::addXuanZeTiToLianXiSlot()
{
    const struXuanZeTi input = g_xuanZeTi;
    m_iRow = 0;
    const Card card = beginCard(QStringLiteral("gridLayoutXuanFrame_"), QStringLiteral("label_timu_duoxuan_"),
                                input.strTiMu);
    ++m_iRow;
    const int placing = selType();
    const int count = input.xuanXiangList.size();
    for (int i = 0; i < count; ++i) {
        bool correct = false;
        for (const QString &answer : input.daAnList)
            correct = correct || answer.toInt() == i + 1;
        const QString text = input.xuanXiangList.at(i) + (correct ? tr("（正确答案）") : QString());
        const QString name = QStringLiteral("label_daan_%1_%2").arg(card.number).arg(i + 1);
        if (placing == 1) {
            card.grid->addWidget(contentLabel(card, name, text), 1, i, 1, 1);
        } else if (placing == 2) {
            m_iRow = i / 2 + 1;
            card.grid->addWidget(contentLabel(card, name, text), m_iRow, i % 2, 1, 1);
        } else if (placing == 3) {
            card.grid->addWidget(contentLabel(card, name, text), m_iRow++, 0, 1, 1);
        }
    }
    if (placing == 1)
        m_iRow = 1;
    else if (placing == 2)
        m_iRow = count > 0 ? (count - 1) / 2 + 1 : 1;
    else if (placing == 3)
        m_iRow = count;
    else
        m_iRow = 0;
    struLianXiTiMu record;
    record.strTiMu = input.strTiMu;
    record.xuanXiangList = input.xuanXiangList;
    record.daAnList = input.daAnList;
    endCard(card, m_iRow + 1, record);
}

void CLianXiTiMuDialog::addXuanZeTianKongToLianXiSlot()
{
    const struXuanZeTianKong input = g_xuanZeTianKong;
    m_iRow = 0;
    const Card card = beginCard(QStringLiteral("gridLayoutXuanTianFrame_"), QStringLiteral("label_timu_duoxuan_"),
                                input.strTiMu);
    ++m_iRow;
    QString words;
    for (const QString &answer : input.xuanTianDaAnList) {
        for (const QString &word : answer.split(QLatin1Char(',')))
            words += word + QLatin1Char(' ');
    }
    card.grid->addWidget(contentLabel(card, QStringLiteral("label_daan_%1").arg(card.number), words), m_iRow++, 0, 1, 4);
    for (int j = 0; j < input.xuanTianNeiRongList.size(); ++j) {
        card.grid->addWidget(contentLabel(card, QStringLiteral("label_daan_%1_%2").arg(card.number).arg(j + 1),
                                          input.xuanTianNeiRongList.at(j)),
                             m_iRow++, 0, 1, 4);
    }
    struLianXiTiMu record;
    record.strTiMu = input.strTiMu;
    record.xuanTianNeiRongList = input.xuanTianNeiRongList;
    record.xuanTianDaAnList = input.xuanTianDaAnList;
    endCard(card, m_iRow + 1, record);
}

void CLianXiTiMuDialog::setLianXiTiMuLayout(QList<struLianXiTiMu> list)
{
    dropCards();
    m_rebuilding = true;
    // The cards are shown with the area in one pass, not one by one.
    m_staged.begin(ui->scrollAreaWidgetContents, kFirstCards);
    const int cardsBefore = g_lianXiTiMuList.size();
    g_lianXiTiMuList.reserve(cardsBefore + list.size());
    for (const struLianXiTiMu &q : qAsConst(list)) {
        if (q.iLeiXing < kDanXuan || q.iLeiXing > kXuanZeTianKong)
            continue;
        struTiMuInfo info = tiMuInfoOf(q);
        info.strLeiXing = leiXingName(q.iLeiXing);
        setCurTiMuInfo(info);
        switch (q.iLeiXing) {
        case kDanXuan:
        case kDuoXuan:
            g_xuanZeTi = {q.strTiMu, q.xuanXiangList, q.daAnList};
            addXuanZeTiToLianXiSlot();
            break;
        case kPanDuan:
            g_panDuanTi = {q.strTiMu, q.iPanDuanDaAn};
            addPanDuanTiToLianXiSlot();
            break;
        case kTianKong:
            g_tianKongTi = {q.strTiMu, q.strDaAn};
            addTianKongTiToLianXiSlot();
            break;
        case kXuanZeTianKong: {
            QStringList answers = q.xuanTianDaAnList;
            if (answers.isEmpty() && !q.strDaAn.isEmpty())
                answers = ExercisePageFile::xuanTianAnswers(q.strDaAn, q.xuanTianNeiRongList);
            g_xuanZeTianKong = {q.strTiMu, q.xuanTianNeiRongList, answers};
            addXuanZeTianKongToLianXiSlot();
            break;
        }
        }
    }
    m_rebuilding = false;
    m_staged.end();
    // As the last card built would have left it.
    if (cardsBefore != g_lianXiTiMuList.size())
        updateHeader();
}

void CLianXiTiMuDialog::deleteLianXiTiMu(const QString &strObjName)
{
    const QString id = idText(strObjName);
    const QString frameName = QStringLiteral("frame_") + id;
    for (QFrame *card : cards()) {
        if (card->objectName() == frameName)
            removeCard(card);
    }
    QList<struLianXiTiMu> list = g_lianXiTiMuList;
    bool ok = false;
    const int number = id.toInt(&ok);
    for (int i = 0; ok && i < list.size(); ++i) {
        if (list.at(i).iTiMuId == number) {
            list.removeAt(i);
            break;
        }
    }
    setLianXiTiMuList(list);
    updateHeader();
}

bool CLianXiTiMuDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const QString action = ControlRole::action(watched);
        if (action == QLatin1String("edit")) {
            qDebug() << "strObjName:" << watched->objectName();
            bool ok = false;
            const int id = ControlRole::row(watched).toInt(&ok);
            if (ok) {
                g_editTiMuId = id;
                g_tiMuMode = QStringLiteral("edit");
                m_wizard->initAddTiMu();
                DialogRunner::exec(m_wizard);
            }
        } else if (action == QLatin1String("delete")) {
            deleteLianXiTiMu(watched->objectName());
        }
    }
    return CPageEditorBase::eventFilter(watched, event);
}
