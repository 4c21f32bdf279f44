#pragma once

#include <QCoreApplication>
#include <QString>

// Why a course package did not come whole onto this computer, as it was found where it happened
// (the connection, the platform's answer, the file on this computer), and what the teacher is told
// of it: what stood in the way, what became of what she had, and what to do. Each cause is named
// from what was found (an HTTP status, the system's cause of a failed write), never guessed.
class PackageFailure
{
    Q_DECLARE_TR_FUNCTIONS(PackageFailure)

public:
    PackageFailure() = delete;

    enum class Stage { Download, Unpack };

    enum class Cause {
        None,
        NoConnection,     // the platform could not be reached at all
        ConnectionCut,    // the connection broke, or the answer ended short
        ServerSilent,     // the platform sent nothing for the stall limit
        PackageChanged,   // the package on the platform changed under a resumed download
        NotOnPlatform,    // 404, 410: no such package
        NotAllowed,       // 401, 403
        PlatformFault,    // 5xx
        OtherAnswer,      // any other answer without the package
        ReadOnlyDisk,     // the file's cause (LocalCause) a read-only medium
        NoRights,         // no rights
        DiskFull,         // a full disk
        FileFault,        // any other cause of the file
        PackageBroken     // the package did not read as a whole package
    };

    // The cause of an HTTP answer that carried no package, by its status.
    static Cause ofAnswer(long status);
    // The cause of a file that could not be made, opened or written, by the system's cause (errno)
    // as LocalCause tells its kind.
    static Cause ofFile(int error);

    // The box's words for a cause at that stage; folder is where the package was kept or unpacked.
    static QString words(Stage stage, Cause cause, const QString &folder);
};
