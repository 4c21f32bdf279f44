#pragma once

// What the tests of the course templates' pages in the browser engine share: a page folder made
// from a template's entry page and a data file, the page loaded in a view, and its scripts run.

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

namespace EntryPageFixture {

// Runs script in the page and gives its answer.
inline QVariant runScript(QWebEnginePage *page, const QString &script, int boundMs = 20000)
{
    // Shared with the callback, which may still come after the bound ran out.
    const auto result = std::make_shared<QVariant>();
    QEventLoop loop;
    QPointer<QEventLoop> waiting(&loop);
    page->runJavaScript(script, [result, waiting](const QVariant &v) {
        *result = v;
        if (waiting)
            waiting->quit();
    });
    // A bound only, so a broken page cannot hang the run.
    QTimer::singleShot(boundMs, &loop, &QEventLoop::quit);
    loop.exec();
    return *result;
}

// The page folder (ending in "/"): entry copied in as fileName, data as js/json.js.
inline bool makePage(const QString &folder, const QString &entry, const QByteArray &data,
                     const QString &fileName = QStringLiteral("index.html"))
{
    if (!QDir().mkpath(folder + "js") || !QFile::copy(entry, folder + fileName))
        return false;
    QFile json(folder + "js/json.js");
    return json.open(QIODevice::WriteOnly) && json.write(data) == data.size();
}

// Shows the view at size and loads the local file in it; true when it loaded.
inline bool load(QWebEngineView &view, const QString &file, const QSize &size = QSize(900, 700))
{
    view.resize(size);
    view.show();
    QSignalSpy loaded(view.page(), &QWebEnginePage::loadFinished);
    view.load(QUrl::fromLocalFile(file));
    return loaded.wait(20000) && loaded.first().first().toBool();
}

inline QString pageText(QWebEngineView &view)
{
    return runScript(view.page(), QStringLiteral("document.getElementById('page').innerText")).toString();
}

// Saves what the view shows as <VEMO_SCREENSHOT_DIR>/<name>.png when that folder is set.
inline void shoot(QWebEngineView &view, const QString &name)
{
    if (!qEnvironmentVariableIsEmpty("VEMO_SCREENSHOT_DIR"))
        view.grab().save(qEnvironmentVariable("VEMO_SCREENSHOT_DIR") + "/" + name + ".png");
}

} // namespace EntryPageFixture
