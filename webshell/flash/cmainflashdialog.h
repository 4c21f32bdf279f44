#pragma once

#include <QDialog>
#include <QPointer>
#include <QSize>
#include <QString>

namespace Ui {
class CMainFlashDialog;
}

#include "qaxwidget.h"
class QPushButton;
class QVBoxLayout;

// The web shell's Flash window: a frameless dialog over its whole screen holding the Flash
// control, with a floating bar of three buttons (minimise, maximise/restore, exit) in its top
// right corner. Made once, reused for every movie: playMovie, then show. The movie's calls are
// answered as the shell's movies expect (Flash call texts tested by name anywhere in the text).
class CMainFlashDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CMainFlashDialog(QWidget *parent = nullptr);
    ~CMainFlashDialog() override;

    void playMovie(const QString &strUrl);

    QAxWidget *control() const { return m_pAxWidget; }
    QWidget *buttonBar() const { return m_pButtonBar; }
    bool isMaxSize() const { return m_bMaxSize; }

    // Restore size on a screen of the given size: 1440 x 900 from 1920 pixels wide, else 98 %
    // by 90 % of the screen, each side truncated.
    static QSize restoreSize(const QSize &screen);
    // What a movie's request gets: "<true />", "<string>123</string>", or "" for no answer.
    static QString answerFor(const QString &request);

public slots:
    void callFunctionFlashTwo();
    void callFunctionFlash(QString strMethod, QString strParame);
    void callBackFunctionThree(QString strXml);
    void reloadFlashInstallExeSlot();
    void btnCloseClicked();
    void btnMinClicked();
    void btnMaxClicked();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QRect screenRect() const;
    void createButtonBar(int screenWidth);

    Ui::CMainFlashDialog *ui;
    QPointer<QAxWidget> m_pAxWidget;
    QVBoxLayout *m_pMainLayout = nullptr;
    bool m_bMaxSize = true;
    QPushButton *m_pBtnMax = nullptr;
    QPointer<QWidget> m_pButtonBar;
};
