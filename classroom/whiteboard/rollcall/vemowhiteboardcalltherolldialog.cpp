/*
 * Builds the roll call window and runs it as a two-state toggle on one button. A press in state 0
 * reads the class size from the number field, shows a random pick in its place and goes to state
 * 2; the next press puts the size back, so a new pick takes two presses. setState changes the
 * field's lock, the labels and the button text together. The window has no frame, so the mouse
 * handlers move it themselves.
 */
#include "vemowhiteboardcalltherolldialog.h"
#include "vemowhiteboard_calltherollspinbox.h"
#include "vemowhiteboardpanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QToolButton>

VEMOWhiteBoardCallTheRollDialog::VEMOWhiteBoardCallTheRollDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VEMOWhiteBoardCallTheRollDialog"));
    setWindowTitle(tr("Dialog"));
    resize(518, 418);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("widget_background"));
    grid->addWidget(background, 0, 0);

    auto *title = new QLabel(tr("点名"), background);
    title->setObjectName(QStringLiteral("label_title"));
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(40, 20, 411, 31);
    m_closeButton = new QToolButton(background);
    m_closeButton->setObjectName(QStringLiteral("toolButton_close"));
    m_closeButton->setMinimumSize(32, 32);
    m_closeButton->setIcon(QIcon(VEMOWhiteBoardPanel::imagePath("whiteboard_toolbar/btn_close.png")));
    m_closeButton->setIconSize(QSize(32, 32));
    m_closeButton->setGeometry(450, 20, 32, 32);
    m_label1 = new QLabel(tr("班级共"), background);
    m_label1->setObjectName(QStringLiteral("label_1"));
    m_label1->setAlignment(Qt::AlignCenter);
    m_label1->setGeometry(17, 110, 141, 131);
    m_spinBox = new VEMOWhiteBoard_CallTheRollSpinBox(background);
    m_spinBox->setObjectName(QStringLiteral("spinBox_personCount"));
    m_spinBox->setGeometry(170, 110, 181, 131);
    m_label2 = new QLabel(tr("人"), background);
    m_label2->setObjectName(QStringLiteral("label_2"));
    m_label2->setAlignment(Qt::AlignCenter);
    m_label2->setGeometry(360, 110, 131, 131);
    m_callButton = new QToolButton(background);
    m_callButton->setObjectName(QStringLiteral("toolButton_callTheRoll"));
    m_callButton->setGeometry(30, 290, 441, 61);

    // Without a frame and with a translucent window, the rounded corners of widget_background show
    // what lies behind instead of a filled rectangle.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral(
        "#widget_background{background:#ffffff;border-radius:7px;}#toolButton_close {background:transparent;"
        "border:none;}#toolButton_close::hover {background:#f0f0f0;}QLabel{font-size:28px;font-weight:bold;}"
        "#toolButton_callTheRoll{border:none;background:#0099FF;border-radius:5px;color:#ffffff;font-weight:bold;"
        "font-size:28px;}#toolButton_callTheRoll::hover{background:#0099ee;}"
        "#spinBox_personCount{qproperty-fontPixelSize:56;}"));
    applyWhiteBoardShadow(this);

    connect(m_closeButton, &QToolButton::clicked, this, &QDialog::close);
    connect(m_callButton, &QToolButton::clicked, this, &VEMOWhiteBoardCallTheRollDialog::roll);
    // Comes last because it touches the field, both labels and the button, which must exist by
    // then.
    setState(0);
}

VEMOWhiteBoardCallTheRollDialog::~VEMOWhiteBoardCallTheRollDialog() = default;

QRandomGenerator &VEMOWhiteBoardCallTheRollDialog::randomSource()
{
    static QRandomGenerator source(QRandomGenerator::securelySeeded());
    return source;
}

int VEMOWhiteBoardCallTheRollDialog::pick(int classSize)
{
    if (classSize < 1)
        return 0;
    // bounded(n) gives 0 to n - 1, so for a class of 30 the draws 0 and 29 become 1 and 30.
    // Earlier picks are not remembered, so a number can come up again.
    return 1 + int(randomSource().bounded(quint32(classSize)));
}

void VEMOWhiteBoardCallTheRollDialog::setState(int state)
{
    m_state = state;
    m_spinBox->setLocked(state != 0);
    m_label1->setVisible(state == 0);
    m_label2->setVisible(state == 0);
    m_callButton->setText(state == 0 ? tr("Start Call The Roll") : tr("Call The Roll Agian"));
}

void VEMOWhiteBoardCallTheRollDialog::roll()
{
    if (m_state == 0) {
        // toInt gives 0 for empty or non-numeric text, and the dialog then stays as it is.
        const int size = m_spinBox->edit()->text().toInt();
        if (size <= 0)
            return;
        // Kept because the pick overwrites the field; the next press restores the size from here.
        m_classSize = size;
        // Pads to two digits: 7 shows as 07, while 123 keeps its three.
        m_spinBox->edit()->setText(QString::asprintf("%02d", pick(size)));
        setState(2);
    } else {
        m_spinBox->edit()->setText(QString::asprintf("%02d", m_classSize));
        setState(0);
    }
}

void VEMOWhiteBoardCallTheRollDialog::mousePressEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton) {
        m_dragging = true;
        m_pressOffset = event->pos();
    }
    QDialog::mousePressEvent(event);
}

void VEMOWhiteBoardCallTheRollDialog::mouseMoveEvent(QMouseEvent *event)
{
    // The event position is relative to the window, so its distance from the press offset is how
    // far the window lags behind the pointer. Pressed at (10, 10) and now at (15, 12), a window at
    // (100, 100) goes to (105, 102).
    if (m_dragging)
        move(pos() + event->pos() - m_pressOffset);
    QDialog::mouseMoveEvent(event);
}

void VEMOWhiteBoardCallTheRollDialog::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}
