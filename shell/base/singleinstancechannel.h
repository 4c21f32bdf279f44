#pragma once

#include <QString>

// Where the running vemo listens for a second start of vemo and for the courseware player:
// the full path of a local socket of this user's own. It lies in $XDG_RUNTIME_DIR when the
// session has one that belongs to this user, else in the temp folder with the user id in
// its name, so that another user's instance or leftover socket never stands in the way.
// The requests and the reply are those of singleinstancerequesttype.h.
QString singleInstanceChannelName();
