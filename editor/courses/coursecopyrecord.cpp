/*
 * Keeps a small text record in each course copy and weighs it against what the platform holds.
 * remember writes the course id and version text, madeFrom reads them back and gives a version
 * only when the id matches, and standing compares that version with a look at the platform. No
 * state is held between calls: the file is the only memory, reached through an InsideFolder made
 * on the copy's folder.
 */
#include "coursecopyrecord.h"

#include "atomicfile.h"
#include "cmethodjiexi.h"
#include "insidefolder.h"
#include "jsliteral.h"
#include "ownworkfiles.h"
#include "scriptdatareader.h"

#include <cerrno>

namespace {

const qint64 kMaxBytes = 4096;
const QString kProject = QStringLiteral("project_id");
const QString kMadeFrom = QStringLiteral("made_from");

} // namespace

QString CourseCopyRecord::fileName()
{
    return QStringLiteral("vemoyw/") + OwnWorkFiles::name(OwnWorkFiles::Kind::CourseCopyRecord);
}

std::optional<CoursePackageVersion> CourseCopyRecord::madeFrom(const QString &folder, int projectId)
{
    const InsideFolder course(folder);
    QByteArray bytes;
    if (!course.isOpen() || !course.read(fileName(), kMaxBytes, &bytes))
        return std::nullopt;
    ScriptDataReader reader;
    reader.setMaxBytes(kMaxBytes);
    if (!reader.loadText(QString::fromUtf8(bytes)))
        return std::nullopt;
    const DataValue record = reader.value();
    // The default -1 makes a record without an id fail the match for any other projectId. The key
    // is looked up separately so that a missing made_from is not taken for the empty text, which
    // has a meaning of its own.
    if (ScriptDataReader::toInt(record, kProject, -1) != projectId
        || !ScriptDataReader::keys(record).contains(kMadeFrom))
        return std::nullopt;
    // "" is a copy made while nothing was published; any other text must name a version.
    const QString text = ScriptDataReader::str(record, kMadeFrom);
    const CoursePackageVersion version = CoursePackageVersion::fromText(text);
    if (!text.isEmpty() && version.isNull())
        return std::nullopt;
    return version;
}

bool CourseCopyRecord::remember(const QString &folder, int projectId, const CoursePackageVersion &madeFrom)
{
    const QByteArray bytes = QStringLiteral("{%1: %2, %3: %4}\n")
                                 .arg(kProject)
                                 .arg(projectId)
                                 .arg(kMadeFrom, JsLiteral::quote(madeFrom.text()))
                                 .toUtf8();
    const InsideFolder course(folder);
    QString error;
    if (AtomicFile::writeBytesInside(course, fileName(), bytes, &error))
        return true;
    CMethodJieXi::writeSystemLog(QStringLiteral("course copy record not written: %1").arg(error));
    // A record that says something else than what the copy now is must not stay.
    forget(folder);
    return false;
}

void CourseCopyRecord::forget(const QString &folder)
{
    const InsideFolder course(folder);
    QString error;
    // A record that was not there is already the wanted result, so ENOENT is not logged.
    if (course.isOpen() && !course.remove(fileName(), &error) && errno != ENOENT)
        CMethodJieXi::writeSystemLog(QStringLiteral("course copy record not removed: %1").arg(error));
}

// The platform's answer decides first; madeFrom matters only when a package is there.
// PlatformNewer rests on inequality alone, with no ordering of versions: a copy made while nothing
// was published holds a null version and gets PlatformNewer once a package appears.
CourseCopyRecord::Standing CourseCopyRecord::standing(const std::optional<CoursePackageVersion> &madeFrom,
                                                      const PlatformPackage::Look &platform)
{
    switch (platform.answer) {
    case PlatformPackage::Answer::None: return Standing::NoAnswer;
    case PlatformPackage::Answer::NoPackage: return Standing::NothingPublished;
    case PlatformPackage::Answer::Unnamed: return Standing::Unknown;
    case PlatformPackage::Answer::Package: break;
    }
    if (!madeFrom)
        return Standing::Unknown;
    return *madeFrom == platform.version ? Standing::Current : Standing::PlatformNewer;
}
