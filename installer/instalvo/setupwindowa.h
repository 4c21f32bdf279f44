#pragma once

#include "instalvo.h"

#include <QPointer>
#include <QWidget>

namespace Ui {
class SetupWindowA;
}
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QWindow;
class WndShadow;

// The installer window: a frameless window with the edition choice, the install location, the
// agreement tick and the install button (page 0), the progress (page 1) and the finish page
// (page 2). Its controls are found by name; clicks are reported to the script's callbacks.
//
// Close rules, for every close request (close button, finish button, SetupCloseMainWindow,
// the window manager): on page 2 the finish callback runs and the window closes; on page 1 a
// notice says that installing cannot be stopped and the window stays; on any other page the
// teacher is asked, and only Yes runs the quit callback and closes. A closed window is deleted.
class SetupWindowA : public QWidget
{
    Q_OBJECT
public:
    enum Callback { BrowseInstallLocation, FinishInstall, QuitInstall, DoInstall, OpenLicenseLink, CallbackCount };

    // skinFolder: where the pictures the window and the script name are looked up.
    explicit SetupWindowA(const QString &skinFolder, QWidget *parent = nullptr);
    ~SetupWindowA() override;

    static QString windowClassName() { return QStringLiteral("SetupWindowA"); }
    QString skinFolder() const { return m_skinFolder; }
    // A picture named by the script: absolute, or relative to the skin folder.
    QString skinPath(const QString &image) const;

    void setCallback(Callback which, SetupCallback callback);
    void setWizardFormHandle(SetupWindowHandle handle);

    // Reacts to a click on a control, by its name.
    void notify(const QString &controlName);

    void setCurrentPage(int page);
    int currentPage() const;
    void setInstallProgress(int done, int total);
    int selectedComponent() const;
    void setSelectedComponent(int component);
    void setTitle(const QString &text);
    QString installLocation() const;
    void setInstallLocation(const QString &text);
    bool setBackgroundImage(const QString &image);
    void setTitleTextColor(SetupColor color);
    bool setCloseButtonImage(const QString &image);
    bool setIconImage(const QString &image);
    bool setTaskBarIcon(const QString &iconFile);
    void setEditionButtonsVisible(bool visible);
    // Shows the window, gives it the focus and centres it in the work area of its screen.
    void showCentred();
    // Whether the window is this one or one it owns (its shadow, its message boxes).
    bool owns(const QWidget *window) const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void call(Callback which);
    void centreWizardForm();
    // A Yes/No box owned by the window; true for Yes.
    bool ask(const QString &text, const QString &title);
    // A box with OK.
    static void tell(QWidget *owner, const QString &text, const QString &title);

    Ui::SetupWindowA *ui;
    QString m_skinFolder;
    WndShadow *m_shadow = nullptr;
    SetupCallback m_callbacks[CallbackCount] = {};
    SetupWindowHandle m_wizardForm = 0;
    QPointer<QWindow> m_foreignWizard;
    QPoint m_dragOffset;
    bool m_dragging = false;

    // The 18 controls, found by name.
    QWidget *m_pMainContainer = nullptr;
    QLabel *m_pWindowTitleLabel = nullptr;
    QLabel *m_pWindowIconLabel = nullptr;
    QPushButton *m_pCloseWindowButton = nullptr;
    QStackedWidget *m_pMainTabLayout = nullptr;
    QLabel *m_pSelectVersionLabel = nullptr;
    QRadioButton *m_pSchoolVersionOption = nullptr;
    QRadioButton *m_pPersonalVersionOption = nullptr;
    QLineEdit *m_pInstallLocationEdit = nullptr;
    QPushButton *m_pBrowseInstallLocationButton = nullptr;
    QPushButton *m_pDoInstallButton = nullptr;
    QCheckBox *m_pAgreeLicenseOption = nullptr;
    QPushButton *m_pAgreeLicenseButton = nullptr;
    QPushButton *m_pLicenseLinkButton = nullptr;
    QProgressBar *m_pInstallProgressBar = nullptr;
    QLabel *m_pInstallProgressLabel = nullptr;
    QPushButton *m_pFinishInstallButton = nullptr;
    QLabel *m_pInstallFinishedHintLabel = nullptr;
};
