/*
 * Hosts the player page in a web view and carries traffic both ways between the movie and the host
 * program. Orders to the page go out as scripts through runScript, which holds them until the page
 * has loaded; the page's calls and notifications come back through the scheme handler into the
 * handle... methods. m_source and m_memoryMovie tell that handler what to serve, so they are set
 * before the page is told to load. While a movie's call is handled, m_callDepth is above zero and
 * the host's answer and its own calls are collected for the reply.
 */
#include "flashwindow.h"

#include "flashcontrol.h"
#include "flashnotification.h"
#include "flashrequestinterceptor.h"
#include "flashschemehandler.h"
#include "flashxml.h"
#include "jsliteral.h"

#include <QColor>
#include <QDebug>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

// Q_INIT_RESOURCE declares a function of the global namespace, so this must stay outside any
// namespace.
void initFlashResources()
{
    static bool done = false;
    if (!done) {
        done = true;
        Q_INIT_RESOURCE(flash);
    }
}

namespace {

// Turns a value into a script expression. A JSON document holds only an array or object at its
// top, so the value is wrapped and "[0]" unwraps it in the page: 5 travels as the text "[5]" and
// comes out as 5.
QString jsonLiteral(const QJsonValue &value)
{
    QJsonArray wrapper{value};
    const QByteArray json = QJsonDocument(wrapper).toJson(QJsonDocument::Compact);
    return QStringLiteral("JSON.parse(%1)[0]").arg(JsLiteral::quote(QString::fromUtf8(json)));
}

} // namespace

FlashWindow::FlashWindow(FlashControl *control, QWidget *parent) : QWidget(parent), m_control(control)
{
    initFlashResources();
    setAttribute(Qt::WA_NativeWindow);

    // A profile of its own: the window's scheme and its refusal of other addresses touch no
    // other page of the program. Off the record: nothing is written to disk.
    m_profile = new QWebEngineProfile(this);
    m_schemeHandler = new FlashSchemeHandler(this);
    m_profile->installUrlSchemeHandler(FlashControl::urlScheme().toLatin1(), m_schemeHandler);
    m_interceptor = new FlashRequestInterceptor(this);
    m_profile->setUrlRequestInterceptor(m_interceptor);
    QWebEngineSettings *settings = m_profile->settings();
    // Lets a movie start its sound without a click in the page first.
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);

    m_view = new QWebEngineView(this);
    m_page = new QWebEnginePage(m_profile, m_view);
    m_page->setBackgroundColor(Qt::black);
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    connect(m_page, &QWebEnginePage::loadFinished, this, &FlashWindow::onLoadFinished);
    connect(m_page, &QWebEnginePage::fullScreenRequested, this, &FlashWindow::onFullScreenRequested);

    // The page is not loaded yet, so this is queued as the first script and runs before any load
    // order.
    runScript(QStringLiteral("flashHost.setFailureText(%1)").arg(JsLiteral::quote(movieFailureText())));

    QUrl page;
    page.setScheme(FlashControl::urlScheme());
    page.setHost(QStringLiteral("local"));
    page.setPath(QStringLiteral("/player/flashhost.html"));
    // Comes last, because the scheme handler and the interceptor must be in place before the first
    // request.
    m_page->load(page);
}

// The view owns the page, so deleting it removes both. Left to the base class, the children would
// go in the order they were made, and the profile was made first.
FlashWindow::~FlashWindow()
{
    if (m_control)
        m_control->windowDestroyed(this);
    // The page goes before its profile.
    delete m_view;
    m_view = nullptr;
    m_page = nullptr;
    delete m_profile;
    m_profile = nullptr;
}

// Replaces the whole list. It is read anew for each outside address and each redirect, so a change
// also applies to the movie that is already playing.
void FlashWindow::setAllowedBases(const QList<QUrl> &bases)
{
    m_allowedBases = bases;
}

void FlashWindow::enableFullScreen(bool enable)
{
    // Full screen is held in three places: this flag for onFullScreenRequested, the engine's
    // setting and the page's own switch. They must change together.
    m_fullScreenEnabled = enable;
    m_profile->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, enable);
    runScript(QStringLiteral("flashHost.setFullScreenEnabled(%1)").arg(enable ? "true" : "false"));
}

bool FlashWindow::setBackgroundColor(const QString &color)
{
    static const QRegularExpression sixHexDigits(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    if (!sixHexDigits.match(color).hasMatch())
        return false;
    // "FF0000" becomes "#ff0000", while "#FF0000" was refused above, as "#" is no hexadecimal
    // digit. The colour goes to the engine's page and to the script, so it also shows before the
    // script has run.
    const QString css = QLatin1Char('#') + color.toLower();
    m_page->setBackgroundColor(QColor(css));
    runScript(QStringLiteral("flashHost.setBackground(%1)").arg(JsLiteral::quote(css)));
    return true;
}

QString FlashWindow::movieAddress() const
{
    if (!m_source.isValid())
        return QString();
    QUrl url;
    url.setScheme(FlashControl::urlScheme());
    url.setHost(QStringLiteral("local"));
    url.setPath(m_source.kind() == FlashMovieSource::Memory ? QStringLiteral("/memory/movie.swf")
                                                             : QStringLiteral("/course/") + m_source.fileName());
    // Encoded in full, so "my movie.swf" ends in "my%20movie.swf"; the scheme handler decodes it
    // again.
    return url.toString(QUrl::FullyEncoded);
}

bool FlashWindow::loadMovie(int layer, const QString &movie)
{
    if (layer != 0)
        return false;
    const FlashMovieSource source = FlashMovieSource::fromText(movie);
    if (!source.isValid()) {
        qDebug() << "FlashWindow: not a movie this window opens:" << movie;
        return false;
    }
    // Set only after the check, so a refused text leaves the current movie as it was, and before
    // the script, whose request is served from it.
    m_source = source;
    m_memoryMovie.clear();
    runScript(QStringLiteral("flashHost.load(%1)").arg(JsLiteral::quote(movieAddress())));
    return true;
}

void FlashWindow::loadMovieFromMemory(const QByteArray &data)
{
    m_source = FlashMovieSource::fromMemory();
    m_memoryMovie = data;
    runScript(QStringLiteral("flashHost.load(%1)").arg(JsLiteral::quote(movieAddress())));
}

// Leaves m_source alone, so movieAddress still names the movie afterwards.
void FlashWindow::stop()
{
    runScript(QStringLiteral("flashHost.stop()"));
}

// Only stores the text; handleCall converts it after the notification has returned. A later answer
// within the same call replaces the earlier one, and true does not mean that the text could be
// converted.
bool FlashWindow::setReturnValue(const QString &valueXml)
{
    if (m_callDepth == 0)
        return false;
    m_returnValue = valueXml;
    m_hasReturnValue = true;
    return true;
}

bool FlashWindow::callFunction(const QByteArray &request)
{
    QString name;
    QJsonArray arguments;
    if (!FlashXml::parseInvoke(QString::fromLocal8Bit(request), &name, &arguments) || name.isEmpty())
        return false;
    // The page is waiting for its answer, so the call is collected and travels in that answer.
    // True means accepted, not that the movie has such a function.
    if (m_callDepth > 0) {
        m_callsDuringCall.append(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("args"), arguments}});
        return true;
    }
    // Both values go in through one arg() call; chained calls would also replace a "%2" inside the
    // name.
    runScript(QStringLiteral("flashHost.callMovie(%1, %2)").arg(JsLiteral::quote(name), jsonLiteral(arguments)));
    return true;
}

void FlashWindow::setSoundEnabled(bool enabled)
{
    m_page->setAudioMuted(!enabled);
}

void FlashWindow::runScript(const QString &script)
{
    if (!m_pageReady) {
        m_pendingScripts.append(script);
        return;
    }
    m_page->runJavaScript(script);
}

void FlashWindow::onLoadFinished(bool ok)
{
    if (!ok) {
        qDebug() << "FlashWindow: the player page did not load";
        return;
    }
    // Runs the queued scripts in the order they were given; later ones go straight to the page.
    // After a failed load the flag stays false and scripts keep queuing.
    m_pageReady = true;
    const QStringList scripts = m_pendingScripts;
    m_pendingScripts.clear();
    for (const QString &script : scripts)
        m_page->runJavaScript(script);
}

void FlashWindow::onFullScreenRequested(QWebEngineFullScreenRequest request)
{
    QWidget *top = window();
    if (!m_fullScreenEnabled || !top) {
        request.reject();
        return;
    }
    request.accept();
    if (request.toggleOn()) {
        // Remembered on the way in, so that leaving full screen brings back a maximized window as
        // maximized.
        m_wasMaximized = top->isMaximized();
        top->showFullScreen();
    } else if (m_wasMaximized) {
        top->showMaximized();
    } else {
        top->showNormal();
    }
}

// Turns a movie's call into a notification and gathers the answer. A host that waits in an event
// loop can let a second call in: it starts with an empty answer at depth 2, and the first call's
// answer and collected calls are put back when it ends.
QJsonObject FlashWindow::handleCall(const QString &name, const QJsonArray &arguments)
{
    // Nested calls keep the state of the call around them.
    const QString outerValue = m_returnValue;
    const bool outerHasValue = m_hasReturnValue;
    const QJsonArray outerCalls = m_callsDuringCall;
    m_returnValue.clear();
    m_hasReturnValue = false;
    m_callsDuringCall = QJsonArray();

    ++m_callDepth;
    // The answer is read as soon as this returns, so the host's slot must be connected directly;
    // one that runs later finds the depth back at 0 and setReturnValue refuses it.
    emit notify(FlashNotification::Call, FlashXml::invokeRequest(name, arguments));
    --m_callDepth;

    QJsonObject reply;
    if (m_hasReturnValue) {
        bool ok = false;
        const QJsonValue value = FlashXml::xmlToValue(m_returnValue, &ok);
        // No "value" entry is made for a missing, unreadable or undefined answer. A full reply
        // looks like {"value":5,"calls":[{"name":"play","args":[]}]}.
        if (ok && !value.isUndefined())
            reply.insert(QStringLiteral("value"), value);
    }
    if (!m_callsDuringCall.isEmpty())
        reply.insert(QStringLiteral("calls"), m_callsDuringCall);

    m_returnValue = outerValue;
    m_hasReturnValue = outerHasValue;
    m_callsDuringCall = outerCalls;
    return reply;
}

QString FlashWindow::movieFailureText()
{
    return tr("课件无法播放：文件已损坏，或不是可以播放的 Flash 课件。");
}

void FlashWindow::handleMovieFailure(const QString &reason)
{
    qWarning().noquote() << "FlashWindow: the movie cannot be played:" << movieAddress() << reason;
    emit movieFailed(reason);
}

// Forwards just these three codes from the page; calls and file reads are announced by the
// window's own code, and other numbers are dropped.
void FlashWindow::handlePageNotification(int code, const QJsonValue &data)
{
    switch (code) {
    case FlashNotification::FsCommand: {
        const QJsonArray parts = data.toArray();
        // Missing parts become empty texts: ["quit"] arrives as "quit" and "".
        emit notify(code, QStringList{parts.at(0).toString(), parts.at(1).toString()});
        break;
    }
    case FlashNotification::Progress:
    case FlashNotification::ReadyStateChange:
        // toInt gives 0 for anything but a whole number, so 45 passes but 45.5 would arrive as 0.
        emit notify(code, data.toInt());
        break;
    default:
        break;
    }
}
