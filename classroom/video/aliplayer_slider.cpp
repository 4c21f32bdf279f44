/*
 * Turns mouse positions into slider values. Presses and drags set the value and emit sliderMoved,
 * whereas setValue called from code emits no sliderMoved unless the handle is held, so listeners
 * can tell the user from playback progress. Hovering changes just the tip.
 */
#include "aliplayer_slider.h"

#include <QLabel>
#include <QMouseEvent>

AliPlayer_Slider::AliPlayer_Slider(QWidget *parent) : QSlider(parent)
{
    init();
}

AliPlayer_Slider::AliPlayer_Slider(Qt::Orientation orientation, QWidget *parent) : QSlider(orientation, parent)
{
    init();
}

void AliPlayer_Slider::init()
{
    // Created without a parent because it is a window of its own, so the destructor must delete
    // it.
    m_tip = new QLabel;
    m_tip->setWindowFlags(Qt::ToolTip);
    m_tip->resize(120, 40);
    m_tip->setAlignment(Qt::AlignCenter);
    m_tip->setStyleSheet(QStringLiteral("border:1px solid #787878; background:#ffffff;"));
    m_tip->hide();
    // Delivers move events without a button held, which hovering needs.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

AliPlayer_Slider::~AliPlayer_Slider()
{
    delete m_tip;
}

QString AliPlayer_Slider::timeText(qlonglong milliseconds)
{
    // 125000 ms gives 125 s and "2:05"; part seconds are dropped.
    const qlonglong seconds = milliseconds / 1000;
    return QString::asprintf("%lld:%02lld", seconds / 60, seconds % 60);
}

int AliPlayer_Slider::valueAt(int x) const
{
    if (width() <= 0)
        return minimum();
    // Range 0 to 100 and width 200: x = 50 gives 25.
    return int(minimum() + double(maximum() - minimum()) * (double(x) / width()));
}

void AliPlayer_Slider::mousePressEvent(QMouseEvent *event)
{
    QSlider::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    const int value = valueAt(event->pos().x());
    setValue(value);
    emit sliderMoved(value);
}

void AliPlayer_Slider::mouseReleaseEvent(QMouseEvent *event)
{
    QSlider::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
}

void AliPlayer_Slider::mouseMoveEvent(QMouseEvent *event)
{
    QSlider::mouseMoveEvent(event);
    // A drag continues outside the widget; clamping to width() still lets it reach the maximum.
    const int x = qBound(0, event->pos().x(), width());
    const int value = valueAt(x);
    if (m_tipMode == TipTime)
        m_tip->setText(timeText(value));
    else if (m_tipMode == TipPercent)
        m_tip->setText(QStringLiteral("%1%").arg(value));
    else
        m_tip->setText(QString());
    m_tip->show();
    m_tip->move(mapToGlobal(QPoint(x - m_tip->width() / 2, -m_tip->height())));
    if (m_pressed) {
        setValue(value);
        emit sliderMoved(value);
    }
}

void AliPlayer_Slider::leaveEvent(QEvent *event)
{
    QSlider::leaveEvent(event);
    m_tip->hide();
}
