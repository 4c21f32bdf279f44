/*
 * Gives a fixed resource path; the class holds no data, so both assignments leave the object as it
 * is.
 */
#include "tamberlin_res.h"

Tamberlin_res::Tamberlin_res()
{
}

Tamberlin_res &Tamberlin_res::operator=(const Tamberlin_res &other)
{
    Q_UNUSED(other)
    return *this;
}

Tamberlin_res &Tamberlin_res::operator=(Tamberlin_res &&other)
{
    Q_UNUSED(other)
    return *this;
}

const char *Tamberlin_res::getResPath_HomePageLabel()
{
    return ":/Tamberlin_res/resource/image/shouye_logo.png";
}
