#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

// One entry of a remote folder listing. The name keeps the listing's bytes, one
// Latin-1 character per byte, so callers decode it with the server's code page.
class FtpUrlInfo
{
public:
    FtpUrlInfo() = default;

    // Reads one line of a LIST reply (Unix or DOS form). Gives an invalid entry
    // for lines that are neither ("total 12", blank lines).
    static FtpUrlInfo fromListLine(const QByteArray &line);

    bool isValid() const { return m_valid; }
    QString name() const { return m_name; }
    qint64 size() const { return m_size; }
    QDateTime lastModified() const { return m_lastModified; }
    QString owner() const { return m_owner; }
    QString group() const { return m_group; }
    int permissions() const { return m_permissions; }   // QFile::Permissions bits of the owner, group, others
    bool isDir() const { return m_dir; }
    bool isFile() const { return m_file; }
    bool isSymLink() const { return m_symLink; }

    void setName(const QString &name) { m_name = name; m_valid = true; }
    void setDir(bool dir) { m_dir = dir; m_file = !dir; }
    void setSize(qint64 size) { m_size = size; }
    void setLastModified(const QDateTime &when) { m_lastModified = when; }

private:
    bool m_valid = false;
    QString m_name;
    qint64 m_size = 0;
    QDateTime m_lastModified;
    QString m_owner;
    QString m_group;
    int m_permissions = 0;
    bool m_dir = false;
    bool m_file = false;
    bool m_symLink = false;
};

Q_DECLARE_METATYPE(FtpUrlInfo)
