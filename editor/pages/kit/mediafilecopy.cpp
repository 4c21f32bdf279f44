#include "mediafilecopy.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}
} // namespace

int MediaFileCopy::percent(qint64 done, qint64 total)
{
    if (total <= 0)
        return 0;
    if (done >= total)
        return 100;
    // done * 100 would overflow near the top of the 64-bit range: divide first there.
    if (done > std::numeric_limits<qint64>::max() / 100)
        return int(done / (total / 100));
    return int(done * 100 / total);
}

bool MediaFileCopy::copy(const QString &source, const QString &target, const Progress &progress, QString *error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("cannot read %1: %2").arg(source, in.errorString()));
        return false;
    }
    if (QFileInfo::exists(target)) {
        setError(error, QStringLiteral("%1 is there already").arg(target));
        return false;
    }
    QSaveFile out(target);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("cannot write %1: %2").arg(target, out.errorString()));
        return false;
    }
    const qint64 total = in.size();
    qint64 done = 0;
    int shown = -1;
    if (progress) {
        progress(0);
        shown = 0;
    }
    QByteArray block;
    while (!in.atEnd()) {
        block = in.read(kBlockSize);
        if (block.isEmpty() && in.error() != QFileDevice::NoError)
            break;
        if (out.write(block) != block.size())
            break;
        done += block.size();
        const int now = percent(done, total);
        // The bar stops short of 100 until the file is in place.
        if (progress && now != shown && now < 100) {
            progress(now);
            shown = now;
        }
    }
    if (done != total || in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        out.commit();
        setError(error, QStringLiteral("copy of %1 broke off after %2 of %3 bytes").arg(source).arg(done).arg(total));
        return false;
    }
    // The last blocks are still in QFileDevice's buffer: commit() would write them without
    // looking at the result, and a full disk would put an empty or cut file in place.
    if (!out.flush()) {
        const QString reason = out.errorString();
        out.cancelWriting();
        out.commit();
        setError(error, QStringLiteral("cannot write %1: %2").arg(target, reason));
        return false;
    }
    // Never over a file that came meanwhile.
    if (QFileInfo::exists(target)) {
        out.cancelWriting();
        out.commit();
        setError(error, QStringLiteral("%1 is there already").arg(target));
        return false;
    }
    if (!out.commit()) {
        setError(error, QStringLiteral("cannot write %1: %2").arg(target, out.errorString()));
        return false;
    }
    // Readable like every other file of the course (the page is served and packed).
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                      | QFileDevice::ReadOther);
    if (progress)
        progress(100);
    return true;
}

QString MediaFileCopy::stampName(const QString &fileName, qint64 index, const QDateTime &now)
{
    const qint64 number = now.toString(QStringLiteral("yyddHHmmss")).toLongLong() + index;
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return QString::number(number) + (dot < 0 ? fileName : fileName.mid(dot));
}

QString MediaFileCopy::freeName(const QString &folder, const QString &fileName, int index, const QDateTime &now,
                                const QSet<QString> &taken)
{
    QString dir = folder;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    for (qint64 n = index;; ++n) {
        const QString name = stampName(fileName, n, now);
        if (!taken.contains(name) && !QFileInfo::exists(dir + name))
            return name;
    }
}

bool MediaFileCopy::isBareFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20
            || c.unicode() == 0x7f)
            return false;
    }
    return true;
}
