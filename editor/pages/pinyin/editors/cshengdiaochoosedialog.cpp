/*
 * Shows a frameless popup of tone choices and hands the picked one back through the global
 * g_shengDiaoText. The constructor builds an empty grid, so setShengDiaoLayout has to be called to
 * fetch the rows and make the radios. Presses on the two plain labels that serve as buttons arrive
 * in eventFilter, which reads the checked radio and ends the dialog.
 */
#include "cshengdiaochoosedialog.h"
#include "ui_cshengdiaochoosedialog.h"

#include "controlrole.h"
#include "editorglobals.h"
#include "flowlayout.h"
#include "pinyinlookups.h"
#include "pinyinresources.h"

#include <QButtonGroup>
#include <QColor>
#include <QEvent>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QRadioButton>

CShengDiaoChooseDialog::CShengDiaoChooseDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CShengDiaoChooseDialog)
{
    initPinYinResources();
    ui->setupUi(this);
    setObjectName(QStringLiteral("CShengDiaoChooseDialog"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    auto *shadow = new QGraphicsDropShadowEffect(ui->widget_bg);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(QStringLiteral("#bcbcbc")));
    shadow->setBlurRadius(10);
    ui->widget_bg->setGraphicsEffect(shadow);
    ui->verticalLayout->setContentsMargins(3, 0, 3, 3);

    font.setFamily(QStringLiteral("微软雅黑"));
    font.setPixelSize(12);
    flowLayout = new FlowLayout(ui->widget_shengdiao, 0, 15, 15);
    buttonGroup = new QButtonGroup(this);
    buttonGroup->setExclusive(true);

    ui->label_popup_close->installEventFilter(this);
    ui->label_queding->installEventFilter(this);
}

CShengDiaoChooseDialog::~CShengDiaoChooseDialog()
{
    delete ui;
}

void CShengDiaoChooseDialog::setShengDiaoLayout()
{
    if (bShengDiaoFilled)
        return;
    const QList<struYinBiaoInfo> rows = PinYinLookups::allTones();
    for (int i = 0; i < rows.size() && i < kMaxChoices; ++i)
        addShengDiaoRadio(rows.at(i));
    // An empty or failed reply makes nothing: the next opening asks again.
    bShengDiaoFilled = !rows.isEmpty();
}

void CShengDiaoChooseDialog::addShengDiaoRadio(const struYinBiaoInfo &info)
{
    // The running counter comes first so that object names stay distinct even if two rows carry
    // the same id: the third choice made, with id 7, becomes "3_7".
    const QString id = QStringLiteral("%1_%2").arg(++m_choiceCounter).arg(info.id);
    auto *frame = new QFrame(ui->widget_shengdiao);
    frame->setObjectName(QStringLiteral("frame_") + id);
    frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    frame->setMinimumSize(50, 20);
    frame->setMaximumWidth(70);
    font.setPixelSize(14);
    auto *radio = new QRadioButton(frame);
    radio->setObjectName(QStringLiteral("radio_") + id);
    ControlRole::set(radio, QStringLiteral("tone"), info.id);
    radio->setText(info.shengdiao);
    radio->setFont(font);
    // Each radio has a frame of its own as parent, and Qt's built-in exclusivity works only among
    // siblings. Without the shared group several tones could be checked at once.
    buttonGroup->addButton(radio);
    flowLayout->addWidget(frame);
}

QList<QRadioButton *> CShengDiaoChooseDialog::choices() const
{
    QList<QRadioButton *> list;
    // Walking the layout rather than the widget's children gives the radios in the order in which
    // they were added to the grid.
    for (int i = 0; i < flowLayout->count(); ++i) {
        QWidget *frame = flowLayout->itemAt(i)->widget();
        if (!frame)
            continue;
        for (QRadioButton *radio : frame->findChildren<QRadioButton *>()) {
            if (ControlRole::is(radio, "tone"))
                list << radio;
        }
    }
    return list;
}

bool CShengDiaoChooseDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    if (watched == ui->label_popup_close) {
        reject();
    } else if (watched == ui->label_queding) {
        // Cleared first, so confirming with nothing checked yields an empty text and not the tone
        // of an earlier opening.
        g_shengDiaoText.clear();
        for (QRadioButton *radio : choices()) {
            if (radio->isChecked()) {
                g_shengDiaoText = radio->text();
                break;
            }
        }
        accept();
    }
    // The press is never swallowed; the label still gets it after the dialog has been told to
    // close.
    return false;
}
