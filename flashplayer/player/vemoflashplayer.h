#pragma once

#include "dropshadowwindow.h"
#include "flashwindow.h"

#include <QByteArray>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>

class FlashControl;
class QLabel;
class QTimer;
class QToolButton;
class VEMOCaptureScreenView;
class VEMOFlashPlayerTitleBar;
class VEMOWhiteBoardCountDownDialog;
class VEMOWhiteBoardCountDownNotifyDialog;
class VEMOWhiteBoardToolBarFirst;
class VEMOWhiteBoardView;
class VEMOWhiteBoard_CountDownProgressBar;

// The courseware player's window: a frameless, shadowed window with a black 40-pixel title bar
// and below it the Flash window that plays the movie. The movie's calls arrive as notifications
// of the Flash window; the classroom tools float around the window (createWhiteboardComponent
// and placeFloatingBars are where they attach).
class VEMOFlashPlayer : public DropShadowWindow
{
    Q_OBJECT
public:
    explicit VEMOFlashPlayer(QWidget *parent = nullptr);
    ~VEMOFlashPlayer() override;

    static constexpr int titleBarHeight = 40;

    // The window size for a screen: 1440 x 960 on a screen larger than that in both directions,
    // else 90 per cent of the screen.
    static QSize suitableSize(const QSize &screenSize);

    FlashControl *control() const { return m_control; }
    FlashWindow *flashWindow() const { return m_flashWindow; }
    int userType() const { return m_userType; }
    VEMOFlashPlayerTitleBar *titleBar() const { return m_titleBar; }
    QToolButton *fullScreenButton() const { return m_fullScreenButton; }
    QLabel *titleLabel() const { return m_titleLabel; }
    // Shown over the movie area from the Flash window's creation until the movie's first frame.
    QLabel *loadingSign() const { return m_loadingSign; }

    // What the player says when it has no Flash emulator to play with (path: where it looked).
    static QString emulatorMissingText(const QString &path);

    // The addresses below which a movie may read besides its own course folder.
    static QList<QUrl> movieReadableBases();

    // The file whose content is the Flash control (class-wide).
    static QString ocxFilePath();

    // The request of a movie's call, by name; the last invoke element wins, "" when there is none.
    static QString invokeName(const QString &request);
    // The request that calls a movie function with the user type.
    static QByteArray movieFunctionRequest(const QString &function, int userType);

    // The classroom tools, once createWhiteboardComponent made them.
    QToolButton *toolBarToggleButton() const { return m_toolBarToggle; }
    VEMOWhiteBoardToolBarFirst *firstToolBar() const { return m_firstToolBar; }
    bool isFirstToolBarShown() const { return m_firstToolBarShown; }
    VEMOWhiteBoardCountDownDialog *countDownDialog() const { return m_countDownDialog; }
    VEMOWhiteBoard_CountDownProgressBar *countDownBadge() const { return m_countDownBadge; }
    bool isCountDownBadgeShown() const { return m_countDownBadgeShown; }
    VEMOWhiteBoardCountDownNotifyDialog *countDownNotifyDialog() const { return m_countDownNotifyDialog; }

    // The full-screen windows of the first tool bar's buttons; each deletes itself when closed.
    VEMOWhiteBoardView *openWhiteBoard();
    VEMOWhiteBoardView *openMarkScreen();
    VEMOCaptureScreenView *openCaptureScreen();
    // The roll call, run modally; it is gone when this returns.
    void callTheRoll();

    // The sound at the end of a count-down: "media/alarm_01.wav" in the current folder, or in
    // the program's folder when the current folder has none.
    static QString alarmFilePath();

signals:
    void purchaseCourses();
    // A sound was started (the count-down's alarm among them).
    void soundPlayed(const QString &filePath);

public slots:
    void setWindowIcon(QIcon icon);
    void setWindowTitle(QString title);
    void resizeToSuitableSize();
    bool createFlashPlayerWnd();
    bool createFlashPlayerWndA();
    bool createFlashPlayerWndB();
    void setSoundEnabled(bool enabled);
    void setBGColor(const QString &color);
    void play(QString url);
    void play(const char *data, uint dataLen);
    void playFromMemory(QString path);
    void stop();
    void centerWindow();
    void createWhiteboardComponent();
    bool setCurrentProcessVolumeMute(bool mute, bool &findOne);
    void playSound(QString filePath);
    void setUserType(int type);
    static bool setOcxFilePath(QString path);
    static bool setOcxFilePathA(QString path);
    static bool setOcxFilePathB(QString path);
    void onFlashCallPurchaseCourses();

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    // The Flash window's notifications (the movie's calls among them).
    void onFlashNotify(int code, const QVariant &data);

private:
    void handleMovieCall(const QString &request);
    void callMovieFunction(const QString &function);
    bool loadControl(const QByteArray &code);
    void createFlashWindow(bool replace);
    // Where the classroom tools float; they come with the whiteboard.
    void placeFloatingBars();
    void hideFloatingBars();
    // Above the player and the boards: shown later than they were.
    void raiseFloatingBars();
    // board: the open board the bars ride on, or null.
    void setFloatingBarsHost(VEMOWhiteBoardView *board);
    // The bars ride on the newest board shown, leaving aside one that is going; else on the player.
    void rehostFloatingBars(const QWidget *leaving);
    void moveFloatingBar(QWidget *bar, const QPoint &global);
    // How far a floating thing (on the screen) moves to keep off the open board's own bars.
    QPoint offBoardBars(const QRect &global) const;
    QList<QWidget *> floatingBars() const;
    void unmuteRetry();
    void updateFullScreenButton();
    VEMOWhiteBoardView *openBoard(bool markScreen);
    void showCountDownAgain();
    void soundAlarm();
    void showLoadingSign();
    void hideLoadingSign();
    void placeLoadingSign();
    // Tells the teacher once that nothing can be played without the emulator.
    void reportMissingEmulator();

    FlashControl *m_control = nullptr;
    QPointer<FlashWindow> m_flashWindow;
    int m_userType = 0;
    VEMOFlashPlayerTitleBar *m_titleBar = nullptr;
    QToolButton *m_iconButton = nullptr;
    QLabel *m_titleLabel = nullptr;
    QToolButton *m_fullScreenButton = nullptr;
    QToolButton *m_closeButton = nullptr;
    QToolButton *m_minButton = nullptr;
    QLabel *m_loadingSign = nullptr;
    QTimer *m_loadingTimer = nullptr;
    int m_loadingStep = 0;
    bool m_missingEmulatorReported = false;

    VEMOWhiteBoardToolBarFirst *m_firstToolBar = nullptr;
    bool m_firstToolBarShown = true;
    VEMOWhiteBoardCountDownDialog *m_countDownDialog = nullptr;
    VEMOWhiteBoard_CountDownProgressBar *m_countDownBadge = nullptr;
    VEMOWhiteBoardCountDownNotifyDialog *m_countDownNotifyDialog = nullptr;
    bool m_countDownBadgeShown = false;
    QToolButton *m_toolBarToggle = nullptr;
    QPointer<VEMOWhiteBoardView> m_floatingBarsHost;
    // The boards opened, oldest first.
    QList<QPointer<VEMOWhiteBoardView>> m_openBoards;
};
