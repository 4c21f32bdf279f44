#pragma once

#include <QString>

#include <memory>

class FileLock;

// A lock named across the processes of one user, as a named mutex is on Windows: a lock file
// in the user's runtime folder (FileLock). The process that creates it first holds it until it
// releases it or ends (also by a crash: the system's lock goes with the process, so whatever file
// it left is taken over). A later creation of the same name, while the holder lives, however
// long, finds it already there and holds nothing.
class NamedMutex
{
public:
    // name: a plain name ("tamberlin_lock_file"); anything but letters, digits, "_", "-" and
    // "." becomes "_".
    explicit NamedMutex(const QString &name);
    ~NamedMutex();   // releases the lock when this object holds it

    NamedMutex(const NamedMutex &) = delete;
    NamedMutex &operator=(const NamedMutex &) = delete;

    // Tries to take the lock. True when this object holds it now; false when another live
    // holder has it (alreadyExists() then says so) or the lock file cannot be made.
    bool create();
    bool alreadyExists() const { return m_alreadyExists; }
    bool isHeld() const;
    void release();

    // The lock file of a name: the user's runtime folder (XDG_RUNTIME_DIR, else the temporary
    // folder) + "/" + the plain name + ".lock".
    static QString lockFilePath(const QString &name);

private:
    QString m_path;
    std::unique_ptr<FileLock> m_lock;
    bool m_alreadyExists = false;
};
