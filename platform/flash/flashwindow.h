#pragma once

#include "flashcontrol.h"
#include "flashmoviesource.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWidget>

class FlashRequestInterceptor;
class FlashSchemeHandler;
class QWebEngineFullScreenRequest;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

// A window that plays one movie with the Flash control. The movie's calls arrive as the
// notification FlashNotification::Call with the request text; the host answers a call with
// setReturnValue while the notification is being handled, and calls the movie's functions with
// callFunction. The movie reaches only its course folder and what lies below the allowed bases.
class FlashWindow : public QWidget
{
    Q_OBJECT
public:
    ~FlashWindow() override;

    FlashControl *control() const { return m_control; }
    QWebEngineView *view() const { return m_view; }

    // Base addresses besides the course folder below which the movie may read (the course
    // file server's). Nothing else of their servers is reachable.
    void setAllowedBases(const QList<QUrl> &bases);
    QList<QUrl> allowedBases() const { return m_allowedBases; }

    // The movie may switch the window's top-level window to full screen.
    void enableFullScreen(bool enable);
    // The colour around and behind the movie, six hexadecimal digits ("000000"). False for
    // another text.
    bool setBackgroundColor(const QString &color);
    // Starts loading a movie (a local file or an http(s) address) into the layer; only layer 0
    // exists. False when the text names no movie this window opens (nothing else happens then).
    bool loadMovie(int layer, const QString &movie);
    // Plays a movie handed over as bytes.
    void loadMovieFromMemory(const QByteArray &data);
    void stop();

    // The answer to the movie's current call; false outside the handling of a call notification.
    bool setReturnValue(const QString &valueXml);
    // Calls a function of the movie, request "<invoke name=..><arguments>..</arguments></invoke>"
    // in the local 8-bit code page. While a call notification is handled the function runs
    // before the movie gets its answer. False for a text that is not such a request.
    bool callFunction(const QByteArray &request);

    FlashMovieSource movieSource() const { return m_source; }
    QByteArray memoryMovie() const { return m_memoryMovie; }
    // The page address of the current movie ("" before a movie was loaded).
    QString movieAddress() const;

    // The message the window shows in place of a movie it cannot play.
    static QString movieFailureText();

signals:
    // code: FlashNotification::Code; data as that header says.
    void notify(int code, const QVariant &data);
    // The movie could not be played (not a movie, damaged, not found); the window shows
    // movieFailureText() in its place. reason: the emulator's own words, for the log.
    void movieFailed(const QString &reason);

private:
    friend class FlashControl;
    friend class FlashSchemeHandler;
    FlashWindow(FlashControl *control, QWidget *parent);

    void setSoundEnabled(bool enabled);
    void runScript(const QString &script);
    void onLoadFinished(bool ok);
    void onFullScreenRequested(QWebEngineFullScreenRequest request);

    // From the page, through the scheme handler.
    QJsonObject handleCall(const QString &name, const QJsonArray &arguments);
    void handlePageNotification(int code, const QJsonValue &data);
    void handleMovieFailure(const QString &reason);

    QPointer<FlashControl> m_control;
    QWebEngineProfile *m_profile = nullptr;
    QWebEnginePage *m_page = nullptr;
    QWebEngineView *m_view = nullptr;
    FlashSchemeHandler *m_schemeHandler = nullptr;
    FlashRequestInterceptor *m_interceptor = nullptr;

    bool m_pageReady = false;
    QStringList m_pendingScripts;
    QList<QUrl> m_allowedBases;
    bool m_fullScreenEnabled = false;
    bool m_wasMaximized = false;

    FlashMovieSource m_source;
    QByteArray m_memoryMovie;

    // The call being handled.
    int m_callDepth = 0;
    QString m_returnValue;
    bool m_hasReturnValue = false;
    QJsonArray m_callsDuringCall;
};
