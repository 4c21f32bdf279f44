/*
 * Bridges a C caller to TaskList, with a null name counted as not running.
 */
#include "vemo_setup_extension.h"

#include "tasklist.h"

#include <QString>

int VEMO_SETUP_EXTENSION_CALL VEMO_IsTaskRunning(const wchar_t *exeName)
{
    if (!exeName)
        return 0;
    return TaskList::isTaskRunning(QString::fromWCharArray(exeName)) ? 1 : 0;
}
