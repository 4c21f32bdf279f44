#pragma once

#include <QString>

#include <sys/types.h>

// A name a stranger's file gives (a program, a computer, an account) as a message may show it:
// at most kMaxLength characters, none of them a control, format (direction override, isolate)
// or markup character. Such a file writes nothing else into a message.
namespace ShownName {

constexpr int kMaxLength = 64;

QString of(const QString &text);
// The account of uid (its number where the system names none), as shown.
QString ofAccount(uid_t uid);

} // namespace ShownName
