#pragma once

/* The running-program test the installer script calls: a plain C function, exported by its
   own name, with the caller-cleans calling convention. */

#include <wchar.h>

#if defined(_WIN32)
#define VEMO_SETUP_EXTENSION_API __declspec(dllexport)
#define VEMO_SETUP_EXTENSION_CALL __cdecl
#else
#define VEMO_SETUP_EXTENSION_API __attribute__((visibility("default")))
#define VEMO_SETUP_EXTENSION_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when a running process has exactly this executable file name (case-sensitive, no folder
   part), else 0. */
VEMO_SETUP_EXTENSION_API int VEMO_SETUP_EXTENSION_CALL VEMO_IsTaskRunning(const wchar_t *exeName);

#ifdef __cplusplus
}
#endif
