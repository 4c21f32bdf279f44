/*
 * Runs a countdown in a dialog with two pages, one for entering hours, minutes and seconds and one
 * for watching them run down. start() copies the entry fields into three counters, and each
 * timeout of a one-second timer runs tick(), which takes a second off, redraws and arms the timer
 * again. The pause button works through m_paused, which tick() reads before arming. The stop
 * button and a finished countdown both go through reset(), which returns to the entry page.
 */
#include "countdowndialog.h"

#include "windowshadow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Starts from the widget's own font, so the family and style stay and only the size changes.
QFont bigFont(QWidget *w)
{
    QFont font = w->font();
    font.setPointSize(32);
    return font;
}

// Serves both pages: the entry fields stay editable, and setupForm() makes the display fields
// read-only afterwards.
QLineEdit *timeEdit(QWidget *parent, const QString &objectName)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setMinimumSize(120, 80);
    edit->setFont(bigFont(edit));
    edit->setAlignment(Qt::AlignCenter);
    edit->setText(QStringLiteral("00"));
    return edit;
}

QLabel *unitLabel(QWidget *parent, const QString &objectName, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setFont(bigFont(label));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QToolButton *bigButton(QWidget *parent, const QString &objectName, const QString &text)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setFont(bigFont(button));
    button->setText(text);
    return button;
}

} // namespace

CountDownDialog::CountDownDialog(QWidget *parent) : DropShadowDialog(parent)
{
    // Has to run first, since it creates the widgets that the lines below use and connect.
    setupForm();
    m_stack->setCurrentWidget(m_pageSetTime);
    setTitlebar(m_titlebar);
    shadow()->setShadowWidth(14);
    shadow()->setShadowImage(QStringLiteral(":/resources/images/wnd_shadow.png"));
    connect(m_close, &QToolButton::clicked, this, &QDialog::close);
    setCanResizeByDoubleClickTitlebar(false);
    // The mask admits digits only, two at most, but sets no upper limit of 59: 75 minutes can be
    // entered.
    m_setHour->setInputMask(QStringLiteral("99"));
    m_setMinute->setInputMask(QStringLiteral("99"));
    m_setSecond->setInputMask(QStringLiteral("99"));
    m_timer.setInterval(1000);
    // A single shot, so the countdown goes on only as long as tick() arms the timer again.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CountDownDialog::tick);
    connect(m_start, &QToolButton::clicked, this, &CountDownDialog::start);
    connect(m_pause, &QToolButton::clicked, this, &CountDownDialog::pauseOrContinue);
    connect(m_stop, &QToolButton::clicked, this, &CountDownDialog::reset);
}

void CountDownDialog::setupForm()
{
    setObjectName(QStringLiteral("CountDownDialog"));
    setWindowTitle(tr("Dialog"));
    resize(800, 500);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    m_titlebar = new QWidget(this);
    m_titlebar->setObjectName(QStringLiteral("widget_titlebar"));
    auto *titleRow = new QHBoxLayout(m_titlebar);
    titleRow->setObjectName(QStringLiteral("horizontalLayout"));
    m_title = new QLabel(tr("倒计时"), m_titlebar);
    m_title->setObjectName(QStringLiteral("label_dialogTitle"));
    m_title->setFont(bigFont(m_title));
    titleRow->addWidget(m_title);
    m_close = new QToolButton(m_titlebar);
    m_close->setObjectName(QStringLiteral("toolButton_dialogClose"));
    m_close->setFixedSize(32, 32);
    m_close->setStyleSheet(QStringLiteral(
        "QToolButton{border-image:url(:/resources/images/btn_window_close.png);border-radius:3px;}"
        "QToolButton::hover{background:#ff0000;}"));
    titleRow->addWidget(m_close);
    outer->addWidget(m_titlebar);

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("widget_client"));
    client->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *clientLayout = new QVBoxLayout(client);
    clientLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    clientLayout->setSpacing(0);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(client);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    clientLayout->addWidget(m_stack);
    outer->addWidget(client);

    // Made without a parent; the stack takes ownership when addWidget() is called.
    m_pageSetTime = new QWidget;
    m_pageSetTime->setObjectName(QStringLiteral("page_setTime"));
    m_start = bigButton(m_pageSetTime, QStringLiteral("toolButton_startCountDown"), tr("开始计时"));
    m_start->setGeometry(230, 310, 300, 80);
    auto *entryRow = new QWidget(m_pageSetTime);
    entryRow->setObjectName(QStringLiteral("widget_3"));
    // Pages have no layout of their own, so their parts sit at fixed places meant for the 800
    // pixel width: 70 on the left and 800 - 70 - 661 = 69 on the right.
    entryRow->setGeometry(70, 150, 661, 101);
    auto *entryLayout = new QHBoxLayout(entryRow);
    entryLayout->setObjectName(QStringLiteral("horizontalLayout_4"));
    m_setHour = timeEdit(entryRow, QStringLiteral("lineEdit_setTimeHour"));
    m_setMinute = timeEdit(entryRow, QStringLiteral("lineEdit_setTimeMinute"));
    m_setSecond = timeEdit(entryRow, QStringLiteral("lineEdit_setTimeSecond"));
    m_setSecond->setMaxLength(2);
    entryLayout->addWidget(m_setHour);
    entryLayout->addWidget(unitLabel(entryRow, QStringLiteral("label_2"), tr("时")));
    entryLayout->addWidget(m_setMinute);
    entryLayout->addWidget(unitLabel(entryRow, QStringLiteral("label_3"), tr("分")));
    entryLayout->addWidget(m_setSecond);
    entryLayout->addWidget(unitLabel(entryRow, QStringLiteral("label_4"), tr("秒")));
    m_stack->addWidget(m_pageSetTime);

    m_pageCountDown = new QWidget;
    m_pageCountDown->setObjectName(QStringLiteral("page_countDown"));
    auto *displayRow = new QWidget(m_pageCountDown);
    displayRow->setObjectName(QStringLiteral("widget"));
    displayRow->setGeometry(70, 150, 661, 101);
    auto *displayLayout = new QHBoxLayout(displayRow);
    displayLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_hour = timeEdit(displayRow, QStringLiteral("lineEdit_hour"));
    m_minute = timeEdit(displayRow, QStringLiteral("lineEdit_minute"));
    m_second = timeEdit(displayRow, QStringLiteral("lineEdit_second"));
    m_second->setMaxLength(2);
    // These fields look like the entry fields but are written by updateDisplay() alone, so typing
    // and the edit menu are turned off.
    for (QLineEdit *display : {m_hour, m_minute, m_second}) {
        display->setReadOnly(true);
        display->setContextMenuPolicy(Qt::NoContextMenu);
    }
    displayLayout->addWidget(m_hour);
    displayLayout->addWidget(unitLabel(displayRow, QStringLiteral("label_5"), tr("时")));
    displayLayout->addWidget(m_minute);
    displayLayout->addWidget(unitLabel(displayRow, QStringLiteral("label_6"), tr("分")));
    displayLayout->addWidget(m_second);
    displayLayout->addWidget(unitLabel(displayRow, QStringLiteral("label_7"), tr("秒")));
    auto *buttonRow = new QWidget(m_pageCountDown);
    buttonRow->setObjectName(QStringLiteral("widget_2"));
    buttonRow->setGeometry(0, 310, 801, 101);
    auto *buttonLayout = new QHBoxLayout(buttonRow);
    buttonLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
    m_pause = bigButton(buttonRow, QStringLiteral("toolButton_pause"), tr("暂停"));
    m_stop = bigButton(buttonRow, QStringLiteral("toolButton_stop"), tr("停止"));
    m_pause->setMinimumSize(180, 80);
    m_stop->setMinimumSize(180, 80);
    // Equal expanding spacers on both sides keep the two buttons in the middle of the row.
    buttonLayout->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonLayout->addWidget(m_pause);
    buttonLayout->addWidget(m_stop);
    buttonLayout->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_stack->addWidget(m_pageCountDown);
}

void CountDownDialog::updateDisplay()
{
    // Pads to two digits, so 5 shows as 05 and the text keeps its width.
    m_hour->setText(QString::asprintf("%02d", m_hours));
    m_minute->setText(QString::asprintf("%02d", m_minutes));
    m_second->setText(QString::asprintf("%02d", m_seconds));
}

void CountDownDialog::reset()
{
    m_stack->setCurrentWidget(m_pageSetTime);
    m_hours = m_minutes = m_seconds = 0;
    // start() does not touch this flag. Left set after stopping a paused countdown, it would let
    // the next one tick once and then stand still.
    m_paused = false;
    m_setHour->setText(QStringLiteral("00"));
    m_setMinute->setText(QStringLiteral("00"));
    m_setSecond->setText(QStringLiteral("00"));
    // A countdown stopped while paused leaves the other caption on the button, so it is put back
    // here.
    m_pause->setText(tr("暂停"));
}

void CountDownDialog::start()
{
    // The values are taken as typed, without carrying: 75 minutes stay 75 and are counted down
    // from there. An empty field gives 0.
    m_hours = m_setHour->text().toInt();
    m_minutes = m_setMinute->text().toInt();
    m_seconds = m_setSecond->text().toInt();
    // With no time entered the entry page stays and the timer is not started.
    if (totalSeconds() <= 0)
        return;
    m_stack->setCurrentWidget(m_pageCountDown);
    // Shows the full time at once; the first second comes off when the timer fires.
    updateDisplay();
    m_timer.start();
}

// Takes one second off, borrowing from the next larger unit when a counter is at 0. 1:00:00
// becomes 0:59:59, and 0:75:00 becomes 0:74:59, because minutes are lowered by one and set to 59
// only when an hour is borrowed.
void CountDownDialog::tick()
{
    if (m_seconds > 0) {
        --m_seconds;
    } else {
        if (m_minutes > 0) {
            --m_minutes;
        } else {
            --m_hours;
            m_minutes = 59;
        }
        m_seconds = 59;
    }
    updateDisplay();
    // Tested after the redraw and before arming, so the timer is not started again once the time
    // is used up.
    if (totalSeconds() <= 0) {
        reset();
        return;
    }
    if (!m_paused)
        m_timer.start();
}

void CountDownDialog::pauseOrContinue()
{
    if (m_paused) {
        m_paused = false;
        // Starts a whole new interval, so a full second passes after continuing before the next
        // one is taken off.
        m_timer.start();
        m_pause->setText(tr("暂停"));
    } else {
        // The timer is not touched here; the countdown halts because tick() finds the flag and
        // does not arm it again.
        m_paused = true;
        m_pause->setText(tr("继续"));
    }
}
