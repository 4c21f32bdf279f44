#include "mediaresources.h"

#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void registerMediaResources()
{
    Q_INIT_RESOURCE(media);
}

void initMediaResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerMediaResources();
}
