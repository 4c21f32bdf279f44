// An installer that knows nothing of Qt: it loads both libraries with dlopen, finds their
// exports by name and drives the window through them. Exit code 0 when every answer is right.
#include "instalvo.h"
#include "vemo_setup_extension.h"

#include <dlfcn.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

// Wrong answers are counted instead of ending the run, so one start prints a line for every check
// it reaches. main turns a count above 0 into exit code 1.
int g_failures = 0;

// Each check prints one line that starts with "ok: " or "FAILED: ". The display test searches the
// output for one such line by its full text, so rewording a check here can break that test.
void check(bool ok, const char *what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok)
        ++g_failures;
}

// F is given as decltype(&SetupInit) and the like, so the pointer has the signature the header
// declares, while decltype alone makes no link-time reference to the function. dlsym gives null
// for a name it cannot find; main tests for that before the first call.
template<typename F>
F find(void *library, const char *name)
{
    return reinterpret_cast<F>(dlsym(library, name));
}

} // namespace

int main(int argc, char *argv[])
{
    // "nodisplay": run where no display can be opened; the calls answer with their failure
    // values and the installer goes on.
    const bool noDisplay = argc > 1 && std::strcmp(argv[1], "nodisplay") == 0;
    // RTLD_NOW resolves every undefined function at load time, so an unresolved one shows up here
    // and not in the middle of the run. RTLD_LOCAL keeps the symbols out of the global scope; each
    // name has to be asked of its own handle.
    void *instalvo = dlopen(INSTALVO_FILE, RTLD_NOW | RTLD_LOCAL);
    void *extension = dlopen(SETUP_EXTENSION_FILE, RTLD_NOW | RTLD_LOCAL);
    // Exit code 2 means the calls could not be tried at all, 1 means that some answer was wrong.
    if (!instalvo || !extension) {
        std::printf("cannot load: %s\n", dlerror());
        return 2;
    }
    auto init = find<decltype(&SetupInit)>(instalvo, "SetupInit");
    auto getPage = find<decltype(&SetupGetCurrentPage)>(instalvo, "SetupGetCurrentPage");
    auto setPage = find<decltype(&SetupSetCurrentPage)>(instalvo, "SetupSetCurrentPage");
    auto setLocation = find<decltype(&SetupSetInstallLocation)>(instalvo, "SetupSetInstallLocation");
    auto getLocation = find<decltype(&SetupGetInstallLocation)>(instalvo, "SetupGetInstallLocation");
    auto setComponent = find<decltype(&SetupSetSelectedComponent)>(instalvo, "SetupSetSelectedComponent");
    auto getComponent = find<decltype(&SetupGetSelectedComponent)>(instalvo, "SetupGetSelectedComponent");
    auto handle = find<decltype(&SetupGetMainWindowHandle)>(instalvo, "SetupGetMainWindowHandle");
    auto isRunning = find<decltype(&VEMO_IsTaskRunning)>(extension, "VEMO_IsTaskRunning");
    if (!init || !getPage || !setPage || !setLocation || !getLocation || !setComponent || !getComponent || !handle
        || !isRunning) {
        std::printf("an export is missing\n");
        return 2;
    }

    check(getPage() == 0, "page 0 before SetupInit");
    check(handle() == 0, "no window before SetupInit");
    if (noDisplay) {
        auto test = find<decltype(&SetupTest)>(instalvo, "SetupTest");
        auto show = find<decltype(&SetupShowMainWindow)>(instalvo, "SetupShowMainWindow");
        auto hideAll = find<decltype(&SetupHideAllWindowsOfCurrentThreadA)>(instalvo, "SetupHideAllWindowsOfCurrentThreadA");
        if (!test || !show || !hideAll) {
            std::printf("an export is missing\n");
            return 2;
        }
        check(test() == 0, "SetupTest fails without a display");
        check(init(nullptr, 0) == 0, "SetupInit makes no window without a display");
        // The first failure must leave nothing behind that makes a second attempt succeed or end
        // the process.
        check(init(nullptr, 0) == 0, "nor when asked again");
        // These two calls report nothing themselves. The checks after them show that the process
        // outlived both and that page 2 was not kept.
        show();
        setPage(2);
        check(getPage() == 0, "no page");
        check(handle() == 0, "no handle");
        check(getLocation() == nullptr, "no install location");
        check(hideAll() == 0, "no windows to hide");
        check(isRunning(L"no-such-program-here") == 0, "the running-program test still answers");
        return g_failures == 0 ? 0 : 1;
    }
    const SetupWindowHandle made = init(nullptr, 0);
    check(made != 0, "SetupInit makes a window");
    check(handle() == made, "its handle");
    setPage(2);
    check(getPage() == 2, "page 2");
    setPage(3);
    // With page 2 accepted and 3 refused, the page set before has to stay.
    check(getPage() == 2, "page 3 refused");
    setComponent(1);
    check(getComponent() == 1, "personal edition");
    setLocation(L"/opt/岚溪堂");
    check(getLocation() && std::wcscmp(getLocation(), L"/opt/岚溪堂") == 0, "install location");

    // argv[0] may carry a folder: "/build/host" is cut to "host", and a name without a slash is
    // used whole.
    const char *self = std::strrchr(argv[0], '/');
    self = self ? self + 1 : argv[0];
    // The array starts as zeros and at most 255 of its 256 places are filled, so the name is
    // terminated even when it is cut.
    wchar_t wide[256] = {};
    std::mbstowcs(wide, self, 255);
    check(isRunning(wide) == 1, "this program runs");
    check(isRunning(L"no-such-program-here") == 0, "another does not");
    return g_failures == 0 ? 0 : 1;
}
