#pragma once

#include <QtGlobal>

#if defined(TAMBERLIN_RES_LIBRARY)
#define TAMBERLIN_RES_EXPORT Q_DECL_EXPORT
#else
#define TAMBERLIN_RES_EXPORT Q_DECL_IMPORT
#endif

// The resource library: linking it makes its three resource trees (editor pictures, the
// movie window's buttons, the default style sheet ":/qss/defaultStyle.qss") available; they are
// registered when the library is loaded and unregistered when it is unloaded.
class TAMBERLIN_RES_EXPORT Tamberlin_res
{
public:
    Tamberlin_res();
    Tamberlin_res &operator=(const Tamberlin_res &other);
    Tamberlin_res &operator=(Tamberlin_res &&other);

    // The resource path of the home page's logo: ":/Tamberlin_res/resource/image/shouye_logo.png"
    // (a picture this library does not carry). Calling it binds a program to the library.
    static const char *getResPath_HomePageLabel();
};
