#include "pinyinresources.h"

#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void registerPinYinResources()
{
    Q_INIT_RESOURCE(pinyin);
}

void initPinYinResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerPinYinResources();
}
