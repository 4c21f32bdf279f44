/*
 * Runs the count-down as a small state machine: setCountDownState is the one place that changes
 * the state, and it brings locks, colours, button page and timer into line with it. The digits are
 * both input and display. Starting reads them into m_minutes and m_seconds, and each tick lowers
 * those numbers and writes them back, so a continued count-down can read the remaining time from
 * the digits again.
 */
#include "vemowhiteboardcountdowndialog.h"
#include "vemowhiteboard_countdownspinbox.h"
#include "vemowhiteboardpanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// The page has no layout, so the button stays at exactly this place.
QToolButton *pageButton(QWidget *page, const char *name, const QString &text, const QRect &place)
{
    auto *button = new QToolButton(page);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setGeometry(place);
    return button;
}

QToolButton *cornerButton(QWidget *parent, const char *name, const char *icon, const QRect &place)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumSize(32, 32);
    button->setIcon(QIcon(VEMOWhiteBoardPanel::imagePath(icon)));
    button->setIconSize(QSize(32, 32));
    button->setGeometry(place);
    return button;
}

} // namespace

VEMOWhiteBoardCountDownDialog::VEMOWhiteBoardCountDownDialog(QWidget *parent)
    : QDialog(parent), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("VEMOWhiteBoardCountDownDialog"));
    setWindowTitle(tr("Dialog"));
    resize(518, 418);
    QFont dialogFont = font();
    dialogFont.setPointSize(18);
    setFont(dialogFont);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("widget_background"));
    grid->addWidget(background, 0, 0);

    m_closeButton = cornerButton(background, "toolButton_close", "whiteboard_toolbar/btn_close.png",
                                 QRect(450, 20, 37, 32));
    m_minButton = cornerButton(background, "toolButton_min", "whiteboard_toolbar/btn_min.png", QRect(410, 20, 37, 32));
    auto *title = new QLabel(tr("计时器"), background);
    title->setObjectName(QStringLiteral("label_title"));
    title->setAlignment(Qt::AlignCenter);
    QFont titleFont = title->font();
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setGeometry(90, 20, 321, 31);

    auto *setTime = new QWidget(background);
    setTime->setObjectName(QStringLiteral("widget_setTime"));
    setTime->setGeometry(20, 80, 461, 191);
    auto *row = new QHBoxLayout(setTime);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const char *digitNames[4] = {"spinBox_minuteDecades", "spinBox_minuteBits", "spinBox_secondDecades",
                                 "spinBox_secondBits"};
    // The array order, minute tens to second ones, is what readDigits, shownTime and the tick rely
    // on.
    for (int i = 0; i < 4; ++i) {
        m_digits[i] = new VEMOWhiteBoard_CountDownSpinBox(setTime);
        m_digits[i]->setObjectName(QLatin1String(digitNames[i]));
    }
    m_colon = new QLabel(QStringLiteral(":"), setTime);
    m_colon->setObjectName(QStringLiteral("label_colon"));
    m_colon->setAlignment(Qt::AlignCenter);
    QFont colonFont = m_colon->font();
    colonFont.setPointSize(78);
    m_colon->setFont(colonFont);
    row->addWidget(m_digits[0]);
    row->addWidget(m_digits[1]);
    row->addWidget(m_colon);
    row->addWidget(m_digits[2]);
    row->addWidget(m_digits[3]);

    m_pages = new QStackedWidget(background);
    m_pages->setObjectName(QStringLiteral("stackedWidget_buttons"));
    m_pages->setGeometry(20, 290, 461, 91);
    // Created without a parent, as the stack takes ownership in addWidget.
    auto *pageSetTime = new QWidget;
    pageSetTime->setObjectName(QStringLiteral("page_setTime"));
    auto *pageFinished = new QWidget;
    pageFinished->setObjectName(QStringLiteral("page_finished"));
    auto *pageCountDown = new QWidget;
    pageCountDown->setObjectName(QStringLiteral("page_countDown"));
    // The order of adding fixes the page numbers used in setCountDownState: 0 set time, 1
    // finished, 2 counting. They are not the State values, where Counting is 1 and Finished is 3.
    m_pages->addWidget(pageSetTime);
    m_pages->addWidget(pageFinished);
    m_pages->addWidget(pageCountDown);
    m_start = pageButton(pageSetTime, "toolButton_startCountDown", tr("开始计时"), QRect(10, 10, 441, 61));
    m_restart = pageButton(pageFinished, "toolButton_reCountDown", tr("重新开始"), QRect(10, 10, 441, 61));
    m_reset = pageButton(pageCountDown, "toolButton_stop", tr("重置"), QRect(10, 10, 211, 61));
    m_pause = pageButton(pageCountDown, "toolButton_pause", tr("暂停"), QRect(240, 10, 211, 61));

    // Without a frame there is no title bar to drag, which is why the mouse handlers below move
    // the window.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Single shot: each tick arms the next one itself, so the count-down ends simply by not
    // starting the timer again.
    m_timer->setSingleShot(true);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &VEMOWhiteBoardCountDownDialog::onTimerTimeout);
    setStyleSheet(QStringLiteral(
        "#widget_background{background:#ffffff;border-radius:7px;}"
        ".VEMOWhiteBoard_CountDownSpinBox{qproperty-fontPixelSize:56;}#label_title{font-size:28px;}"
        "#toolButton_startCountDown,#toolButton_stop,#toolButton_pause,#toolButton_reCountDown {border:none;"
        "background:#0099FF;border-radius:5px;color:#ffffff;font-weight:bold;}"
        "#toolButton_startCountDown::hover,#toolButton_stop::hover,#toolButton_pause::hover,"
        "#toolButton_reCountDown::hover {background:#0099ee;}#toolButton_close,#toolButton_min "
        "{background:transparent;border:none;}#toolButton_close::hover,#toolButton_min::hover "
        "{background:#f0f0f0;}"));
    applyWhiteBoardShadow(this);

    // Closing leaves the state and timer alone, so a running count-down goes on.
    connect(m_closeButton, &QToolButton::clicked, this, &QDialog::close);
    connect(m_minButton, &QToolButton::clicked, this, &VEMOWhiteBoardCountDownDialog::minButtonClicked);
    connect(m_start, &QToolButton::clicked, this, &VEMOWhiteBoardCountDownDialog::start);
    connect(m_pause, &QToolButton::clicked, this, &VEMOWhiteBoardCountDownDialog::pauseOrContinue);
    // Reset does not restore the time first entered: the digits keep what was left and become
    // editable.
    connect(m_reset, &QToolButton::clicked, this, [this]() { setCountDownState(SettingTime); });
    connect(m_restart, &QToolButton::clicked, this, [this]() { setCountDownState(SettingTime); });
    // Must come last, since it touches the digits, colon, pages, pause button and timer.
    setCountDownState(SettingTime);
}

VEMOWhiteBoardCountDownDialog::~VEMOWhiteBoardCountDownDialog() = default;

// Reads the digits themselves, so it follows edits at once, while minutes() and seconds() change
// only on a start or a tick.
QString VEMOWhiteBoardCountDownDialog::shownTime() const
{
    return QStringLiteral("%1%2:%3%4")
        .arg(m_digits[0]->value())
        .arg(m_digits[1]->value())
        .arg(m_digits[2]->value())
        .arg(m_digits[3]->value());
}

// Digits 0, 5, 3, 0 give 5 minutes and 30 seconds. The seconds may exceed 59: 00:75 is taken as 75
// seconds and counts down through 74.
void VEMOWhiteBoardCountDownDialog::readDigits()
{
    m_minutes = 10 * m_digits[0]->value() + m_digits[1]->value();
    m_seconds = 10 * m_digits[2]->value() + m_digits[3]->value();
}

void VEMOWhiteBoardCountDownDialog::start()
{
    readDigits();
    // At 00:00 the button does nothing and the time stays editable.
    if (m_minutes > 0 || m_seconds > 0)
        setCountDownState(Counting);
}

void VEMOWhiteBoardCountDownDialog::pauseOrContinue()
{
    if (m_state == Counting)
        setCountDownState(Paused);
    else if (m_state == Paused)
        setCountDownState(Counting);
}

void VEMOWhiteBoardCountDownDialog::setCountDownState(int state)
{
    m_state = state;
    // The digits can be edited only while the time is being set, so nothing but the tick changes
    // them during a run or a pause.
    for (VEMOWhiteBoard_CountDownSpinBox *digit : m_digits)
        digit->setLocked(state != SettingTime);
    const QColor colour = state == Finished ? QColor(Qt::red) : QColor(Qt::black);
    m_colon->setStyleSheet(state == Finished ? QStringLiteral("color:red;") : QStringLiteral("color:black;"));
    for (VEMOWhiteBoard_CountDownSpinBox *digit : m_digits)
        digit->setTextColor(colour);
    // Pausing returns before the switch, so the counting page with its reset and pause buttons
    // stays up and only the caption changes.
    if (state == Paused) {
        m_pause->setText(tr("Continue"));
        m_timer->stop();
        return;
    }
    m_pause->setText(tr("Pause"));
    switch (state) {
    case SettingTime:
        m_timer->stop();
        m_pages->setCurrentIndex(0);
        break;
    case Counting:
        // Starts a full interval, also after a pause: the part of a second already elapsed is not
        // carried over.
        m_timer->start();
        m_pages->setCurrentIndex(2);
        readDigits();
        break;
    case Finished:
        m_timer->stop();
        m_pages->setCurrentIndex(1);
        break;
    default:
        break;
    }
}

void VEMOWhiteBoardCountDownDialog::onTimerTimeout()
{
    // Only a running count-down ticks: a tick that was already under way when it was paused,
    // reset or finished changes nothing, so the end is announced once.
    if (m_state != Counting)
        return;
    // Without this, a tick at 00:00 would borrow from the minutes and take them to -1.
    if (m_minutes <= 0 && m_seconds <= 0)
        return;
    if (m_seconds > 0) {
        --m_seconds;
    } else {
        // Borrows a minute: 02:00 becomes 01:59.
        m_seconds = 59;
        --m_minutes;
    }
    // Splits each number into ones and tens: 12 minutes give 2 and 1. Four digits hold at most 99
    // for either part, so each result fits its field.
    m_digits[1]->setValue(m_minutes % 10);
    m_digits[0]->setValue(m_minutes / 10);
    m_digits[3]->setValue(m_seconds % 10);
    m_digits[2]->setValue(m_seconds / 10);
    // Sent before the state changes, so a receiver of the last tick, 0 and 0, still finds state()
    // at Counting.
    emit countDownTimerTimeout(m_minutes, m_seconds);
    if (m_minutes <= 0 && m_seconds <= 0)
        setCountDownState(Finished);
    else
        m_timer->start();
}

void VEMOWhiteBoardCountDownDialog::showAndRefresh()
{
    show();
    // The dialog is the timer's context object, so the call is dropped if the dialog is destroyed
    // within the 100 ms.
    QTimer::singleShot(100, this, [this]() {
        const QList<QWidget *> descendants = findChildren<QWidget *>();
        for (QWidget *widget : descendants)
            widget->repaint();
    });
}

void VEMOWhiteBoardCountDownDialog::mousePressEvent(QMouseEvent *event)
{
    // Presses on the background or title reach the dialog as the child widgets there ignore them;
    // a button keeps its own press and starts no drag.
    if (event->buttons() & Qt::LeftButton) {
        m_dragging = true;
        m_pressOffset = event->pos();
    }
    QDialog::mousePressEvent(event);
}

void VEMOWhiteBoardCountDownDialog::mouseMoveEvent(QMouseEvent *event)
{
    // Moves by the distance from the pressed point: pressed at 50 and now at 60, the window shifts
    // by 10, which puts the pointer back over 50.
    if (m_dragging)
        move(pos() + event->pos() - m_pressOffset);
    QDialog::mouseMoveEvent(event);
}

void VEMOWhiteBoardCountDownDialog::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}

void VEMOWhiteBoardCountDownDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
}
