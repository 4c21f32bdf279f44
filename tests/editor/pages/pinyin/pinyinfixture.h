#pragma once

// What the tests of the pinyin page editors share: a page of a temporary project made the open
// page, a runner that answers every box and keeps its text, media handed in as the window
// hands them, and the platform stand-in's request log and fault switches.

#include "../../standinweb.h"
#include "../../host/commonfixture.h"

#include "cpageeditorbase.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "servicesettings.h"

#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>
#include <QtTest>

#include <functional>

namespace PinYinFixture {

using CommonFixture::readFile;
using CommonFixture::writeFile;

inline QString readText(const QString &path)
{
    return QString::fromUtf8(readFile(path));
}

// One page of a project in a temporary folder, made the window's open page.
struct Page
{
    QTemporaryDir dir;
    QString p1;
    QString p2;

    Page(const QString &part1, const QString &part2, int muBanType)
        : p1(part1)
        , p2(part2)
    {
        strCurProjectPath = dir.path() + QStringLiteral("/project");
        iCurKeWenId = 1001;
        iCurLanMuId = 2001;
        curKeWenNeiRongInfo = struKeWenNeiRongInfo();
        curKeWenNeiRongInfo.strHtmlDir = p1;
        curKeWenNeiRongInfo.strHtmlSubDir = p2;
        iMuBanType = muBanType;
        QDir().mkpath(folder() + QStringLiteral("js"));
    }
    QString column() const { return strCurProjectPath + QStringLiteral("/vemoyw/html/1001/2001/"); }
    QString folder() const { return column() + p1 + p2; }
    QString dataFile() const { return folder() + QStringLiteral("js/json.js"); }
    bool write(const QString &text) const { return writeFile(dataFile(), text.toUtf8()); }
    QString text() const { return readText(dataFile()); }
    // A file of the page's media in a folder below the column folder + part 1.
    QString media(const QString &relative, const QByteArray &bytes = "data") const
    {
        const QString path = column() + p1 + relative;
        writeFile(path, bytes);
        return path;
    }
};

// Answers every box and dialog the editors run, keeping the texts of the boxes.
struct Boxes
{
    QStringList messages;
    std::function<void(QDialog *)> other;

    void install()
    {
        DialogRunner::setRunner([this](QDialog *dialog) {
            if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                messages << box->windowTitle() + "|" + box->text();
            } else if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("label_message"))) {
                messages << label->text();
            } else if (other) {
                other(dialog);
            }
            return 0;
        });
    }
    static void uninstall() { DialogRunner::setRunner({}); }
};

// A left press on a widget, as an editor's event filter sees it.
inline void press(QWidget *widget)
{
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
}

// A media request answered as the window answers it (the file copied, the answer called
// before the request returns): connect once, then set the answer before each press.
struct MediaDesk
{
    QStringList requests;   // "key|kind|index|tag"
    std::function<void(CPageEditorBase *, const QString &key, int kind)> answer;

    void attach(CPageEditorBase *editor)
    {
        QObject::connect(editor, &CPageEditorBase::uploadResourceFileSignal, editor,
                         [this, editor](QString key, int kind, int index) {
                             requests << QStringLiteral("%1|%2|%3|%4").arg(key).arg(kind).arg(index).arg(g_currentUploadTag);
                             if (answer)
                                 answer(editor, key, kind);
                         });
    }
};

// ---- the platform stand-in

using StandinWeb::httpGet;

inline QString apiBase()
{
    return ServiceSettings::instance().apiBase();
}

// The statements of the stand-in's request log that hold the text (a request a fault answered
// is matched by its raw query).
inline QStringList loggedStatements(const QString &containing)
{
    QStringList found;
    const QJsonArray log = QJsonDocument::fromJson(httpGet(QUrl(apiBase() + "/_log"))).array();
    for (const QJsonValue &v : log) {
        const QJsonObject e = v.toObject();
        const QString sql = e.value("sql").toString();
        const QString query = QUrl::fromPercentEncoding(e.value("query").toString().toUtf8());
        if (sql.contains(containing) || (sql.isEmpty() && query.contains(containing)))
            found << (sql.isEmpty() ? query : sql);
    }
    return found;
}

inline int loggedExactly(const QString &statement)
{
    int n = 0;
    const QJsonArray log = QJsonDocument::fromJson(httpGet(QUrl(apiBase() + "/_log"))).array();
    for (const QJsonValue &v : log)
        n += v.toObject().value("sql").toString() == statement ? 1 : 0;
    return n;
}

// A fault for the next requests of the read endpoint whose text holds match.
inline bool switchFault(const QString &fault, const QString &match, int times = 1)
{
    QUrl url(apiBase() + "/_control");
    QUrlQuery q;
    q.addQueryItem("path", "/api/Platform/QueryList");
    q.addQueryItem("match", match);
    q.addQueryItem("fault", fault);
    q.addQueryItem("times", QString::number(times));
    url.setQuery(q);
    return httpGet(url).contains("\"Code\": 0");
}

inline void resetFaults()
{
    httpGet(QUrl(apiBase() + "/_control?reset=1"));
}

// Saves a picture of a widget when VEMO_SCREENSHOT_DIR is set.
inline void screenshot(QWidget *widget, const QString &name)
{
    if (qEnvironmentVariableIsEmpty("VEMO_SCREENSHOT_DIR"))
        return;
    QCoreApplication::processEvents();
    widget->grab().save(qEnvironmentVariable("VEMO_SCREENSHOT_DIR") + "/" + name + ".png");
}

} // namespace PinYinFixture
