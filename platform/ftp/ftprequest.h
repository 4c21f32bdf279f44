#pragma once

#include "ftpfilestate.h"
#include "ftptransferbuffer.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <memory>

// One queued command as the transfer thread receives it. Paths are the bytes sent
// on the wire.
struct FtpRequest
{
    int id = 0;
    int command = 0;                 // FtpClient::Command
    QString host;                    // connect
    quint16 port = 21;
    QByteArray user;                 // login
    QByteArray password;
    QByteArray path;                 // remote file or folder
    QByteArray path2;                // rename target
    qint64 size = -1;                // upload size when known
    QByteArray localFile;            // put: the local file the transfer thread reads itself
    bool binary = true;
    bool moreInFolder = false;       // put: the next command queued is a put into the same folder
    FtpFileState placeOnlyOver;      // put: placed only while the target is still so (unknown: always)
    int tailBytes = 0;               // stat: how many of the file's last bytes to read
    int stallMs = 60000;             // a transfer that moves no byte this long fails
    std::shared_ptr<FtpTransferBuffer> buffer;   // get and put
};

Q_DECLARE_METATYPE(FtpRequest)
