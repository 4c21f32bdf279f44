/*
 * Shows a frameless message box, either blocking with the clicked text as its result or
 * window-modal with the box itself returned. Both ways fill the same labels and build the buttons
 * through setButtons(). A button stores its text and closes the box, and the stored text is what
 * tells the choice afterwards. Dragging works through an event filter on the title row, which
 * first offers the move to the window system and otherwise follows the mouse itself.
 */
#include "msgbox.h"
#include "ui_msgbox.h"

#include "msgboxbutton.h"
#include "nativewindow.h"
#include "utils.h"

#include <QApplication>
#include <QDebug>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QStyle>

MsgBox::MsgBox(QWidget *parent) : QDialog(parent), ui(new Ui::MsgBox)
{
    ui->setupUi(this);
    // Affects the whole application, not just this box: a native child widget no longer makes its
    // siblings native.
    QApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    m_buttonLayout = new QHBoxLayout(ui->frame_buttons);
    // The stretch comes first, so buttons added later gather at the far end of the row.
    m_buttonLayout->addStretch();

    // Closes without touching m_clickedText, which therefore stays empty.
    connect(ui->toolButton_closeWindow, &QToolButton::clicked, this, &MsgBox::close);
    ui->toolButton_closeWindow->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    ui->toolButton_closeWindow->setFixedSize(30, 30);

    setStyleSheet(QStringLiteral(
        "* {font-size:18px; font-family:Microsoft YaHei;}#frame_background { background:#ffffff; border-radius:5px; }"
        "#frame_titlebar{border:none; border-bottom:1px solid #D9D9D9;}#frame_msg{}"
        "#label_windowTitle, #label_msg { color:#343434; }"
        ".MsgBoxButton{background:#40D585;border:none;border-radius:3px;padding:5% 25%;color:#ffffff;}"
        ".MsgBoxButton::hover{background:#51e696;}.MsgBoxButton::pressed{background:#62f796;}"
        "#toolButton_closeWindow{background:transparent;border-radius:1px;}"
        "#toolButton_closeWindow::hover{background:#f0f0f0;}#toolButton_closeWindow::pressed{background:#f7f7f7;}"));

    // A failure here is only logged and the box is still usable.
    if (!Utils::createShadow(this))
        qDebug() << "Utils::createShadow() error";
    // Needs the layout and frame_background, so it has to come after setupUi().
    applyShadow(NativeWindow::compositingAvailable());

    // The title row drags the box (the native caption of other systems); the close button
    // keeps its clicks because it takes them before the frame sees them.
    ui->frame_titlebar->installEventFilter(this);
    // Watched as well, so that a press on the title text also drags the box.
    ui->label_windowTitle->installEventFilter(this);
}

// Each branch sets everything the other one changes (attribute, margins, effect, outline), so the
// method can be called again when compositing comes or goes. A new setting must be added to both.
void MsgBox::applyShadow(bool composited)
{
    m_drawsShadow = composited;
    // Null if the form's layout is not a grid; the margins then stay as they are.
    auto *grid = qobject_cast<QGridLayout *>(layout());
    if (composited) {
        setAttribute(Qt::WA_TranslucentBackground);
        if (grid)
            grid->setContentsMargins(shadowMargin, shadowMargin, shadowMargin, shadowMargin);
        auto *shadow = new QGraphicsDropShadowEffect(ui->frame_background);
        // Tied to the margin: 12 pixels of room give a blur radius of 24.
        shadow->setBlurRadius(2 * shadowMargin);
        shadow->setOffset(0, 2);
        shadow->setColor(QColor(0, 0, 0, 90));
        // The frame takes ownership of the effect and deletes the one it had before.
        ui->frame_background->setGraphicsEffect(shadow);
        // Removes the outline of an uncomposited call; the rules set on the box itself still
        // apply.
        ui->frame_background->setStyleSheet(QString());
    } else {
        // Without composition the transparent room would show black: no room, a thin outline.
        setAttribute(Qt::WA_TranslucentBackground, false);
        if (grid)
            grid->setContentsMargins(0, 0, 0, 0);
        ui->frame_background->setGraphicsEffect(nullptr);
        ui->frame_background->setStyleSheet(QStringLiteral("#frame_background{border:1px solid #B8B8B8;}"));
    }
}

MsgBox::~MsgBox()
{
    delete ui;
}

// Returning true ends the event here. What the drag does not use, such as a right click, goes on
// to the base class.
bool MsgBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->frame_titlebar || watched == ui->label_windowTitle) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::LeftButton)
                break;
            // When the system takes over the move, m_dragging stays false and the cases below
            // leave the mouse alone.
            if (NativeWindow::startSystemMove(this))
                return true;
            m_dragging = true;
            // Keeps the grabbed point under the pointer. A press at (500,300) on a box at
            // (400,280) gives (100,20); moving to (510,305) then puts the box at (410,285).
            m_dragOffset = mouse->globalPos() - frameGeometry().topLeft();
            return true;
        }
        case QEvent::MouseMove:
            if (m_dragging) {
                move(static_cast<QMouseEvent *>(event)->globalPos() - m_dragOffset);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (m_dragging && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                m_dragging = false;
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Replaces the whole row. The old buttons are deleted at once, so this must not be called from a
// click on one of them. Two equal texts cannot be told apart in the result.
void MsgBox::setButtons(const QStringList &texts)
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (const QString &text : texts) {
        auto *button = new MsgBoxButton(text, ui->frame_buttons);
        m_buttonLayout->addWidget(button);
        m_buttons.append(button);
        connect(button, &QPushButton::clicked, this, [this, text]() {
            // Stored before close(), so it is already there for whoever reacts to the closing.
            // QDialog ends as rejected whichever button was clicked, so its result code does not
            // tell the choice.
            m_clickedText = text;
            close();
        });
    }
}

// Returns while the box is still open. The pointer is good only until the box has closed, so the
// choice has to be read in a slot on the dialog's finished signal, not later.
MsgBox *MsgBox::openMessage(QWidget *parent, const QString &title, const QString &text, const QStringList &buttons)
{
    auto *box = new MsgBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(title);
    box->ui->label_windowTitle->setText(title);
    box->ui->label_msg->setText(text);
    box->setButtons(buttons);
    box->open();
    return box;
}

QString MsgBox::message() const
{
    return ui->label_msg->text();
}

QString MsgBox::showMessage(QWidget *parent, const QString &title, const QString &text, const QStringList &buttons)
{
    MsgBox box(parent);
    box.setWindowTitle(title);
    box.ui->label_windowTitle->setText(title);
    box.ui->label_msg->setText(text);
    box.setButtons(buttons);
    // Runs a nested event loop, so other events of the application are handled before this
    // returns.
    box.exec();
    // The box lives on the stack without WA_DeleteOnClose, so it can still be read after closing.
    return box.m_clickedText;
}
