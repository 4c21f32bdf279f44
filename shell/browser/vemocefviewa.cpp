/*
 * Starts the browser layer and hosts one browser inside a widget. The view hands its handler to
 * the browser layer and afterwards reaches the browser in two ways: page operations ask the
 * handler for its first browser, while geometry goes through the window set by setCefWindowHandle.
 * Calls from the page come back through deliverPageCall and leave as the callFunction signal.
 */
#include "vemocefviewa.h"

#include <QDebug>
#include <QDir>
#include <QUrl>

#include "browserlibrary.h"
#include "browserwindow.h"
#include "servicesettings.h"
#include "vemocefapp.h"
#include "vemocefhandler.h"

bool initCef()
{
    BrowserSettings settings;
    settings.disableLogging = true;
    // Trimmed and lowered, so " On " counts as on; a missing or other value leaves the debugging
    // port unset.
    const QString debugging = ServiceSettings::instance().value(QStringLiteral("developer"), QStringLiteral("remote_debugging")).trimmed().toLower();
    if (debugging == QLatin1String("1") || debugging == QLatin1String("true") || debugging == QLatin1String("on"))
        settings.remoteDebuggingPort = 5566;
    return BrowserLibrary::initialize(settings, std::make_shared<VEMOCefApp>());
}

VEMOCefViewA::VEMOCefViewA(const QString &url, QWidget *parent)
    : QWidget(parent), m_handler(std::make_shared<VEMOCefHandler>()), m_url(url)
{
    // The handler knows its view before the browser layer gets hold of it, so no callback can find
    // it without one.
    m_handler->setView(this);
    BrowserLibrary::createBrowser(this, m_handler, toUrl(url));
}

VEMOCefViewA::~VEMOCefViewA()
{
    qDebug() << "VEMOCefViewA::~VEMOCefViewA()";
    // The browser (a child widget) goes with the view; its late callbacks must not reach us.
    m_handler->setView(nullptr);
    // Gives up only the view's share: another holder of the shared pointer keeps the handler
    // alive, now without a view.
    m_handler.reset();
}

QUrl VEMOCefViewA::toUrl(const QString &address)
{
    // A relative name is looked up from the current folder, and an ambiguous one is taken as a
    // local file rather than guessed to be a web host.
    return QUrl::fromUserInput(address, QDir::currentPath(), QUrl::AssumeLocalFile);
}

void VEMOCefViewA::setUrl(const QString &url)
{
    BrowserWindow *browser = m_handler->firstBrowser();
    if (!browser)
        return;
    // Stored only once a browser is there, so after a dropped call url() still gives the former
    // address.
    m_url = url;
    browser->loadUrl(toUrl(url));
}

void VEMOCefViewA::executeJavaScript(const QString &script)
{
    if (BrowserWindow *browser = m_handler->firstBrowser())
        browser->executeJavaScript(script);
}

void VEMOCefViewA::setZoomLevel(double level)
{
    if (BrowserWindow *browser = m_handler->firstBrowser())
        browser->setZoomLevel(level);
}

void VEMOCefViewA::sendProcessMessage(const QString &name, const QVariantList &arguments)
{
    BrowserWindow *browser = m_handler->firstBrowser();
    if (!browser)
        return;
    BrowserProcessMessage message;
    message.name = name;
    for (const QVariant &argument : arguments) {
        // The type is matched exactly, with no conversion: a bool or a 64-bit integer falls to the
        // default and goes as an empty entry, which keeps the later ones in place.
        switch (static_cast<int>(argument.type())) {
        case QMetaType::QString:
            message.arguments.append(argument.toString());
            break;
        case QMetaType::Int:
            message.arguments.append(argument.toInt());
            break;
        case QMetaType::Double:
            message.arguments.append(argument.toDouble());
            break;
        default:
            message.arguments.append(QVariant());
            break;
        }
    }
    browser->sendProcessMessage(message);
}

BrowserWindow *VEMOCefViewA::cefWindowHandle() const
{
    return m_cefWindowHandle.data();
}

void VEMOCefViewA::setCefWindowHandle(BrowserWindow *handle)
{
    m_cefWindowHandle = handle;
    // The view may have got its size before the browser window existed, so the window is fitted as
    // soon as it is known.
    fitBrowserWindow();
}

void VEMOCefViewA::deliverPageCall(const QString &name, const QStringList &arguments)
{
    emit callFunction(name, arguments);
}

void VEMOCefViewA::setObjectProperty(const QString &name, const QVariant &value)
{
    BrowserLibrary::setObjectProperty(name, value);
}

void VEMOCefViewA::fitBrowserWindow()
{
    // The QPointer turns null when the browser window is destroyed, so a later resize or show does
    // nothing here.
    if (m_cefWindowHandle)
        m_cefWindowHandle->setGeometry(0, 0, width(), height());
}

void VEMOCefViewA::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitBrowserWindow();
}

void VEMOCefViewA::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fitBrowserWindow();
}
