/*
 * Opens the libcurl shared library on the first call that needs it and forwards each wrapper
 * through a table of function pointers. api() builds that table once, with all pointers set or
 * none, and every wrapper goes through it. With no library the wrappers return a libcurl failure
 * code, a null handle or the list they were given, or do nothing, while the table's error text
 * holds the reason for errorString and the two strerror calls.
 */
#include "curllibrary.h"

#include <QByteArray>
#include <QLibrary>

#include <type_traits>

namespace {

// libcurl 7 and 8 both carry the ABI number 4; a test may name another file.
QString libraryName()
{
    // An unset and an empty variable both mean the default name, which the system's loader looks
    // up in its usual places.
    const QByteArray named = qgetenv("VEMO_CURL_LIBRARY");
    return named.isEmpty() ? QStringLiteral("libcurl.so.4") : QString::fromLocal8Bit(named);
}

} // namespace

const CurlLibrary::Api &CurlLibrary::api()
{
    // Initialisation of a local static runs once, and other threads wait for it. A failed attempt
    // is kept too: the library is not tried again in this run.
    static const Api loaded = [] {
        Api a;
        QLibrary library(libraryName());
        if (!library.load()) {
            a.error = QStringLiteral("libcurl could not be loaded: %1").arg(library.errorString());
            return a;
        }
        // Every function or none: a half-resolved table would fail in odd places.
        Api r;
        bool whole = true;
        // The cast takes its type from the slot, so the signatures stand only in Api. The lookup
        // goes by name alone: a slot declared with the wrong signature would resolve and then
        // misbehave when called.
        auto resolve = [&](auto &slot, const char *name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(library.resolve(name));
            // Once false it stays false, though the remaining names are still looked up.
            whole = whole && slot;
        };
        resolve(r.globalInit, "curl_global_init");
        resolve(r.easyInit, "curl_easy_init");
        resolve(r.easyReset, "curl_easy_reset");
        resolve(r.easyCleanup, "curl_easy_cleanup");
        resolve(r.easyStrerror, "curl_easy_strerror");
        resolve(r.easySetopt, "curl_easy_setopt");
        resolve(r.easyGetinfo, "curl_easy_getinfo");
        resolve(r.slistAppend, "curl_slist_append");
        resolve(r.slistFreeAll, "curl_slist_free_all");
        resolve(r.multiInit, "curl_multi_init");
        resolve(r.multiCleanup, "curl_multi_cleanup");
        resolve(r.multiAddHandle, "curl_multi_add_handle");
        resolve(r.multiRemoveHandle, "curl_multi_remove_handle");
        resolve(r.multiPerform, "curl_multi_perform");
        resolve(r.multiFdset, "curl_multi_fdset");
        resolve(r.multiPoll, "curl_multi_poll");
        resolve(r.multiWakeup, "curl_multi_wakeup");
        resolve(r.multiInfoRead, "curl_multi_info_read");
        resolve(r.multiStrerror, "curl_multi_strerror");
        if (!whole) {
            a.error = QStringLiteral("libcurl could not be loaded: %1 lacks functions this program needs")
                          .arg(library.fileName());
            library.unload();
            // Returns the table with no pointers set, not r, whose pointers would lead into the
            // unloaded library.
            return a;
        }
        // Kept loaded for the rest of the run: QLibrary unloads only on an explicit unload().
        return r;
    }();
    return loaded;
}

// Why the library is missing, in the form libcurl gives its own error texts.
const char *CurlLibrary::failureText()
{
    // The bytes are kept in a static because callers get a bare pointer; a temporary would be gone
    // on return.
    static const QByteArray reason = api().error.toUtf8();
    return reason.constData();
}

bool CurlLibrary::load()
{
    // One pointer can speak for the whole table, as all are set or none.
    return api().easyInit != nullptr;
}

QString CurlLibrary::errorString()
{
    return api().error;
}

CURLcode CurlLibrary::globalInit(long flags)
{
    return api().globalInit ? api().globalInit(flags) : CURLE_FAILED_INIT;
}

CURL *CurlLibrary::easyInit()
{
    return api().easyInit ? api().easyInit() : nullptr;
}

void CurlLibrary::easyReset(CURL *curl)
{
    // A null handle, as easyInit returns on failure, is stopped here; curl_easy_cleanup accepts
    // null itself.
    if (api().easyReset && curl)
        api().easyReset(curl);
}

void CurlLibrary::easyCleanup(CURL *curl)
{
    if (api().easyCleanup)
        api().easyCleanup(curl);
}

const char *CurlLibrary::easyStrerror(CURLcode code)
{
    // Without the library the code is ignored, and any code gives the reason the loading failed.
    return api().easyStrerror ? api().easyStrerror(code) : failureText();
}

curl_slist *CurlLibrary::slistAppend(curl_slist *list, const char *text)
{
    // Null from libcurl means the append failed and the old list still belongs to the caller.
    // Without the library the list comes back as it was, null if not yet begun.
    return api().slistAppend ? api().slistAppend(list, text) : list;
}

void CurlLibrary::slistFreeAll(curl_slist *list)
{
    if (api().slistFreeAll)
        api().slistFreeAll(list);
}

CURLM *CurlLibrary::multiInit()
{
    return api().multiInit ? api().multiInit() : nullptr;
}

CURLMcode CurlLibrary::multiCleanup(CURLM *multi)
{
    // Fits the null handle that multiInit returns when there is no library.
    return api().multiCleanup ? api().multiCleanup(multi) : CURLM_BAD_HANDLE;
}

CURLMcode CurlLibrary::multiAddHandle(CURLM *multi, CURL *curl)
{
    return api().multiAddHandle ? api().multiAddHandle(multi, curl) : CURLM_BAD_HANDLE;
}

CURLMcode CurlLibrary::multiRemoveHandle(CURLM *multi, CURL *curl)
{
    return api().multiRemoveHandle ? api().multiRemoveHandle(multi, curl) : CURLM_BAD_HANDLE;
}

CURLMcode CurlLibrary::multiPerform(CURLM *multi, int *running)
{
    // Without the library running is not written, so the result code must be checked before the
    // count is used.
    return api().multiPerform ? api().multiPerform(multi, running) : CURLM_BAD_HANDLE;
}

CURLMcode CurlLibrary::multiFdset(CURLM *multi, fd_set *read, fd_set *write, fd_set *error, int *maxFd)
{
    return api().multiFdset ? api().multiFdset(multi, read, write, error, maxFd) : CURLM_BAD_HANDLE;
}

CURLMcode CurlLibrary::multiPoll(CURLM *multi, curl_waitfd *extra, unsigned count, int timeoutMs, int *ready)
{
    return api().multiPoll ? api().multiPoll(multi, extra, count, timeoutMs, ready) : CURLM_BAD_HANDLE;
}

CURLMcode CurlLibrary::multiWakeup(CURLM *multi)
{
    return api().multiWakeup ? api().multiWakeup(multi) : CURLM_BAD_HANDLE;
}

CURLMsg *CurlLibrary::multiInfoRead(CURLM *multi, int *queued)
{
    // Null also means that no message is left, so a loop that drains messages simply ends.
    return api().multiInfoRead ? api().multiInfoRead(multi, queued) : nullptr;
}

const char *CurlLibrary::multiStrerror(CURLMcode code)
{
    return api().multiStrerror ? api().multiStrerror(code) : failureText();
}
