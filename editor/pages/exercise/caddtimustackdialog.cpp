/*
 * Runs the question wizard as one frameless dialog whose classification page and four content
 * pages share a stacked layout. initAddTiMu settles between new and edit mode through the shared
 * globals, prepares the pages and shows the classification. That page's signal brings the chosen
 * type to addTiMuInfoXiaSlot, which remembers it and hands over to the matching show method; the
 * content pages' back signals return to the classification. The remembered type also lets
 * typedText find the page in work while the classification is on show.
 */
#include "caddtimustackdialog.h"
#include "ui_caddtimustackdialog.h"

#include "caddpanduantidialog.h"
#include "caddtiankongtidialog.h"
#include "caddtimuinfodialog.h"
#include "caddxuanzetiankongdialog.h"
#include "caddxuanzetidialog.h"
#include "exerciseglobals.h"
#include "exerciseresources.h"
#include "firstfieldfocus.h"
#include "popuplook.h"

#include <QDebug>
#include <QEvent>
#include <QLineEdit>
#include <QStackedLayout>
#include <QTextEdit>

#include <functional>

CAddTiMuStackDialog::CAddTiMuStackDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CAddTiMuStackDialog)
{
    initExerciseResources();
    ui->setupUi(this);
    PopupLook::apply(this, ui->widget_bg);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    ui->gridLayout->setContentsMargins(3, 0, 3, 3);

    // The pages are created without a parent; adding them to the stack gives them to
    // widget_content, so they are destroyed together with the dialog.
    m_xuanZeTi = new CAddXuanZeTiDialog();
    m_panDuanTi = new CAddPanDuanTiDialog();
    m_tianKongTi = new CAddTianKongTiDialog();
    m_xuanZeTianKong = new CAddXuanZeTianKongDialog();
    m_tiMuInfo = new CAddTiMuInfoDialog();
    m_stack = new QStackedLayout(ui->widget_content);
    for (QDialog *step : {static_cast<QDialog *>(m_tiMuInfo), static_cast<QDialog *>(m_xuanZeTi),
                          static_cast<QDialog *>(m_panDuanTi), static_cast<QDialog *>(m_tianKongTi),
                          static_cast<QDialog *>(m_xuanZeTianKong)}) {
        // A step is a page of the stack, not a window of its own.
        step->setWindowFlags(Qt::Widget);
        m_stack->addWidget(step);
    }
    // A step shown again would take back the widget it had the last time.
    connect(m_stack, &QStackedLayout::currentChanged, this, [this] { FirstFieldFocus::give(m_stack->currentWidget()); });

    connect(m_tiMuInfo, &CAddTiMuInfoDialog::addTiMuInfoXia, this, &CAddTiMuStackDialog::addTiMuInfoXiaSlot);
    connect(m_xuanZeTi, &CAddXuanZeTiDialog::addXuanZeTiShang, this, &CAddTiMuStackDialog::showTiMuInfoDialog);
    connect(m_panDuanTi, &CAddPanDuanTiDialog::addPanDuanTiShang, this, &CAddTiMuStackDialog::showTiMuInfoDialog);
    connect(m_tianKongTi, &CAddTianKongTiDialog::addTianKongTiShang, this, &CAddTiMuStackDialog::showTiMuInfoDialog);
    connect(m_xuanZeTianKong, &CAddXuanZeTianKongDialog::addXuanZeTianKongShang, this,
            &CAddTiMuStackDialog::showTiMuInfoDialog);
    // A label has no click signal, so its mouse press is caught in eventFilter.
    ui->label_popup_close->installEventFilter(this);
}

CAddTiMuStackDialog::~CAddTiMuStackDialog()
{
    delete ui;
}

QWidget *CAddTiMuStackDialog::currentStep() const
{
    return m_stack->currentWidget();
}

// Single and multiple choice share one page. A type outside the list gives null, which typedText
// has to allow for.
QWidget *CAddTiMuStackDialog::contentStep(int iLeiXing) const
{
    switch (iLeiXing) {
    case kDanXuan:
    case kDuoXuan:
        return m_xuanZeTi;
    case kPanDuan:
        return m_panDuanTi;
    case kTianKong:
        return m_tianKongTi;
    case kXuanZeTianKong:
        return m_xuanZeTianKong;
    default:
        return nullptr;
    }
}

QString CAddTiMuStackDialog::typedText() const
{
    // After a step back the classification is current, but the typed text still sits in the page
    // of m_iLeiXing. With no such page both loops run over empty lists and the result is an empty
    // string.
    const QWidget *step = currentStep() != m_tiMuInfo ? currentStep() : contentStep(m_iLeiXing);
    QStringList texts;
    for (const QLineEdit *line : step ? step->findChildren<QLineEdit *>() : QList<QLineEdit *>()) {
        if (!line->text().isEmpty())
            texts << line->text();
    }
    for (const QTextEdit *edit : step ? step->findChildren<QTextEdit *>() : QList<QTextEdit *>()) {
        if (!edit->toPlainText().isEmpty())
            texts << edit->toPlainText();
    }
    // Line edits come before text edits whatever their place on the page, and empty ones are
    // skipped: fields "A", "" and "B" give "A / B".
    return texts.join(QStringLiteral(" / "));
}

void CAddTiMuStackDialog::confirmTyped()
{
    const struct
    {
        QWidget *step;
        std::function<void()> finish;
    } finishes[] = {
        {m_xuanZeTi, [this] { m_xuanZeTi->addXuanZeTiWanCheng(); }},
        {m_panDuanTi, [this] { m_panDuanTi->addPanDuanTiWanCheng(); }},
        {m_tianKongTi, [this] { m_tianKongTi->addTianKongTiWanCheng(); }},
        {m_xuanZeTianKong, [this] { m_xuanZeTianKong->addXuanZeTianKongWanCheng(); }},
    };
    // Runs the same finish as the page's own button, so its checks apply here too and incomplete
    // input is not handed on.
    for (const auto &f : finishes) {
        if (f.step == currentStep())
            f.finish();
    }
}

void CAddTiMuStackDialog::initAddTiMu()
{
    if (g_tiMuMode == QLatin1String("edit")) {
        bool found = false;
        for (int i = 0; i < g_lianXiTiMuList.size(); ++i) {
            // The first question with the wanted id wins. Its position and a copy go into the
            // globals, and the copy is what a content page fills its fields from.
            if (g_lianXiTiMuList.at(i).iTiMuId == g_editTiMuId) {
                g_editTiMuIndex = i;
                g_editLianXiTiMu = g_lianXiTiMuList.at(i);
                m_iLeiXing = g_editLianXiTiMu.iLeiXing;
                qDebug() << "lianxiti:" << g_editLianXiTiMu.strTiMu << "editIndex:" << i;
                found = true;
                break;
            }
        }
        // A question that is gone cannot be changed: the wizard adds a new one instead.
        if (!found)
            g_tiMuMode = QStringLiteral("new");
    }
    // The fallback to "new" has to be settled before this point, because the pages read g_tiMuMode
    // when they are prepared or shown.
    m_panDuanTi->startOpening();
    m_tianKongTi->startOpening();
    m_xuanZeTi->startOpening();
    m_xuanZeTianKong->startOpening();
    m_tiMuInfo->initTiMuInfo();
    showTiMuInfoDialog();
}

void CAddTiMuStackDialog::setTitles(const QString &type)
{
    ui->label_title_leixing->setText(QStringLiteral("-") + type);
    setWindowTitle(type);
}

void CAddTiMuStackDialog::addTiMuInfoXiaSlot(int iLeiXing)
{
    // The check relies on the type constants running without gaps from kDanXuan to
    // kXuanZeTianKong.
    if (iLeiXing < kDanXuan || iLeiXing > kXuanZeTianKong)
        return;
    // Stored before the page is shown, since showXuanZeTiDialog passes it on to tell single from
    // multiple choice. The titles are also set here because that method, unlike the other three,
    // does not set them itself.
    m_iLeiXing = iLeiXing;
    setTitles(leiXingName(iLeiXing));
    switch (iLeiXing) {
    case kDanXuan:
    case kDuoXuan:
        showXuanZeTiDialog();
        break;
    case kPanDuan:
        showPanDuanTiDialog();
        break;
    case kTianKong:
        showTianKongTiDialog();
        break;
    case kXuanZeTianKong:
        showXuanZeTianKongDialog();
        break;
    }
}

// Also the target of the content pages' back signals. It leaves m_iLeiXing and the typed fields
// alone, so going forward again can pick up the same work.
void CAddTiMuStackDialog::showTiMuInfoDialog()
{
    setWindowTitle(tr("新建题目"));
    ui->label_title_leixing->clear();
    m_tiMuInfo->setFixedHeight(403);
    m_stack->setCurrentWidget(m_tiMuInfo);
}

void CAddTiMuStackDialog::showXuanZeTiDialog()
{
    setFixedSize(461, 466);
    m_xuanZeTi->initXuanZeTi(m_iLeiXing);
    m_stack->setCurrentWidget(m_xuanZeTi);
}

void CAddTiMuStackDialog::showPanDuanTiDialog()
{
    setTitles(leiXingName(kPanDuan));
    setFixedSize(464, 483);
    m_panDuanTi->initPanDuanTi();
    m_stack->setCurrentWidget(m_panDuanTi);
}

void CAddTiMuStackDialog::showTianKongTiDialog()
{
    setTitles(leiXingName(kTianKong));
    setFixedHeight(491);
    m_tianKongTi->initTianKongTi();
    m_stack->setCurrentWidget(m_tianKongTi);
}

void CAddTiMuStackDialog::showXuanZeTianKongDialog()
{
    setTitles(leiXingName(kXuanZeTianKong));
    setFixedSize(471, 588);
    // Prepared before the page switch: the switch triggers the focus handling, and by then the
    // rows must exist.
    m_xuanZeTianKong->initXuanZeTianKong();
    m_stack->setCurrentWidget(m_xuanZeTianKong);
}

bool CAddTiMuStackDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        qDebug() << "strObjName:" << watched->objectName();
        if (watched == ui->label_popup_close) {
            reject();
            // A cancelled question is dropped at once, so its rows do not turn up in the next
            // opening.
            m_xuanZeTi->clearXuanZeTi();
            m_xuanZeTianKong->clearXuanZeTianKong();
        }
    }
    return QDialog::eventFilter(watched, event);
}
