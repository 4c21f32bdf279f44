#include "pictureresources.h"

#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void registerPictureResources()
{
    Q_INIT_RESOURCE(picturepages);
}

void initPictureResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerPictureResources();
}
