#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QWidget>
#include <memory>

#include "vemocefviewsite.h"

class BrowserWindow;
class VEMOCefHandler;

// Starts the browser layer in this process (after the QApplication exists). Remote debugging
// on the local port 5566 only when the developer setting [developer] remote_debugging is on.
bool initCef();

// The widget that hosts one browser. Page calls arrive as callFunction(name, arguments).
class VEMOCefViewA : public QWidget, public VEMOCefViewSite
{
    Q_OBJECT
public:
    explicit VEMOCefViewA(const QString &url, QWidget *parent = nullptr);
    ~VEMOCefViewA() override;

    // Every page operation is dropped while the browser does not exist yet.
    void setUrl(const QString &url);
    void executeJavaScript(const QString &script);
    void setZoomLevel(double level);
    // To the page side: strings, ints and doubles are kept; other entries are sent empty.
    void sendProcessMessage(const QString &name, const QVariantList &arguments);

    BrowserWindow *cefWindowHandle() const override;
    void setCefWindowHandle(BrowserWindow *handle) override;

    QString url() const { return m_url; }
    std::shared_ptr<VEMOCefHandler> handler() const { return m_handler; }

    // Refreshes a property of VEMOObject in every page (cppCourseList, cppUser, cppIsOnline,
    // cppCachedCourseList, cppCurrentEdition, cppSystemScaleFactor; cppWindowState follows
    // "WindowStateChanged"). An invalid value makes the property read undefined.
    static void setObjectProperty(const QString &name, const QVariant &value);

    // Address text as the shell keeps it (URL or absolute local path) to a URL.
    static QUrl toUrl(const QString &address);

signals:
    void callFunction(QString funName, QStringList argList);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QObject *viewObject() override { return this; }
    void deliverPageCall(const QString &name, const QStringList &arguments) override;
    void fitBrowserWindow();

    std::shared_ptr<VEMOCefHandler> m_handler;
    QString m_url;
    QPointer<BrowserWindow> m_cefWindowHandle;
};

// The name the rest of the shell also uses for the view.
using VEMOCefView = VEMOCefViewA;
