/*
 * Builds the two states that count as known: no file there, or a file whose negative size becomes
 * -1.
 */
#include "ftpfilestate.h"

FtpFileState FtpFileState::absent()
{
    FtpFileState state;
    state.m_known = true;
    return state;
}

FtpFileState FtpFileState::file(qint64 size, const QDateTime &modified, const QByteArray &tail)
{
    FtpFileState state;
    state.m_known = true;
    state.m_exists = true;
    state.m_size = size < 0 ? -1 : size;
    state.m_modified = modified;
    state.m_tail = tail;
    return state;
}
