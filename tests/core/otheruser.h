#pragma once

// A file or folder whose modes shut everyone out (a folder of 0555, a file of 000) is shut to the
// calling thread, as to a teacher who does not own it, until the object goes. Root's rights pass
// over every mode: under root the thread's file-system user and group become "nobody" (which drops
// those rights for this thread alone, and for the threads it starts meanwhile); under another
// account the modes shut it out already.

#include <sys/fsuid.h>
#include <unistd.h>

class OtherUser
{
public:
    static constexpr unsigned kNobody = 65534;

    OtherUser()
        : m_root(::geteuid() == 0)
    {
        if (!m_root)
            return;
        ::setfsgid(kNobody);
        ::setfsuid(kNobody);
    }
    ~OtherUser()
    {
        if (!m_root)
            return;
        ::setfsuid(0);
        ::setfsgid(0);
    }
    OtherUser(const OtherUser &) = delete;
    OtherUser &operator=(const OtherUser &) = delete;

private:
    bool m_root;
};
