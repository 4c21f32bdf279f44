/*
 * Makes publication ids, wraps them as zip comments and reads them back from a package's end.
 * make, comment and the pattern in fromTail must agree on one form, or a written id is not found
 * again.
 */
#include "packagepublication.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

const char kPrefix[] = "vemo-publication:";
// The end record of a zip: its signature, then 18 bytes, the last two the comment's length.
const char kEndSignature[] = "PK\x05\x06";
const int kEndRecord = 22;

} // namespace

QString PackagePublication::make()
{
    quint64 parts[2];
    QRandomGenerator::system()->fillRange(parts);
    // Padding keeps leading zeros: 255 becomes 14 zeros and “ff”, so two halves always give 32
    // digits.
    return QString::number(parts[0], 16).rightJustified(16, QLatin1Char('0'))
        + QString::number(parts[1], 16).rightJustified(16, QLatin1Char('0'));
}

QByteArray PackagePublication::comment(const QString &id)
{
    return QByteArray(kPrefix) + id.toLatin1();
}

QString PackagePublication::fromTail(const QByteArray &tail)
{
    // The end record whose comment reaches exactly to the end of the file.
    for (int at = tail.size() - kEndRecord; at >= 0; --at) {
        if (!tail.mid(at, 4).startsWith(kEndSignature))
            continue;
        // Low byte first. A comment with an id has 17 + 32 = 49 bytes, so in a 128-byte tail its
        // record starts at 57: 57 + 22 + 49 = 128.
        const int length = uchar(tail.at(at + 20)) | uchar(tail.at(at + 21)) << 8;
        if (at + kEndRecord + length != tail.size())
            continue;
        static const QRegularExpression form(QStringLiteral("^vemo-publication:([0-9a-f]{32})$"));
        const QRegularExpressionMatch m = form.match(QString::fromLatin1(tail.mid(at + kEndRecord)));
        return m.hasMatch() ? m.captured(1) : QString();
    }
    return QString();
}

QString PackagePublication::ofFile(const QString &zipPath)
{
    QFile zip(zipPath);
    if (!zip.open(QIODevice::ReadOnly) || zip.size() <= 0)
        return QString();
    // A shorter file is read from its start.
    zip.seek(qMax<qint64>(0, zip.size() - kTailBytes));
    return fromTail(zip.read(kTailBytes));
}
