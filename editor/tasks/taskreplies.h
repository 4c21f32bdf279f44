#pragma once

#include <QString>

// What the task dialogs read from the gateway's answers to their change requests.
class TaskReplies
{
public:
    TaskReplies() = delete;

    // A change request went through: there is a reply (the gateway answers "" on a network or
    // HTTP failure) and it reports no error in its "Code".
    static bool writeSucceeded(const QString &reply);
    // A change request the platform answered with an error in its "Code": it did not run. A
    // request with no readable answer is neither (it may have run).
    static bool writeRefused(const QString &reply);
    // The time written into task rows, "yyyy-MM-dd HH:mm:ss".
    static QString now();
};
