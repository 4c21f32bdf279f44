#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

#include <QWebEnginePage>

// The object the web shell's pages see through the web channel ("QConnect" on the main page,
// "QConnectTop" and "QConnectLeft" on the back office). Its properties, signals and public slots
// are the whole interface between page and shell: most slots only emit a signal that the main
// window answers; a few act themselves. The shell answers by writing a property (the page
// observes its change signal) or by running one of a few fixed page functions (sendMsgDirect).
//
// Pages call the names exactly as declared, "widnwos" and the capital W of the release names
// included. A bridge bound to a page (setPage) acts only while that page shows a document the
// bridge is meant for (BridgeGate).
class QConnect : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(QVariant varLocalCourse READ varLocalCourse WRITE setVarLocalCourse NOTIFY localCourseListChanged)
    Q_PROPERTY(QJsonObject jsonCourseData READ jsonCourseData WRITE setJsonCourseData NOTIFY jsonCourseDataChanged)
    Q_PROPERTY(QString strCourseData READ strCourseData WRITE setStrCourseData NOTIFY strCourseDataChanged)
    Q_PROPERTY(QString strDownloadResult READ strDownloadResult WRITE setStrDownloadResult NOTIFY downloadFileResult)
    Q_PROPERTY(QString strFinishFileCount READ strFinishFileCount WRITE setStrFinishFileCount NOTIFY finishFileCountResult)
    Q_PROPERTY(QString strInternetResult READ strInternetResult WRITE setStrInternetResult NOTIFY checkInternetResult)
    Q_PROPERTY(QJsonObject jsonSoftVersionResult READ jsonSoftVersionResult WRITE setJsonSoftVersionResult NOTIFY jsonVersionInfoResult)
    Q_PROPERTY(QString strFlashStatus READ strFlashStatus WRITE setStrFlashStatus NOTIFY strFlashStatusResult)
    Q_PROPERTY(QString strAutoLoginResult READ strAutoLoginResult WRITE setStrAutoLoginResult NOTIFY autoLoginResult)

public:
    QConnect();

    // The page this bridge serves; its slots act only while the page's document is allowed.
    void setPage(QWebEnginePage *page);

    QString content() const { return m_content; }
    void setContent(const QString &value);
    QVariant varLocalCourse() const { return m_varLocalCourse; }
    void setVarLocalCourse(const QVariant &value);
    QJsonObject jsonCourseData() const { return m_jsonCourseData; }
    void setJsonCourseData(const QJsonObject &value);
    QString strCourseData() const { return m_strCourseData; }
    void setStrCourseData(const QString &value);
    QString strDownloadResult() const { return m_strDownloadResult; }
    void setStrDownloadResult(const QString &value);
    QString strFinishFileCount() const { return m_strFinishFileCount; }
    void setStrFinishFileCount(const QString &value);
    QString strInternetResult() const { return m_strInternetResult; }
    void setStrInternetResult(const QString &value);
    QJsonObject jsonSoftVersionResult() const { return m_jsonSoftVersionResult; }
    void setJsonSoftVersionResult(const QJsonObject &value);
    QString strFlashStatus() const { return m_strFlashStatus; }
    void setStrFlashStatus(const QString &value);
    QString strAutoLoginResult() const { return m_strAutoLoginResult; }
    void setStrAutoLoginResult(const QString &value);

    // The script a page result code runs on the page ("" for codes that run none). Texts go in
    // as literals of their own: a state that is a plain number as it stands, anything else quoted.
    static QString pageScript(int iType, const QString &text);

    // Tests: every script run on a page is also handed to the observer (an empty one removes it).
    using ScriptObserver = std::function<void(QWebEnginePage *page, const QString &script)>;
    static void setScriptObserver(const ScriptObserver &observer);

signals:
    void contentChanged(QString content);
    void localCourseListChanged(QVariant varLocalCourse);
    void jsonCourseDataChanged(QJsonObject jsonCourseData);
    void strCourseDataChanged(QString strCourseData);
    void uDiskConnectToJs();
    void playFlashConnectFromJs(QString strFileDir, QString strFileName);
    void versionInfoSignal();
    void internetInfoSignal();
    void showWindowMinSignal();
    void showWindowMaxSignal();
    void closeWindowSignal();
    void downloadFileSignal(QString strFtpPath);
    void downloadFileResult(QString strDownloadResult);
    void finishFileCountResult(QString strFinishFileCount);
    void checkInternetResult(QString strInternetResult);
    void jsonVersionInfoResult(QJsonObject jsonSoftVersionResult);
    void strFlashStatusResult(QString strFlashStatus);
    void autoLoginResult(QString strAutoLoginResult);
    void userLoginInfoSignal(QString userLoginInfo);
    void updateSoftwareSignal(QString strUpdateSoftware);
    void flashStatusSignal();
    void updateFlashStatusSignal(QString strFlashInfo);
    void pageLoadFinishSignal();
    void windowsTitleClickedSignal();
    void WindowsTitleReleaseSignal();
    void windowsTitleMoveSignal();
    void widnwosTitleDbClickedSignal();
    void autoLoginSignal();
    void teachHouTaiSignal();
    void backToMainPageSignal();

public slots:
    void sendMsgDirect(QWebEnginePage *page, int iType, QString text);
    void showMsgBox(QString text);
    void playCourse(QString strFileDir, QString strFileName, QString strCourseNum);
    void versionInfo();
    void internetInfo();
    void teachHouTai();
    // The back office's way back to the main page.
    void backToMainPage();
    void showWindowMin();
    void showWindowMax();
    void closeWindow();
    void autoLogin();
    void downloadFile(QString strFtpPath);
    void downloadFileCancel();
    void userLoginInfo(QString userLoginInfo);
    void updateSoftware(QString strUpdateSoftware);
    void flashStatus();
    void updateFlashStatus(QString strFlashInfo);
    void updateBanBenHuNue();
    void pageLoadFinish();
    void testTime();
    void windowsTitleClicked();
    void windowsTitleMove();
    void WindowsTitleRelease();
    void windowsTitleDbClicked();
    void blankNetAddress(QString strNetAddress);
    void existUserLogin();

private:
    // False (and the call is dropped) while the bound page shows a document outside the platform.
    bool callAllowed() const;

    QPointer<QWebEnginePage> m_page;
    bool m_bound = false;

    QString m_content;
    QVariant m_varLocalCourse;
    QJsonObject m_jsonCourseData;
    QString m_strCourseData;
    QString m_strDownloadResult;
    QString m_strFinishFileCount;
    QString m_strInternetResult;
    QJsonObject m_jsonSoftVersionResult;
    QString m_strFlashStatus;
    QString m_strAutoLoginResult;
};
