#pragma once

#include <QString>

class QLocalSocket;

// Where the running vemo listens for a second start of vemo and for the courseware player:
// the full path of a local socket of this user's own. It lies in $XDG_RUNTIME_DIR when the
// session has one that belongs to this user, else in the temp folder with the user id in
// its name, so that another user's instance or leftover socket never stands in the way.
// The requests and the reply are those of singleinstancerequesttype.h.
QString singleInstanceChannelName();

// Sends one request ({"request_type": requestType}) over a socket connected to the channel and
// waits at most timeoutMs for the running program's answer; true when an answer came.
bool sendSingleInstanceRequest(QLocalSocket &socket, int requestType, int timeoutMs);
