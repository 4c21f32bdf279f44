/*
 * Asks the course file server for the state and last bytes of a course's package, and waits for
 * the answer in a local event loop. The client's signals fill local variables during the wait;
 * afterwards they become a Look, whose answer stays None unless the stat command succeeded with a
 * known state. A client still busy at the end is left to finish and delete itself.
 */
#include "platformpackage.h"

#include "cdatainterface.h"
#include "coursepackagepaths.h"
#include "endingwait.h"
#include "ftpclient.h"
#include "packagepublication.h"
#include "requestdeadline.h"
#include "servicesettings.h"

#include <QEventLoop>
#include <QTimer>
#include <QtDebug>

#include <optional>

PlatformPackage::Look PlatformPackage::look(int projectId)
{
    Look result;
    const ServiceAccount account = ServiceSettings::instance().courseFtp();
    // Without a server or a valid course number there is nothing to ask, and the answer stays
    // None.
    if (account.host.isEmpty() || account.port == 0 || projectId <= 0)
        return result;
    const int limitMs = RequestDeadline::requestLimitMs(CDataInterface::requestTimeoutMs());
    if (limitMs <= 0) {
        qDebug() << "PlatformPackage: the platform's time is up, not asked";
        return result;
    }
    // The deadline's clock runs from the sending to the end of the wait.
    std::optional<RequestDeadline::Waiting> waiting;
    waiting.emplace();
    auto *ftp = new FtpClient;
    ftp->setStallTime(limitMs);
    QEventLoop loop;
    FtpFileState file;
    int statId = 0;
    bool answered = false;
    // The loop is the context object, so this connection and the next end with it: a client that
    // outlives this call cannot write to locals that are gone.
    QObject::connect(ftp, &FtpClient::fileState, &loop, [&](const FtpFileState &state) { file = state; });
    QObject::connect(ftp, &FtpClient::commandFinished, &loop, [&](int id, bool error) {
        // Connecting and logging in finish as commands too; only the stat's result counts.
        if (id == statId)
            answered = !error;
    });
    QObject::connect(ftp, &FtpClient::done, &loop, &QEventLoop::quit);
    ftp->connectToHost(account.host, account.port);
    ftp->login(account.user, account.password);
    // The last bytes are asked for along with the state, so the publication id needs no second
    // request.
    statId = ftp->stat(CoursePackagePaths::remotePackage(projectId), PackagePublication::kTailBytes);

    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(limitMs);
    EndingWait::run(loop, QEventLoop::ExcludeUserInputEvents);
    waiting.reset();
    // Read before stop(), which would make the timer inactive in either case.
    const bool timedOut = !limit.isActive();
    limit.stop();
    // Also reached when the wait ended early for another reason than the limit.
    if (ftp->hasPendingCommands() || ftp->currentId() != 0) {
        // Still at work (a silent server): stopped, and gone once its thread is free; the wait
        // for that is not the teacher's.
        answered = false;
        QObject::connect(ftp, &FtpClient::done, ftp, &QObject::deleteLater);
        ftp->abort();
        RequestDeadline::noteUnanswered();
    } else {
        delete ftp;
        // The commands may finish just as the limit fires; the answer is then used, but the
        // deadline still hears of it.
        if (timedOut)
            RequestDeadline::noteUnanswered();
    }
    // A failed stat or an unknown state stays None, which callers must not take for NoPackage.
    if (!answered || !file.isKnown()) {
        qDebug() << "PlatformPackage: no answer about the package of" << projectId;
        return result;
    }
    result.file = file;
    if (!file.exists()) {
        result.answer = Answer::NoPackage;
        return result;
    }
    result.version = CoursePackageVersion(file.modified(), file.size(), PackagePublication::fromTail(file.tail()));
    // A package without a usable version is still reported as present.
    result.answer = result.version.isNull() ? Answer::Unnamed : Answer::Package;
    return result;
}
