/*
 * Hosts one Flash window per widget, created from a single control that the process loads on first
 * use. setControl builds the window, dynamicCall forwards named methods to it, and its
 * notifications come back through onNotify as the FlashCall signal. Before setControl succeeds and
 * after clear, m_window is null and dynamicCall only logs.
 */
#include "qaxwidget.h"

#include "flashcontrol.h"
#include "flashnotification.h"
#include "flashwindow.h"

#include <QDebug>
#include <QFile>
#include <QResizeEvent>

const char *const QAxWidget::flashClassId = "{D27CDB6E-AE6D-11cf-96B8-444553540000}";

namespace {

// A function-local static, so the path exists whenever it is first set or read, whatever the order
// of static initialization.
QString &codePathSetting()
{
    static QString path;
    return path;
}

// One control for the whole process, as a COM server is loaded once; it stays loaded.
FlashControl *sharedFlashControl()
{
    static FlashControl *control = nullptr;
    if (control)
        return control;
    // The path counts only until a load succeeds; setControlCodePath has no effect on a control
    // already loaded. A failed attempt is not remembered, so the next setControl tries again.
    const QString path = codePathSetting().isEmpty() ? FlashControl::defaultCodePath() : codePathSetting();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "QAxWidget: the Flash control's code is missing:" << path;
        return nullptr;
    }
    control = FlashControl::loadCode(file.readAll(), path);
    return control;
}

// Brings an id to one form for comparing: " d27c-ab} " becomes "{D27C-AB}". Both sides must pass
// through here, since flashClassId itself contains lower-case letters.
QString normalClassId(QString id)
{
    id = id.trimmed();
    if (!id.startsWith(QLatin1Char('{')))
        id.prepend(QLatin1Char('{'));
    if (!id.endsWith(QLatin1Char('}')))
        id.append(QLatin1Char('}'));
    return id.toUpper();
}

} // namespace

QAxWidget::QAxWidget(QWidget *parent) : QWidget(parent) {}

QAxWidget::~QAxWidget()
{
    clear();
}

bool QAxWidget::isNull() const
{
    return !m_window;
}

FlashWindow *QAxWidget::flashWindow() const
{
    return m_window.data();
}

void QAxWidget::setControlCodePath(const QString &path)
{
    codePathSetting() = path;
}

bool QAxWidget::setControl(const QString &classId)
{
    if (normalClassId(classId) != normalClassId(QString::fromLatin1(flashClassId))) {
        qDebug() << "QAxWidget: no control of class" << classId;
        return false;
    }
    // A second call for the same class keeps the existing window and whatever it plays; call clear
    // first to start afresh.
    if (m_window)
        return true;
    FlashControl *control = sharedFlashControl();
    if (!control)
        return false;
    m_window = control->createWindow(this, rect());
    // Bases given before the control existed were kept in m_allowedBases and reach the window
    // here.
    m_window->setAllowedBases(m_allowedBases);
    m_window->setBackgroundColor(QStringLiteral("000000"));
    connect(m_window, &FlashWindow::notify, this, &QAxWidget::onNotify);
    m_classId = classId;
    return true;
}

void QAxWidget::clear()
{
    delete m_window.data();
    m_window = nullptr;
    m_classId.clear();
}

void QAxWidget::setAllowedBases(const QList<QUrl> &origins)
{
    m_allowedBases = origins;
    if (m_window)
        m_window->setAllowedBases(origins);
}

QVariant QAxWidget::dynamicCall(const char *function, const QVariant &var1, const QVariant &var2)
{
    // Spaces are dropped so that "LoadMovie(long, string)" matches too; letter case must still be
    // exact.
    const QByteArray signature = QByteArray(function).replace(' ', "");
    if (!m_window) {
        qDebug() << "QAxWidget: no control for" << signature;
        return QVariant();
    }
    if (signature == "LoadMovie(long,string)")
        return m_window->loadMovie(var1.toInt(), var2.toString());
    if (signature == "CallFunction(string)") {
        m_window->callFunction(var1.toString().toLocal8Bit());
        return QVariant();
    }
    if (signature == "SetReturnValue(string)") {
        m_window->setReturnValue(var1.toString());
        return QVariant();
    }
    if (signature == "Stop()") {
        m_window->stop();
        return QVariant();
    }
    qDebug() << "QAxWidget: the control has no method" << signature;
    return QVariant();
}

void QAxWidget::resizeEvent(QResizeEvent *event)
{
    // The window is placed in this widget's own coordinates, so it fills the widget from its top
    // left corner.
    QWidget::resizeEvent(event);
    if (m_window)
        m_window->setGeometry(rect());
}

void QAxWidget::onNotify(int code, const QVariant &data)
{
    if (code == FlashNotification::Call)
        emit FlashCall(data.toString());
}
