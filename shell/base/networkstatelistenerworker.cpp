/*
 * Blocks in its own thread for the lookup, then emits the result.
 */
#include "networkstatelistenerworker.h"

#include "networkstatelistener.h"

void NetworkStateListenerWorker::checkNetworkState()
{
    emit isOnlineChanged(NetworkStateListener::isOnline());
}
