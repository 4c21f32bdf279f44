#include "vemowhiteboard_plaintexteditframe.h"
#include "vemowhiteboard_plaintextedit.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>

VEMOWhiteBoard_PlainTextEditFrame::VEMOWhiteBoard_PlainTextEditFrame(QWidget *parent)
    : QWidget(parent), m_edit(new VEMOWhiteBoard_PlainTextEdit(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
    m_edit->setContentsMargins(0, 0, 0, 0);
    m_edit->setContextMenuPolicy(Qt::NoContextMenu);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The frame takes the width of its lines, so the editor never breaks one. Broken at the
    // width of what was typed before, a pasted run of characters with no place to break it
    // costs each of its lines about what is left of the run: 100,000 such characters pasted after
    // one typed letter held the window 15-23 s, 300,000 almost 4 minutes.
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setStyleSheet(QStringLiteral("background:transparent;border:none;"));
    QFont font = m_edit->font();
    font.setPixelSize(16);
    m_edit->setFont(font);
    connect(m_edit, &QPlainTextEdit::textChanged, this, &VEMOWhiteBoard_PlainTextEditFrame::fitText);
}

QFont VEMOWhiteBoard_PlainTextEditFrame::textFont() const
{
    return m_edit->font();
}

void VEMOWhiteBoard_PlainTextEditFrame::setTextFont(const QFont &font)
{
    m_edit->setFont(font);
}

void VEMOWhiteBoard_PlainTextEditFrame::setTextColor(const QColor &color)
{
    m_textColor = color;
    m_edit->setStyleSheet(QStringLiteral("background:transparent;border:none;color:%1").arg(color.name()));
}

void VEMOWhiteBoard_PlainTextEditFrame::clearText()
{
    m_edit->clear();
    const QFontMetricsF metrics(m_edit->font());
    const qreal margin = m_edit->document()->documentMargin();
    resize(int(metrics.horizontalAdvance(QLatin1Char(' '))), int(metrics.lineSpacing() + 2 * margin));
}

void VEMOWhiteBoard_PlainTextEditFrame::openAt(const QPoint &pos)
{
    clearText();
    move(pos);
    show();
    m_edit->setFocus(Qt::OtherFocusReason);
    // The full-screen windows the frame lives in are of the tool-tip kind, which X11 never
    // makes the active window (with a window manager or without): the keys would go to the
    // window that was active before. The editor grabs the keyboard while it is open.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        m_edit->grabKeyboard();
}

void VEMOWhiteBoard_PlainTextEditFrame::hideEvent(QHideEvent *event)
{
    if (QWidget::keyboardGrabber() == m_edit)
        m_edit->releaseKeyboard();
    QWidget::hideEvent(event);
}

QSize VEMOWhiteBoard_PlainTextEditFrame::fittedSize(const QString &text, const QFont &font, qreal documentMargin)
{
    const QFontMetricsF metrics(font);
    int lines = 1;
    qreal current = 0;
    qreal widest = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n')) {
            ++lines;
            widest = std::max(widest, current);
            current = 0;
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            current += metrics.horizontalAdvance(text.mid(i, 2));
            ++i;
        } else {
            current += metrics.horizontalAdvance(c);
        }
    }
    const qreal textWidth = std::max(current, widest);
    const int height = int(int(metrics.lineSpacing() * lines) + 2 * documentMargin);
    const int width = int(textWidth + 2 * documentMargin + metrics.horizontalAdvance(QLatin1Char(' ')));
    return QSize(width, height);
}

void VEMOWhiteBoard_PlainTextEditFrame::fitText()
{
    // QPlainTextEdit keeps paragraph breaks as U+2029 in its document; toPlainText gives "\n".
    resize(fittedSize(m_edit->toPlainText(), m_edit->font(), m_edit->document()->documentMargin()));
}

void VEMOWhiteBoard_PlainTextEditFrame::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setPen(QPen(QColor(QStringLiteral("#000000")), 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
