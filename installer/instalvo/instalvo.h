#pragma once

/* Instalvo: the installer window the installer script drives instead of its own wizard pages.
   Plain C functions exported by their own names with the caller-cleans calling convention;
   texts are wide-character strings; callbacks take and return nothing.

   The window is a Qt Widgets window. It lives on the thread that called SetupInit and is driven
   by that thread's event loop: in a Qt program its own; in a program with a GLib main loop that
   loop (Qt's event dispatcher joins it). When the program has no QApplication, the first call
   that needs one makes it. Calls from another thread do nothing. When no display can be
   opened, SetupTest and SetupInit return 0 and the other calls do nothing. */

#include <stdint.h>
#include <wchar.h>

#if defined(_WIN32)
#define INSTALVO_API __declspec(dllexport)
#define INSTALVO_CALL __cdecl
#else
#define INSTALVO_API __attribute__((visibility("default")))
#define INSTALVO_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* An address inside a loaded module (its instance): the skin folder is that module's folder.
   Null: the folder of this library. */
typedef void *SetupModule;
/* A native window id (a QWidget's winId()); 0 for none. */
typedef uintptr_t SetupWindowHandle;
typedef int SetupBool;
/* 0xAARRGGBB; the text is drawn in its red, green and blue. */
typedef uint32_t SetupColor;
typedef void (*SetupCallback)(void);

/* A message box; returns 1 (OK). */
INSTALVO_API int INSTALVO_CALL SetupTest(void);
/* Makes the window (hidden until SetupShowMainWindow) and returns its handle; a second call
   makes a new window that takes the place of the first. */
INSTALVO_API SetupWindowHandle INSTALVO_CALL SetupInit(SetupModule instance, SetupWindowHandle parent);
INSTALVO_API void INSTALVO_CALL SetupShowMainWindow(void);
/* Asks the window to close; the close rules decide (see SetupWindowA). */
INSTALVO_API void INSTALVO_CALL SetupCloseMainWindow(void);

INSTALVO_API void INSTALVO_CALL SetupSetDoInstallCallBack(SetupCallback callback);
INSTALVO_API void INSTALVO_CALL SetupSetDoInstallButtonClickedCallBack(SetupCallback callback);
INSTALVO_API void INSTALVO_CALL SetupSetQuitInstallCallBack(SetupCallback callback);
INSTALVO_API void INSTALVO_CALL SetupSetFinishInstallCallBack(SetupCallback callback);
INSTALVO_API void INSTALVO_CALL SetupSetFinishInstallButtonClickedCallBack(SetupCallback callback);
INSTALVO_API void INSTALVO_CALL SetupSetInstallLocationChangedCallBack(SetupCallback callback);
INSTALVO_API void INSTALVO_CALL SetupSetBrowseInstallLocationButtonClickedCallBack(SetupCallback callback);
INSTALVO_API void INSTALVO_CALL SetupSetOpenLicenseLinkCallBack(SetupCallback callback);
INSTALVO_API void INSTALVO_CALL SetupSetLicenseLinkButtonClickedCallBack(SetupCallback callback);
/* Does nothing. */
INSTALVO_API void INSTALVO_CALL SetupSetNextStepButtonClickedCallBack(SetupCallback callback);

/* Pages: 0 options, 1 installing, 2 finished. */
INSTALVO_API void INSTALVO_CALL SetupSetCurrentPage(int page);
INSTALVO_API int INSTALVO_CALL SetupGetCurrentPage(void);
INSTALVO_API void INSTALVO_CALL SetupSetMainWindowTitle(const wchar_t *text);
INSTALVO_API SetupWindowHandle INSTALVO_CALL SetupGetMainWindowHandle(void);
INSTALVO_API void INSTALVO_CALL SetupSetInstallProgress(int done, int total);
/* 0 school edition, 1 personal edition. */
INSTALVO_API int INSTALVO_CALL SetupGetSelectedComponent(void);
INSTALVO_API void INSTALVO_CALL SetupSetSelectedComponent(int component);
INSTALVO_API void INSTALVO_CALL SetupSetInstallLocation(const wchar_t *text);
/* Held by the library until the next call or until the window is gone; null without a window. */
INSTALVO_API const wchar_t *INSTALVO_CALL SetupGetInstallLocation(void);
/* Images: a picture file, relative to the skin folder unless absolute. */
INSTALVO_API void INSTALVO_CALL SetupSetMainWindowBackgroundImage(const wchar_t *image);
INSTALVO_API void INSTALVO_CALL SetupSetMainWindowTitleTextColor(SetupColor color);
INSTALVO_API void INSTALVO_CALL SetupSetMainWindowCloseButtonBackgroundImage(const wchar_t *image);
INSTALVO_API void INSTALVO_CALL SetupSetMainWindowIcon(const wchar_t *image);
INSTALVO_API void INSTALVO_CALL SetupSetMainWindowIconOnTaskBar(const wchar_t *iconFile);
INSTALVO_API void INSTALVO_CALL SetupSetEditionButtonsVisible(SetupBool visible);
/* 1 when a process of exactly this executable file name runs, else 0. */
INSTALVO_API int INSTALVO_CALL SetupSystemHasProcess(const wchar_t *exeName);
/* Hide the top-level windows of the calling thread; nonzero when there were any. The A form
   leaves the installer window and its own windows alone and takes the hidden ones off the
   task bar. */
INSTALVO_API SetupBool INSTALVO_CALL SetupHideAllWindowsOfCurrentThread(void);
INSTALVO_API SetupBool INSTALVO_CALL SetupHideAllWindowsOfCurrentThreadA(void);
/* The installer's wizard form, kept centred on the installer window whenever that moves. */
INSTALVO_API void INSTALVO_CALL SetupSetInnoSetupWizardFormHandle(SetupWindowHandle wizardForm);

#ifdef __cplusplus
}
#endif
