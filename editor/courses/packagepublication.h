#pragma once

#include <QByteArray>
#include <QString>

// Which publication a course package is: an id made for each publication and written into the
// package as its zip comment (after the last record, where every zip reader and the platform's
// unpack pass over it). Two publications never share one, even where the server places them in
// one second with one size; and since it lies inside the package, the name on the server and
// the id it carries change in one rename. Read back from the package's last bytes, as data.
class PackagePublication
{
public:
    PackagePublication() = delete;

    // How many of a package's last bytes hold its end record and the comment.
    static const int kTailBytes = 128;

    // A new id: 32 hex digits.
    static QString make();
    // The comment that carries id.
    static QByteArray comment(const QString &id);
    // The id the package whose last bytes these are carries; "" when it carries none (a package
    // of another program, of a build before ids, or not a package).
    static QString fromTail(const QByteArray &tail);
    // The same, of a package on this computer.
    static QString ofFile(const QString &zipPath);
};
