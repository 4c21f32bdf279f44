// The installer window library, loaded as the installer loads it (dlopen, exports by name):
// its state before SetupInit, pages, edition, progress, agreement, callbacks, close rules,
// title, location, pictures, placing and the windows it hides.
#include "instalvo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <dlfcn.h>
#include <thread>

namespace {

// Counts of the callbacks the "script" registered.
int g_doInstall = 0;
// The counters are globals because the exports take bare function pointers, with no argument
// through which a test object could be passed.
int g_quit = 0;
int g_finish = 0;
int g_browse = 0;
int g_license = 0;
void onDoInstall() { ++g_doInstall; }
void onQuit() { ++g_quit; }
void onFinish() { ++g_finish; }
void onBrowse() { ++g_browse; }
void onLicense() { ++g_license; }
// Called by init before each window is made, so a test can compare the counts with absolute
// numbers.
void resetCounts() { g_doInstall = g_quit = g_finish = g_browse = g_license = 0; }

// An address inside this test program, whose folder holds no skin pictures.
void insideTheTestProgram() {}

// The names exports() looks for. A new export needs an entry here, an EXPORT and a RESOLVE line in
// Instalvo, and a higher count in exports().
const char *const kExports[] = {
    "SetupTest", "SetupInit", "SetupShowMainWindow", "SetupCloseMainWindow", "SetupSetDoInstallCallBack",
    "SetupSetDoInstallButtonClickedCallBack", "SetupSetQuitInstallCallBack", "SetupSetFinishInstallCallBack",
    "SetupSetFinishInstallButtonClickedCallBack", "SetupSetInstallLocationChangedCallBack",
    "SetupSetBrowseInstallLocationButtonClickedCallBack", "SetupSetOpenLicenseLinkCallBack",
    "SetupSetLicenseLinkButtonClickedCallBack", "SetupSetNextStepButtonClickedCallBack", "SetupSetCurrentPage",
    "SetupGetCurrentPage", "SetupSetMainWindowTitle", "SetupGetMainWindowHandle", "SetupSetInstallProgress",
    "SetupGetSelectedComponent", "SetupSetSelectedComponent", "SetupSetInstallLocation", "SetupGetInstallLocation",
    "SetupSetMainWindowBackgroundImage", "SetupSetMainWindowTitleTextColor",
    "SetupSetMainWindowCloseButtonBackgroundImage", "SetupSetMainWindowIcon", "SetupSetMainWindowIconOnTaskBar",
    "SetupSetEditionButtonsVisible", "SetupSystemHasProcess", "SetupHideAllWindowsOfCurrentThread",
    "SetupHideAllWindowsOfCurrentThreadA", "SetupSetInnoSetupWizardFormHandle"};

// The exports, looked up by name as the installer does.
struct Instalvo
{
    // Stays open until the process ends; the function pointers below point into it.
    void *library = nullptr;
    // Gives null for a name the library does not have. load() passes that on unnoticed, and
    // exports() is the test that reports it by name.
    template<typename F>
    F fn(const char *name) const { return reinterpret_cast<F>(dlsym(library, name)); }

// Makes a member with the name of the function it points to. The leading :: is needed because the
// member hides the global function: EXPORT(SetupTest) declares a pointer SetupTest with the type
// of &::SetupTest, so a changed signature in the header is followed here without an edit.
#define EXPORT(name) decltype(&::name) name = nullptr
    EXPORT(SetupTest);
    EXPORT(SetupInit);
    EXPORT(SetupShowMainWindow);
    EXPORT(SetupCloseMainWindow);
    EXPORT(SetupSetDoInstallCallBack);
    EXPORT(SetupSetDoInstallButtonClickedCallBack);
    EXPORT(SetupSetQuitInstallCallBack);
    EXPORT(SetupSetFinishInstallCallBack);
    EXPORT(SetupSetFinishInstallButtonClickedCallBack);
    EXPORT(SetupSetInstallLocationChangedCallBack);
    EXPORT(SetupSetBrowseInstallLocationButtonClickedCallBack);
    EXPORT(SetupSetOpenLicenseLinkCallBack);
    EXPORT(SetupSetLicenseLinkButtonClickedCallBack);
    EXPORT(SetupSetNextStepButtonClickedCallBack);
    EXPORT(SetupSetCurrentPage);
    EXPORT(SetupGetCurrentPage);
    EXPORT(SetupSetMainWindowTitle);
    EXPORT(SetupGetMainWindowHandle);
    EXPORT(SetupSetInstallProgress);
    EXPORT(SetupGetSelectedComponent);
    EXPORT(SetupSetSelectedComponent);
    EXPORT(SetupSetInstallLocation);
    EXPORT(SetupGetInstallLocation);
    EXPORT(SetupSetMainWindowBackgroundImage);
    EXPORT(SetupSetMainWindowTitleTextColor);
    EXPORT(SetupSetMainWindowCloseButtonBackgroundImage);
    EXPORT(SetupSetMainWindowIcon);
    EXPORT(SetupSetMainWindowIconOnTaskBar);
    EXPORT(SetupSetEditionButtonsVisible);
    EXPORT(SetupSystemHasProcess);
    EXPORT(SetupHideAllWindowsOfCurrentThread);
    EXPORT(SetupHideAllWindowsOfCurrentThreadA);
    EXPORT(SetupSetInnoSetupWizardFormHandle);
#undef EXPORT

    // False only when the library itself cannot be opened, and then every pointer is still null. A
    // true result does not say that each name was found.
    bool load()
    {
        library = dlopen(INSTALVO_FILE, RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return false;
// #name turns the member's name into the string for dlsym, so member and export cannot drift
// apart. decltype(name) is already a pointer type here, so no & is needed.
#define RESOLVE(name) name = fn<decltype(name)>(#name)
        RESOLVE(SetupTest);
        RESOLVE(SetupInit);
        RESOLVE(SetupShowMainWindow);
        RESOLVE(SetupCloseMainWindow);
        RESOLVE(SetupSetDoInstallCallBack);
        RESOLVE(SetupSetDoInstallButtonClickedCallBack);
        RESOLVE(SetupSetQuitInstallCallBack);
        RESOLVE(SetupSetFinishInstallCallBack);
        RESOLVE(SetupSetFinishInstallButtonClickedCallBack);
        RESOLVE(SetupSetInstallLocationChangedCallBack);
        RESOLVE(SetupSetBrowseInstallLocationButtonClickedCallBack);
        RESOLVE(SetupSetOpenLicenseLinkCallBack);
        RESOLVE(SetupSetLicenseLinkButtonClickedCallBack);
        RESOLVE(SetupSetNextStepButtonClickedCallBack);
        RESOLVE(SetupSetCurrentPage);
        RESOLVE(SetupGetCurrentPage);
        RESOLVE(SetupSetMainWindowTitle);
        RESOLVE(SetupGetMainWindowHandle);
        RESOLVE(SetupSetInstallProgress);
        RESOLVE(SetupGetSelectedComponent);
        RESOLVE(SetupSetSelectedComponent);
        RESOLVE(SetupSetInstallLocation);
        RESOLVE(SetupGetInstallLocation);
        RESOLVE(SetupSetMainWindowBackgroundImage);
        RESOLVE(SetupSetMainWindowTitleTextColor);
        RESOLVE(SetupSetMainWindowCloseButtonBackgroundImage);
        RESOLVE(SetupSetMainWindowIcon);
        RESOLVE(SetupSetMainWindowIconOnTaskBar);
        RESOLVE(SetupSetEditionButtonsVisible);
        RESOLVE(SetupSystemHasProcess);
        RESOLVE(SetupHideAllWindowsOfCurrentThread);
        RESOLVE(SetupHideAllWindowsOfCurrentThreadA);
        RESOLVE(SetupSetInnoSetupWizardFormHandle);
#undef RESOLVE
        return true;
    }
};

// Answers the message boxes the library shows, as a teacher would, and remembers them.
class BoxAnswerer : public QObject
{
public:
    // Has to be made before the call that opens the box. A modal box keeps that call from
    // returning, and the timer, running in the box's own event loop, is what presses the button.
    explicit BoxAnswerer(QMessageBox::StandardButton answer)
        : m_answer(answer)
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            // Most ticks find no modal widget, or one that is no message box, and do nothing. The
            // cast gives null in both cases.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            texts << box->text();
            titles << box->windowTitle();
            owners << box->parentWidget();
            // The box is read and grabbed before the click, since the click closes it.
            pictures << box->grab().toImage();
            // A box without the wanted button gets its first one pressed, so that a notice with a
            // single button cannot hold up the test. An empty button list gives null, and then an
            // empty text is noted and nothing is clicked.
            QAbstractButton *button = box->button(m_answer);
            if (!button)
                button = box->buttons().value(0);
            buttonTexts << (button ? button->text() : QString());
            if (button)
                button->click();
        });
        m_timer.start();
    }

    QStringList texts;
    QStringList titles;
    QStringList buttonTexts;
    // QPointer, because answering a box may delete the window that owns it; the entry then reads
    // null instead of dangling.
    QList<QPointer<QWidget>> owners;
    QList<QImage> pictures;   // each box as the teacher saw it

private:
    QMessageBox::StandardButton m_answer;
    // Ends with the answerer, so a box opened after its scope is not touched by it.
    QTimer m_timer;
};

} // namespace

// Each test works on the library from two sides: it calls the exports as a script would, and looks
// at the resulting widgets directly, since the library's window lives in the same process and the
// same QApplication. init() makes a fresh window before each test and each data row, and cleanup()
// removes it, so no row sees the page, edition or callbacks' counts of the one before.
class TestInstalvo : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs these slots in the order they are declared. beforeInit has to stay ahead of the
    // tests that call SetupInit, because it checks the state of a library that has made no window
    // yet.
    void initTestCase();
    void exports();
    void beforeInit();
    void init();
    void cleanup();
    void madeHidden();
    void pages_data();
    void pages();
    void components_data();
    void components();
    void installProgress_data();
    void installProgress();
    void agreement();
    void clickCallbacks_data();
    void clickCallbacks();
    void closeRules_data();
    void closeRules();
    void titleAndLocation();
    void pictures();
    void showCentres();
    void wizardFormCentred();
    void hideWindows();
    void shadowPictureMissing();
    void secondInitTakesThePlace();
    void otherThreadGetsNothing();
    void testBox();
    void screenshots();

private:
    // Asks for the handle anew at each call, so after a second SetupInit it finds the new window,
    // and after a close it gives null.
    QWidget *window() const { return QWidget::find(WId(m_api.SetupGetMainWindowHandle())); }
    // Both the object name and the type T must match. A control that exists but is of another kind
    // gives null, which madeHidden uses to check each one's kind.
    template<typename T>
    T *control(const char *name) const
    {
        QWidget *w = window();
        return w ? w->findChild<T *>(QLatin1String(name)) : nullptr;
    }
    void closeAll();

    Instalvo m_api;
    // A member and not a local of init(), because a failed check there returns before the delete.
    // cleanup() can still find it.
    BoxAnswerer *m_initBoxes = nullptr;
};

void TestInstalvo::initTestCase()
{
    // When this fails, Qt Test runs none of the test functions, so the null pointers of a library
    // that did not load are not called.
    QVERIFY2(m_api.load(), dlerror());
}

void TestInstalvo::exports()
{
    for (const char *name : kExports)
        QVERIFY2(dlsym(m_api.library, name), name);
    // Catches an entry that was dropped from the list, which the loop above could not notice. The
    // four second names are included in the 33.
    QCOMPARE(int(sizeof(kExports) / sizeof(kExports[0])), 33);
    // Four functions carry two names.
    QCOMPARE(reinterpret_cast<void *>(m_api.SetupSetDoInstallButtonClickedCallBack),
             reinterpret_cast<void *>(m_api.SetupSetDoInstallCallBack));
    QCOMPARE(reinterpret_cast<void *>(m_api.SetupSetFinishInstallButtonClickedCallBack),
             reinterpret_cast<void *>(m_api.SetupSetFinishInstallCallBack));
    QCOMPARE(reinterpret_cast<void *>(m_api.SetupSetBrowseInstallLocationButtonClickedCallBack),
             reinterpret_cast<void *>(m_api.SetupSetInstallLocationChangedCallBack));
    QCOMPARE(reinterpret_cast<void *>(m_api.SetupSetLicenseLinkButtonClickedCallBack),
             reinterpret_cast<void *>(m_api.SetupSetOpenLicenseLinkCallBack));
    // Nothing of the library's inside is exported.
    QVERIFY(!dlsym(m_api.library, "_ZN8TaskList13isTaskRunningERK7QString"));
}

// No window yet: every call does nothing, results are 0 or null.
void TestInstalvo::beforeInit()
{
    QCOMPARE(m_api.SetupGetCurrentPage(), 0);
    QCOMPARE(m_api.SetupGetMainWindowHandle(), SetupWindowHandle(0));
    QCOMPARE(m_api.SetupGetSelectedComponent(), 0);
    QVERIFY(m_api.SetupGetInstallLocation() == nullptr);
    // Page 1 and the location "/opt" must not be kept for a later window either: both are read
    // again below and still give 0 and null.
    m_api.SetupSetCurrentPage(1);
    m_api.SetupSetInstallProgress(1, 2);
    m_api.SetupSetMainWindowTitle(L"x");
    m_api.SetupSetInstallLocation(L"/opt");
    m_api.SetupSetDoInstallCallBack(onDoInstall);
    m_api.SetupShowMainWindow();
    m_api.SetupCloseMainWindow();
    m_api.SetupSetInnoSetupWizardFormHandle(1);
    QCOMPARE(m_api.SetupGetCurrentPage(), 0);
    QVERIFY(m_api.SetupGetInstallLocation() == nullptr);
    // None of the calls, SetupShowMainWindow included, may make a window on its own, not even a
    // hidden one.
    QCOMPARE(QApplication::topLevelWidgets().size(), 0);
}

void TestInstalvo::init()
{
    // These two tests need no window, and beforeInit would be spoiled by one. They return before
    // SetupInit; cleanup() still runs after them and finds nothing to delete.
    if (QByteArray(QTest::currentTestFunction()) == "beforeInit" || QByteArray(QTest::currentTestFunction()) == "exports")
        return;
    resetCounts();
    // Made before SetupInit: if the shadow picture were missing, the error box would otherwise
    // wait for an answer for ever.
    m_initBoxes = new BoxAnswerer(QMessageBox::Ok);
    // A null module makes the library use its own folder for the picture. shadowPictureMissing
    // passes an address from this program instead and gets the box.
    const SetupWindowHandle handle = m_api.SetupInit(nullptr, 0);
    QVERIFY(handle != 0);
    QCOMPARE(m_api.SetupGetMainWindowHandle(), handle);
    // The handle must belong to a widget of this process; the tests reach the controls through it.
    QVERIFY(window());
    // The shadow picture lies beside the library: no box.
    QVERIFY2(m_initBoxes->texts.isEmpty(), qPrintable(m_initBoxes->texts.join(QLatin1Char('|'))));
    delete m_initBoxes;
    m_initBoxes = nullptr;
}

void TestInstalvo::closeAll()
{
    // Windows end without the close rules here; a window may take others with it.
    QList<QPointer<QWidget>> windows;
    // The list is copied into QPointers first. Deleting one window may delete others in the list;
    // their entries then read null, and deleting null does nothing.
    for (QWidget *w : QApplication::topLevelWidgets())
        windows.append(w);
    for (const QPointer<QWidget> &w : windows)
        delete w.data();
    // The library has to notice a window that was deleted behind its back. A failure here returns
    // only from closeAll; the caller goes on, with the test marked as failed.
    QCOMPARE(m_api.SetupGetMainWindowHandle(), SetupWindowHandle(0));
}

void TestInstalvo::cleanup()
{
    // Already null after an init() that ran to its end, and deleting null does nothing.
    delete m_initBoxes;
    m_initBoxes = nullptr;
    closeAll();
}

// Made hidden, frameless; shown only by SetupShowMainWindow.
void TestInstalvo::madeHidden()
{
    QWidget *w = window();
    QCOMPARE(w->objectName(), QStringLiteral("SetupWindowA"));
    QVERIFY(!w->isVisible());
    QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
    // The title a window has until SetupSetMainWindowTitle gives it another.
    QCOMPARE(w->windowTitle(), QStringLiteral("Title"));
    // The controls the installer's pages and scripts find by name, each of its kind.
    QVERIFY(control<QWidget>("MainContainer"));
    QVERIFY(control<QLabel>("WindowTitleLabel"));
    QVERIFY(control<QLabel>("WindowIconLabel"));
    QVERIFY(control<QPushButton>("CloseWindowButton"));
    // Three pages, with indexes 0 to 2: options, installing, finished. The rows of pages() and
    // closeRules() rest on these numbers.
    QCOMPARE(control<QStackedWidget>("MainTabLayout")->count(), 3);
    QVERIFY(control<QLabel>("SelectVersionLabel"));
    QVERIFY(control<QRadioButton>("SchoolVersionOption"));
    QVERIFY(control<QRadioButton>("PersonalVersionOption"));
    QVERIFY(control<QLineEdit>("InstallLocationEdit"));
    QVERIFY(control<QPushButton>("BrowseInstallLocationButton"));
    QVERIFY(control<QPushButton>("DoInstallButton"));
    QVERIFY(control<QCheckBox>("AgreeLicenseOption"));
    QVERIFY(control<QPushButton>("AgreeLicenseButton"));
    QVERIFY(control<QPushButton>("LicenseLinkButton"));
    QVERIFY(control<QProgressBar>("InstallProgressBar"));
    QVERIFY(control<QLabel>("InstallProgressLabel"));
    QVERIFY(control<QPushButton>("FinishInstallButton"));
    QVERIFY(control<QLabel>("InstallFinishedHintLabel"));
}

void TestInstalvo::pages_data()
{
    // "page" is what is asked for and "current" what must be there afterwards. A refused page
    // leaves the 0 of a fresh window.
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("current");
    QTest::newRow("installing") << 1 << 1;
    QTest::newRow("finished") << 2 << 2;
    QTest::newRow("3 of three pages: ignored") << 3 << 0;
    QTest::newRow("-1: ignored") << -1 << 0;
}

void TestInstalvo::pages()
{
    QFETCH(int, page);
    QFETCH(int, current);
    QCOMPARE(m_api.SetupGetCurrentPage(), 0);
    m_api.SetupSetCurrentPage(page);
    QCOMPARE(m_api.SetupGetCurrentPage(), current);
    // The export's answer and the page really on view are compared separately, so the library
    // cannot report a page it does not show.
    QCOMPARE(control<QStackedWidget>("MainTabLayout")->currentIndex(), current);
}

void TestInstalvo::components_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("selected");
    // 0 is the school edition and 1 the personal one. The second call is -1 where only the first
    // should count, as a value outside the range must leave the choice alone.
    QTest::newRow("personal") << 1 << -1 << 1;
    QTest::newRow("personal, then school") << 1 << 0 << 0;
    QTest::newRow("2 is ignored") << 1 << 2 << 1;
    QTest::newRow("-1 is ignored") << 0 << -1 << 0;
}

void TestInstalvo::components()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, selected);
    // Connected before the first call, so that it also counts the change made by it.
    QSignalSpy changed(control<QRadioButton>("PersonalVersionOption"), &QAbstractButton::toggled);
    m_api.SetupSetSelectedComponent(first);
    m_api.SetupSetSelectedComponent(second);
    QCOMPARE(m_api.SetupGetSelectedComponent(), selected);
    // Both options are looked at: exactly one of them has to be on.
    QCOMPARE(control<QRadioButton>("PersonalVersionOption")->isChecked(), selected == 1);
    QCOMPARE(control<QRadioButton>("SchoolVersionOption")->isChecked(), selected == 0);
    // Only these rows must turn the personal option on. A row that begins with 0 makes no claim
    // about notifications.
    if (first == 1)
        QVERIFY(!changed.isEmpty());   // with the option's change notification
}

void TestInstalvo::installProgress_data()
{
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("text");
    // The percentage is done * 100 / total: 50 * 100 / 200 is 25. The plain literals are read as
    // UTF-8 when they are put into the QString column.
    QTest::newRow("50 of 200") << 50 << 200 << "正在安装: 25%";
    QTest::newRow("1 of 3, cut toward zero") << 1 << 3 << "正在安装: 33%";
    // 200 / 3 is 66.67 and shows as 66; rounding would give 67. This row tells the two apart,
    // which 1 of 3 does not.
    QTest::newRow("2 of 3") << 2 << 3 << "正在安装: 66%";
    QTest::newRow("all") << 200 << 200 << "正在安装: 100%";
    QTest::newRow("none") << 0 << 200 << "正在安装: 0%";
    // A total of 0 must not lead to a division; the text falls back to 0%.
    QTest::newRow("total 0") << 0 << 0 << "正在安装: 0%";
}

void TestInstalvo::installProgress()
{
    QFETCH(int, done);
    QFETCH(int, total);
    QFETCH(QString, text);
    m_api.SetupSetCurrentPage(1);
    m_api.SetupSetInstallProgress(done, total);
    QCOMPARE(control<QLabel>("InstallProgressLabel")->text(), text);
    // The bar keeps the raw numbers, not the percentage: 50 of 200 is value 50 and maximum 200.
    // For a total of 0 only the text is checked.
    if (total > 0) {
        QCOMPARE(control<QProgressBar>("InstallProgressBar")->maximum(), total);
        QCOMPARE(control<QProgressBar>("InstallProgressBar")->value(), done);
    }
}

// The tick enables the install button; the text beside it toggles the tick.
void TestInstalvo::agreement()
{
    // Shown first, because the test clicks with the mouse as a user would.
    m_api.SetupShowMainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    auto *option = control<QCheckBox>("AgreeLicenseOption");
    auto *install = control<QPushButton>("DoInstallButton");
    auto *text = control<QPushButton>("AgreeLicenseButton");
    QVERIFY(!option->isChecked());
    QVERIFY(!install->isEnabled());
    QTest::mouseClick(option, Qt::LeftButton);
    QVERIFY(option->isChecked());
    QVERIFY(install->isEnabled());
    QTest::mouseClick(option, Qt::LeftButton);
    QVERIFY(!option->isChecked());
    QVERIFY(!install->isEnabled());

    // Set up after the two clicks on the tick itself, so it counts only the clicks on the text.
    QSignalSpy changed(option, &QAbstractButton::toggled);
    QTest::mouseClick(text, Qt::LeftButton);
    QVERIFY(option->isChecked());
    QVERIFY(install->isEnabled());
    QTest::mouseClick(text, Qt::LeftButton);
    QVERIFY(!option->isChecked());
    QVERIFY(!install->isEnabled());
    // One change for each of the two clicks: the text works through the tick and does not switch
    // the install button by itself.
    QCOMPARE(changed.size(), 2);
}

void TestInstalvo::clickCallbacks_data()
{
    // The last three columns are the number of calls each callback must have received after one
    // click on "button".
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("aliases");   // registered through the second names
    QTest::addColumn<int>("doInstall");
    QTest::addColumn<int>("browse");
    QTest::addColumn<int>("license");
    QTest::newRow("install") << "DoInstallButton" << false << 1 << 0 << 0;
    QTest::newRow("install, second name") << "DoInstallButton" << true << 1 << 0 << 0;
    QTest::newRow("browse") << "BrowseInstallLocationButton" << false << 0 << 1 << 0;
    QTest::newRow("browse, second name") << "BrowseInstallLocationButton" << true << 0 << 1 << 0;
    QTest::newRow("licence") << "LicenseLinkButton" << false << 0 << 0 << 1;
    QTest::newRow("licence, second name") << "LicenseLinkButton" << true << 0 << 0 << 1;
    // Choosing an edition has no callback; a click there must not reach any of the three.
    QTest::newRow("an edition: nothing") << "PersonalVersionOption" << false << 0 << 0 << 0;
}

void TestInstalvo::clickCallbacks()
{
    QFETCH(QString, button);
    QFETCH(bool, aliases);
    QFETCH(int, doInstall);
    QFETCH(int, browse);
    QFETCH(int, license);
    // All three callbacks are registered in every row, so a click that reaches the wrong one is
    // seen as well as one that reaches none.
    if (aliases) {
        m_api.SetupSetDoInstallButtonClickedCallBack(onDoInstall);
        m_api.SetupSetBrowseInstallLocationButtonClickedCallBack(onBrowse);
        m_api.SetupSetLicenseLinkButtonClickedCallBack(onLicense);
    } else {
        m_api.SetupSetDoInstallCallBack(onDoInstall);
        m_api.SetupSetInstallLocationChangedCallBack(onBrowse);
        m_api.SetupSetOpenLicenseLinkCallBack(onLicense);
    }
    // onQuit serves as the marker: were this callback ever called, g_quit would not be 0 at the
    // end.
    m_api.SetupSetNextStepButtonClickedCallBack(onQuit);   // stored nowhere
    m_api.SetupShowMainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    // The install button is disabled until the licence is agreed to, and a click on a disabled
    // button calls nothing. The other rows do the same and are not affected.
    QTest::mouseClick(control<QCheckBox>("AgreeLicenseOption"), Qt::LeftButton);
    // Looked up as QAbstractButton, since the rows name both push buttons and a radio button.
    auto *target = window()->findChild<QAbstractButton *>(button);
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    QCOMPARE(g_doInstall, doInstall);
    QCOMPARE(g_browse, browse);
    QCOMPARE(g_license, license);
    QCOMPARE(g_quit, 0);
    QVERIFY(window());
}

void TestInstalvo::closeRules_data()
{
    // Each row closes the window in one way on one page. The page decides the outcome, and the way
    // of closing must make no difference to it.
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("via");            // "close button", "finish button", "export", "system"
    QTest::addColumn<bool>("yes");               // the answer to a question
    QTest::addColumn<QString>("box");            // the box's text, "" for none
    QTest::addColumn<QString>("boxTitle");
    QTest::addColumn<int>("quit");
    QTest::addColumn<int>("finish");
    QTest::addColumn<bool>("closed");

    const QString installing = QStringLiteral("正在安装中,无法退出,请等待安装完成!");
    const QString question = QStringLiteral("软件还未安装完成,确定要退出安装吗?");
    // On the finished page there is no question: the finish callback runs once, the quit callback
    // does not, and the window goes.
    QTest::newRow("finished, close button") << 2 << "close button" << false << "" << "" << 0 << 1 << true;
    QTest::newRow("finished, finish button") << 2 << "finish button" << false << "" << "" << 0 << 1 << true;
    QTest::newRow("finished, SetupCloseMainWindow") << 2 << "export" << false << "" << "" << 0 << 1 << true;
    // While installing, "yes" is set to true on purpose: even the most willing answer must leave
    // the window open, with no callback called.
    QTest::newRow("installing: never") << 1 << "close button" << true << installing << "信息" << 0 << 0 << false;
    QTest::newRow("installing, SetupCloseMainWindow") << 1 << "export" << true << installing << "信息" << 0 << 0 << false;
    QTest::newRow("installing, system close") << 1 << "system" << true << installing << "信息" << 0 << 0 << false;
    // On the options page the answer decides. No changes nothing; Yes calls the quit callback once
    // and closes the window.
    QTest::newRow("options, No") << 0 << "close button" << false << question << "确认信息" << 0 << 0 << false;
    QTest::newRow("options, Yes") << 0 << "close button" << true << question << "确认信息" << 1 << 0 << true;
    QTest::newRow("options, system close, Yes") << 0 << "system" << true << question << "确认信息" << 1 << 0 << true;
}

void TestInstalvo::closeRules()
{
    QFETCH(int, page);
    QFETCH(QString, via);
    QFETCH(bool, yes);
    QFETCH(QString, box);
    QFETCH(QString, boxTitle);
    QFETCH(int, quit);
    QFETCH(int, finish);
    QFETCH(bool, closed);

    m_api.SetupSetQuitInstallCallBack(onQuit);
    m_api.SetupSetFinishInstallCallBack(onFinish);
    // Registered only to show that no way of closing starts an installation; its count must stay
    // 0.
    m_api.SetupSetDoInstallCallBack(onDoInstall);
    m_api.SetupShowMainWindow();
    // Reads null once the window is deleted. "closed" in the rows therefore means deleted, not
    // just hidden.
    QPointer<QWidget> w = window();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    m_api.SetupSetCurrentPage(page);

    // In place before the window is told to close, as the box keeps that call from returning until
    // it is answered.
    BoxAnswerer answerer(yes ? QMessageBox::Yes : QMessageBox::No);
    if (via == QLatin1String("close button"))
        QTest::mouseClick(control<QPushButton>("CloseWindowButton"), Qt::LeftButton);
    else if (via == QLatin1String("finish button"))
        QTest::mouseClick(control<QPushButton>("FinishInstallButton"), Qt::LeftButton);
    else if (via == QLatin1String("export"))
        m_api.SetupCloseMainWindow();
    else
        w->close();

    if (closed) {
        // Waits with events running, because the window may be deleted only after the closing call
        // has returned.
        QTRY_VERIFY_WITH_TIMEOUT(!w, 10000);
        QCOMPARE(m_api.SetupGetMainWindowHandle(), SetupWindowHandle(0));
        // With the window gone the exports answer as before SetupInit, also where the page was 2.
        QCOMPARE(m_api.SetupGetCurrentPage(), 0);
    } else {
        // Waits for the box first; only after the answer does it mean something that the window is
        // still there and visible.
        QTRY_VERIFY_WITH_TIMEOUT(!answerer.texts.isEmpty(), 10000);
        QVERIFY(w);
        QVERIFY(w->isVisible());
    }
    if (box.isEmpty()) {
        QVERIFY(answerer.texts.isEmpty());
    } else {
        // Compared as whole lists, so a second box after the first would fail the test too.
        QCOMPARE(answerer.texts, QStringList{box});
        QCOMPARE(answerer.titles, QStringList{boxTitle});
        // Where the window stayed, the box must belong to it. Where it was deleted, both pointers
        // read null and are equal.
        QCOMPARE(answerer.owners.value(0).data(), w.data());
    }
    QCOMPARE(g_quit, quit);
    QCOMPARE(g_finish, finish);
    QCOMPARE(g_doInstall, 0);
}

void TestInstalvo::titleAndLocation()
{
    m_api.SetupSetMainWindowTitle(L"岚溪堂 安装");
    // One call sets two things: the label drawn inside the frameless window and the title the
    // window system knows.
    QCOMPARE(control<QLabel>("WindowTitleLabel")->text(), QStringLiteral("岚溪堂 安装"));
    QCOMPARE(window()->windowTitle(), QStringLiteral("岚溪堂 安装"));

    // Holds Chinese letters, a space, quotes, backslashes and "..", to show that the location
    // comes back letter for letter and is neither cleaned nor converted as a path.
    const wchar_t *given = L"/opt/岚溪堂 \"课件\"\\..\\x";
    m_api.SetupSetInstallLocation(given);
    QCOMPARE(control<QLineEdit>("InstallLocationEdit")->text(), QString::fromWCharArray(given));
    const wchar_t *location = m_api.SetupGetInstallLocation();
    QVERIFY(location);
    // Copied into wstrings so that the letters are compared; two wchar_t pointers would be
    // compared by address.
    QCOMPARE(std::wstring(location), std::wstring(given));
    // What the teacher types is what the script reads.
    control<QLineEdit>("InstallLocationEdit")->setText(QStringLiteral("/home/王芳/vemo"));
    QCOMPARE(std::wstring(m_api.SetupGetInstallLocation()), std::wstring(L"/home/王芳/vemo"));
}

void TestInstalvo::pictures()
{
    QTemporaryDir dir;
    QImage image(40, 30, QImage::Format_ARGB32);
    // One flat colour, so that any pixel tells whether the picture arrived; (5, 5) lies well
    // inside its 40 x 30.
    image.fill(QColor(0x12, 0x34, 0x56));
    const QString picture = dir.filePath(QStringLiteral("bg.png"));
    QVERIFY(image.save(picture));

    // The wide string is a temporary that ends with this statement, so the library can use the
    // pointer only during the call.
    m_api.SetupSetMainWindowBackgroundImage(picture.toStdWString().c_str());
    // The background is carried by the palette's Window brush, as a texture.
    const QBrush brush = control<QWidget>("MainContainer")->palette().brush(QPalette::Window);
    QVERIFY(!brush.texture().isNull());
    QCOMPARE(brush.texture().toImage().pixelColor(5, 5), QColor(0x12, 0x34, 0x56));

    m_api.SetupSetMainWindowIcon(picture.toStdWString().c_str());
    QVERIFY(!control<QLabel>("WindowIconLabel")->pixmap(Qt::ReturnByValue).isNull());
    m_api.SetupSetMainWindowCloseButtonBackgroundImage(picture.toStdWString().c_str());
    QVERIFY(!control<QPushButton>("CloseWindowButton")->icon().isNull());
    m_api.SetupSetMainWindowIconOnTaskBar(picture.toStdWString().c_str());
    QVERIFY(!window()->windowIcon().isNull());
    // A picture that is not there changes nothing.
    m_api.SetupSetMainWindowBackgroundImage(L"no such picture.png");
    // The picture set before stays in place; a path that cannot be loaded does not clear it.
    QVERIFY(!control<QWidget>("MainContainer")->palette().brush(QPalette::Window).texture().isNull());

    // The number is read as 0xAARRGGBB: 0xFF112233 gives red 0x11, green 0x22 and blue 0x33.
    m_api.SetupSetMainWindowTitleTextColor(0xFF112233);
    QCOMPARE(control<QLabel>("WindowTitleLabel")->palette().color(QPalette::WindowText), QColor(0x11, 0x22, 0x33));
    // An alpha of 0 would make the title invisible if it were used. The expected QColor is opaque,
    // and the comparison includes its alpha.
    m_api.SetupSetMainWindowTitleTextColor(0x00445566);   // the alpha byte is not used
    QCOMPARE(control<QLabel>("WindowTitleLabel")->palette().color(QPalette::WindowText), QColor(0x44, 0x55, 0x66));

    // isVisible() is false for every control of a hidden window, so the window must be on the
    // screen before the edition buttons can be told apart.
    m_api.SetupShowMainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    m_api.SetupSetEditionButtonsVisible(0);
    for (const char *name : {"SchoolVersionOption", "PersonalVersionOption", "SelectVersionLabel"})
        QVERIFY(!control<QWidget>(name)->isVisible());
    m_api.SetupSetEditionButtonsVisible(1);
    for (const char *name : {"SchoolVersionOption", "PersonalVersionOption", "SelectVersionLabel"})
        QVERIFY(control<QWidget>(name)->isVisible());
}

// Shown in the middle of the work area, size kept.
void TestInstalvo::showCentres()
{
    const QSize size = window()->size();
    m_api.SetupShowMainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    QVERIFY(window()->isVisible());
    QCOMPARE(window()->size(), size);
    // The available area leaves out panels and task bars, and need not begin at 0, which is why
    // its left and top are added below.
    const QRect area = window()->screen()->availableGeometry();
    const QRect frame = window()->frameGeometry();
    // For an area 1920 wide that begins at 0 and a frame 720 wide, the left edge is (1920 - 720) /
    // 2 = 600. An odd remainder is cut by the integer division.
    QCOMPARE(frame.left(), area.left() + (area.width() - frame.width()) / 2);
    QCOMPARE(frame.top(), area.top() + (area.height() - frame.height()) / 2);
}

// The wizard form follows the installer window, centre on centre, also when it is wider.
void TestInstalvo::wizardFormCentred()
{
    // On the stack, so it is gone before cleanup() deletes the remaining top-level windows.
    QWidget wizard;
    wizard.setWindowFlags(Qt::FramelessWindowHint);
    // 300 wider than the installer window, so it has to stand out by 150 on each side.
    wizard.resize(window()->width() + 300, 120);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    m_api.SetupSetInnoSetupWizardFormHandle(SetupWindowHandle(wizard.winId()));
    m_api.SetupShowMainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    // Moved after it was shown: the form must follow each move, not only the first placing.
    // Nothing waits between this and reading the frames, so the form has to be moved within this
    // call.
    window()->move(150, 90);
    const QRect installer = window()->frameGeometry();
    const QRect form = wizard.frameGeometry();
    QCOMPARE(form.size(), QSize(window()->width() + 300, 120));
    // The widths differ by an even number, so left and right must match exactly. The heights may
    // differ by an odd number, hence the one pixel allowed below.
    QCOMPARE(installer.left() - form.left(), form.right() - installer.right());
    QVERIFY(qAbs((installer.top() - form.top()) - (form.bottom() - installer.bottom())) <= 1);
    QVERIFY(qAbs(form.center().x() - installer.center().x()) <= 1);
}

void TestInstalvo::hideWindows()
{
    // Not deleted here: it is a top-level window, and closeAll() deletes those after the test.
    auto *other = new QWidget;
    other->setObjectName(QStringLiteral("InstallerWizard"));
    other->show();
    m_api.SetupShowMainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    QVERIFY(QTest::qWaitForWindowExposed(other));

    // The A form leaves the installer window alone and takes the others off the task bar.
    QCOMPARE(m_api.SetupHideAllWindowsOfCurrentThreadA(), 1);
    QVERIFY(!other->isVisible());
    // The window was turned into a tool window, the kind that normally has no entry on the task
    // bar.
    QCOMPARE(other->windowType(), Qt::Tool);
    QVERIFY(window()->isVisible());

    // Again 1, not 2: the other window is already hidden and is not counted a second time.
    QCOMPARE(m_api.SetupHideAllWindowsOfCurrentThread(), 1);
    QVERIFY(!window()->isVisible());

    // From another thread: no window of that thread.
    int fromThread = -1;
    // Joined at once, so the result is written before it is read. The -1 it starts with shows that
    // the 0 came from the call.
    std::thread([&]() { fromThread = m_api.SetupHideAllWindowsOfCurrentThread(); }).join();
    QCOMPARE(fromThread, 0);
}

// A module folder without the shadow picture: an error box that says so, owned by no window,
// and the window all the same.
void TestInstalvo::shadowPictureMissing()
{
    // init() has already made a window with its shadow; it goes first, so that the window found
    // below is the one made here.
    closeAll();
    BoxAnswerer answerer(QMessageBox::Ok);
    // Any address inside a module stands for that module. This one leads to the test program's
    // folder.
    const SetupWindowHandle handle = m_api.SetupInit(reinterpret_cast<SetupModule>(&insideTheTestProgram), 0);
    QVERIFY(handle != 0);
    QCOMPARE(answerer.texts, QStringList{QStringLiteral("创建窗口阴影失败！")});
    QCOMPARE(answerer.titles, QStringList{QStringLiteral("错误")});
    // The list of texts was just found to hold one box, so null here means a box without a parent
    // and not a missing entry.
    QCOMPARE(answerer.owners.value(0).data(), static_cast<QWidget *>(nullptr));
    QVERIFY(window());
}

void TestInstalvo::secondInitTakesThePlace()
{
    const SetupWindowHandle first = m_api.SetupGetMainWindowHandle();
    // Kept here because window() finds only the latest window after the second SetupInit.
    QPointer<QWidget> firstWindow = window();
    const SetupWindowHandle second = m_api.SetupInit(nullptr, 0);
    // Both windows exist at this moment, so their handles cannot be the same.
    QVERIFY(second != first);
    QCOMPARE(m_api.SetupGetMainWindowHandle(), second);
    m_api.SetupSetCurrentPage(2);
    // The page was set on the second window only; the first one still stands on its own page 0.
    QCOMPARE(firstWindow->findChild<QStackedWidget *>(QStringLiteral("MainTabLayout"))->currentIndex(), 0);
    // The first one going does not take the second with it.
    delete firstWindow;
    // The first window's end must clear the library's record only if that record still names it.
    // Here it names the second, which keeps its page too.
    QCOMPARE(m_api.SetupGetMainWindowHandle(), second);
    QCOMPARE(m_api.SetupGetCurrentPage(), 2);
}

// The window belongs to the thread that made it; from another thread calls do nothing.
void TestInstalvo::otherThreadGetsNothing()
{
    // Page 1 here and page 2 in the thread, so that a call that got through would be seen.
    m_api.SetupSetCurrentPage(1);
    // Both start with values the calls must not give back, so the zeros below prove that the calls
    // answered.
    int page = -1;
    SetupWindowHandle handle = 1;
    std::thread([&]() {
        m_api.SetupSetCurrentPage(2);
        page = m_api.SetupGetCurrentPage();
        handle = m_api.SetupGetMainWindowHandle();
        m_api.SetupShowMainWindow();
    }).join();
    QCOMPARE(page, 0);
    QCOMPARE(handle, SetupWindowHandle(0));
    QCOMPARE(m_api.SetupGetCurrentPage(), 1);
    // The thread's SetupShowMainWindow did not show the window either.
    QVERIFY(!window()->isVisible());
}

void TestInstalvo::testBox()
{
    BoxAnswerer answerer(QMessageBox::Ok);
    // 1 once the box has been shown and answered; installerhost expects 0 from the same call where
    // no display can be opened.
    QCOMPARE(m_api.SetupTest(), 1);
    QCOMPARE(answerer.texts, QStringList{QStringLiteral("这是来自 Instalvo.dll 的测试消息！")});
    QCOMPARE(answerer.titles, QStringList{QStringLiteral("消息")});
    // The button is found by its standard role, but its text must be the Chinese one whatever the
    // language of the system.
    QCOMPARE(answerer.buttonTexts, QStringList{QStringLiteral("确定")});
}

// With VEMO_SCREENSHOT_DIR set, the three pages go there as pictures.
void TestInstalvo::screenshots()
{
    const QString shots = qEnvironmentVariable("VEMO_SCREENSHOT_DIR");
    if (shots.isEmpty())
        QSKIP("VEMO_SCREENSHOT_DIR not set");
    QDir().mkpath(shots);
    m_api.SetupSetMainWindowTitle(L"岚溪堂 安装向导");
    m_api.SetupSetInstallLocation(L"/opt/岚溪堂");
    m_api.SetupShowMainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    // With the licence agreed to, the first picture shows the install button enabled.
    QTest::mouseClick(control<QCheckBox>("AgreeLicenseOption"), Qt::LeftButton);
    // "done" counts only on page 1, where 50 of 200 shows as 25%.
    const struct { int page; int done; const char *file; } steps[] = {
        {0, 0, "installer-page0.png"}, {1, 50, "installer-page1.png"}, {2, 0, "installer-page2.png"}};
    for (const auto &step : steps) {
        m_api.SetupSetCurrentPage(step.page);
        if (step.page == 1)
            m_api.SetupSetInstallProgress(step.done, 200);
        // Painted and handed to the window system before the screen is read.
        window()->repaint();
        QCoreApplication::processEvents();
        // This draws the window itself and must succeed. The picture of the whole screen below is
        // an extra whose result is not checked.
        QVERIFY(window()->grab().save(QDir(shots).filePath(QLatin1String(step.file))));
        if (QScreen *screen = QGuiApplication::primaryScreen())
            screen->grabWindow(0).save(QDir(shots).filePath(QStringLiteral("screen-") + QLatin1String(step.file)));
    }
    // The boxes of the close rules: the question on the options page, the notice while installing.
    for (int page : {0, 1}) {
        m_api.SetupSetCurrentPage(page);
        // No keeps the window open on the options page, so the same window can serve for the
        // installing page after it.
        BoxAnswerer answerer(QMessageBox::No);
        QTest::mouseClick(control<QPushButton>("CloseWindowButton"), Qt::LeftButton);
        // The answerer grabs the box before it presses a button, so the picture shows the box as
        // it stood open.
        QTRY_VERIFY_WITH_TIMEOUT(!answerer.pictures.isEmpty(), 10000);
        QVERIFY(answerer.pictures.first().save(QDir(shots).filePath(QStringLiteral("installer-close-page%1.png").arg(page))));
    }
}

// Makes the QApplication before any test runs, on the thread that then calls the library.
QTEST_MAIN(TestInstalvo)
#include "tst_instalvo.moc"
