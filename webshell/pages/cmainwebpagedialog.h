#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

namespace Ui {
class CMainWebPageDialog;
}

class QConnect;
class QHBoxLayout;
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineView>

// The main web page of the web shell: one web view with the platform's start page and the
// bridge object QConnect on the page's web channel. Everything the shell reports to the page
// goes through the router sendToPage, which by page result code sets a property of the bridge
// or runs a fixed page function. Also turns the courses found on course disks into the page's
// JSON text. Never shown by itself: the main window stacks it.
class CMainWebPageDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CMainWebPageDialog(QWidget *parent = nullptr);
    ~CMainWebPageDialog() override;

    // A new bridge object on a new web channel for the page (the earlier ones are let go).
    void setupWebChannel();
    QConnect *connectObject() const { return m_pConnect; }
    QWebEngineView *webView() const { return m_pWebView; }
    QWebEnginePage *webPage() const { return m_pWebPage; }
    QString lastUrl() const { return m_strUrl; }

    // The router of page result codes (PageResultCode).
    void sendToPage(const QString &text, const int &iType);
    void sendTimerMsg();
    void releaseWebView();

    // The disk courses of g_listDiskCourse as the page's JSON text (an indented array of
    // objects with eight string members).
    static QString diskCoursesJson();

signals:
    // A new bridge object serves the page (after every setupWebChannel).
    void bridgeCreated(QConnect *bridge);

public slots:
    void uDiskCourseToJsSlot();
    void waitForXpRender(QString strUrl);
    void renderWebviewOnXp();

private:
    Ui::CMainWebPageDialog *ui;
    QPointer<QWebEngineView> m_pWebView;
    QPointer<QWebEnginePage> m_pWebPage;
    QHBoxLayout *m_pWebLayout = nullptr;
    QConnect *m_pConnect = nullptr;
    QPointer<QWebChannel> m_pChannel;
    QString m_strUrl;
};
