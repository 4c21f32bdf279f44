#pragma once

#include <curl/curl.h>

#include <QString>

// libcurl, opened on first use. Linked, it and the TLS, SSH, LDAP and Kerberos libraries it
// needs would be loaded at every start of the program, before its first window; opened here,
// only a transfer pays for them. Every call answers as libcurl does for a failed call when the
// library cannot be opened, and easyStrerror() then says why.
class CurlLibrary
{
public:
    // Opens the library once (thread-safe); false when it cannot be opened.
    static bool load();
    static QString errorString();

    static CURLcode globalInit(long flags);
    static CURL *easyInit();
    static void easyReset(CURL *curl);
    static void easyCleanup(CURL *curl);
    static const char *easyStrerror(CURLcode code);
    template <typename T>
    static CURLcode easySetopt(CURL *curl, CURLoption option, T value)
    {
        const Api &a = api();
        return a.easySetopt ? a.easySetopt(curl, option, value) : CURLE_FAILED_INIT;
    }
    template <typename T>
    static CURLcode easyGetinfo(CURL *curl, CURLINFO info, T *value)
    {
        const Api &a = api();
        return a.easyGetinfo ? a.easyGetinfo(curl, info, value) : CURLE_FAILED_INIT;
    }

    static curl_slist *slistAppend(curl_slist *list, const char *text);
    static void slistFreeAll(curl_slist *list);

    static CURLM *multiInit();
    static CURLMcode multiCleanup(CURLM *multi);
    static CURLMcode multiAddHandle(CURLM *multi, CURL *curl);
    static CURLMcode multiRemoveHandle(CURLM *multi, CURL *curl);
    static CURLMcode multiPerform(CURLM *multi, int *running);
    static CURLMcode multiFdset(CURLM *multi, fd_set *read, fd_set *write, fd_set *error, int *maxFd);
    static CURLMcode multiPoll(CURLM *multi, curl_waitfd *extra, unsigned count, int timeoutMs, int *ready);
    static CURLMcode multiWakeup(CURLM *multi);
    static CURLMsg *multiInfoRead(CURLM *multi, int *queued);
    static const char *multiStrerror(CURLMcode code);

private:
    struct Api
    {
        CURLcode (*globalInit)(long) = nullptr;
        CURL *(*easyInit)() = nullptr;
        void (*easyReset)(CURL *) = nullptr;
        void (*easyCleanup)(CURL *) = nullptr;
        const char *(*easyStrerror)(CURLcode) = nullptr;
        CURLcode (*easySetopt)(CURL *, CURLoption, ...) = nullptr;
        CURLcode (*easyGetinfo)(CURL *, CURLINFO, ...) = nullptr;
        curl_slist *(*slistAppend)(curl_slist *, const char *) = nullptr;
        void (*slistFreeAll)(curl_slist *) = nullptr;
        CURLM *(*multiInit)() = nullptr;
        CURLMcode (*multiCleanup)(CURLM *) = nullptr;
        CURLMcode (*multiAddHandle)(CURLM *, CURL *) = nullptr;
        CURLMcode (*multiRemoveHandle)(CURLM *, CURL *) = nullptr;
        CURLMcode (*multiPerform)(CURLM *, int *) = nullptr;
        CURLMcode (*multiFdset)(CURLM *, fd_set *, fd_set *, fd_set *, int *) = nullptr;
        CURLMcode (*multiPoll)(CURLM *, curl_waitfd *, unsigned, int, int *) = nullptr;
        CURLMcode (*multiWakeup)(CURLM *) = nullptr;
        CURLMsg *(*multiInfoRead)(CURLM *, int *) = nullptr;
        const char *(*multiStrerror)(CURLMcode) = nullptr;
        QString error;
    };
    static const Api &api();
    static const char *failureText();
};
