#include "exerciseresources.h"

#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void registerExerciseResources()
{
    Q_INIT_RESOURCE(exercise);
}

void initExerciseResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerExerciseResources();
}
