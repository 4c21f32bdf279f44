#include "tasksresources.h"

#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void registerTasksResources()
{
    Q_INIT_RESOURCE(tasks);
}

void initTasksResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerTasksResources();
}
