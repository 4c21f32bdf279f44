#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMetaType>

// What the server said of one file at one moment (FtpClient::stat): whether a file is there,
// its size (-1 when the server does not tell it), the time of its last change (invalid where
// MDTM is refused) and its last bytes (as many as were asked for, none where the server does not
// let a file be read from a place). Two looks at a file nobody changed are equal; a file
// replaced in the same second by one of the same size differs in its last bytes where those
// differ. A state made without a look is unknown.
class FtpFileState
{
public:
    FtpFileState() = default;

    static FtpFileState absent();
    static FtpFileState file(qint64 size, const QDateTime &modified, const QByteArray &tail);

    bool isKnown() const { return m_known; }
    bool exists() const { return m_exists; }
    qint64 size() const { return m_size; }
    QDateTime modified() const { return m_modified; }
    QByteArray tail() const { return m_tail; }

    bool operator==(const FtpFileState &other) const
    {
        return m_known == other.m_known && m_exists == other.m_exists && m_size == other.m_size
            && m_modified == other.m_modified && m_tail == other.m_tail;
    }
    bool operator!=(const FtpFileState &other) const { return !(*this == other); }

private:
    bool m_known = false;
    bool m_exists = false;
    qint64 m_size = -1;
    QDateTime m_modified;
    QByteArray m_tail;
};

Q_DECLARE_METATYPE(FtpFileState)
