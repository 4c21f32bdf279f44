#include "renameset.h"

#include "ownworkfiles.h"
#include "scriptdatareader.h"
#include "sha256.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <QThreadPool>

#include <cerrno>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>

namespace {

// Room for the record of an update of some 45,000 files; a record is never written larger than
// it is read back.
const qint64 kMaxJournalBytes = 16 * 1024 * 1024;

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

bool isSha256(const QString &text)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    return hex.match(text).hasMatch();
}

// The folder a name lies in, "" for the set's own.
QString folderOf(const QString &name)
{
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : name.left(slash);
}

// Where a file system gives a file no second name, the aside is a copy: any refused link but a
// name taken (a cloud drive's client answers EIO). A cause of the names' own fails the copy too,
// which then tells it.
bool linkRefused(int cause)
{
    return cause != EEXIST;
}

qint64 nanoseconds(const struct timespec &time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// Local file systems that stamp a change with the kernel's clock to the nanosecond: a change in
// a later clock tick than the one a time was read in always moves that time.
bool finelyTimed(int fd)
{
    struct statfs fs;
    if (::fstatfs(fd, &fs) != 0)
        return false;
    switch (quint32(fs.f_type)) {
    case 0xEF53:       // ext2, ext3, ext4
    case 0x58465342:   // XFS
    case 0x9123683E:   // Btrfs
    case 0x01021994:   // tmpfs
    case 0xF2F52010:   // F2FS
    case 0x794C7630:   // overlayfs: the times of its upper layer's file, one of the above
        return true;
    default:
        return false;
    }
}

} // namespace

RenameSet::Identity RenameSet::Identity::of(const struct stat &st)
{
    Identity identity;
    identity.device = quint64(st.st_dev);
    identity.inode = quint64(st.st_ino);
    identity.size = qint64(st.st_size);
    identity.changed = nanoseconds(st.st_ctim);
    return identity;
}

bool RenameSet::Identity::operator==(const Identity &other) const
{
    return device == other.device && inode == other.inode && size == other.size && changed == other.changed;
}

bool RenameSet::readAhead(const InsideFolder &folder, const QString &name, qint64 *size, QString *sha256,
                          Identity *identity)
{
    // Taken first: a write from now on is stamped with this tick or a later one.
    struct timespec now;
    if (::clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0)
        return false;
    const int fd = folder.open(name, O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat before;
    struct stat after;
    qint64 read = -1;
    QByteArray hex;
    const bool ok = ::fstat(fd, &before) == 0 && S_ISREG(before.st_mode) && finelyTimed(fd)
                    && !(hex = Sha256::hexOfFd(fd, &read)).isEmpty() && ::fstat(fd, &after) == 0;
    ::close(fd);
    if (!ok)
        return false;
    const Identity seen = Identity::of(after);
    // A file changed in this tick could change again and keep its time; one changed while read
    // was read in parts of two versions.
    if (read != after.st_size || seen != Identity::of(before) || seen.changed >= nanoseconds(now))
        return false;
    *size = read;
    *sha256 = QString::fromLatin1(hex);
    *identity = seen;
    return true;
}

RenameSet::RenameSet(const QString &folder, const QString &journalName)
    : m_dir(folder)
    , m_journalName(journalName)
{
}

RenameSet::RenameSet(InsideFolder folder, const QString &journalName)
    : m_dir(std::move(folder))
    , m_journalName(journalName)
{
}

RenameSet::~RenameSet()
{
    for (const auto &file : qAsConst(m_unsynced))
        ::close(file.first);
}

bool RenameSet::writeStaged(const QString &staged, const QByteArray &bytes, QString *error)
{
    int fd = -1;
    if (!m_dir.writeFile(staged, bytes, 0666, error, &fd))
        return false;
    return waitUnsynced(fd, staged, error);
}

bool RenameSet::adoptStaged(const QString &staged, QString *error)
{
    const int fd = m_dir.open(staged, O_RDONLY | O_NONBLOCK);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        return fail(error, QStringLiteral("%1 is not there whole").arg(path(staged)));
    }
    return waitUnsynced(fd, staged, error);
}

bool RenameSet::waitUnsynced(int fd, const QString &staged, QString *error)
{
    // Synced before the journal all the same: the order of the disk's writes is kept.
    if (m_unsynced.size() >= unsyncedAtMost && !syncStaged(error)) {
        ::close(fd);
        return false;
    }
    m_unsynced.append(qMakePair(fd, staged));
    return true;
}

bool RenameSet::syncStaged(QString *error)
{
    bool ok = true;
    while (!m_unsynced.isEmpty()) {
        const auto file = m_unsynced.takeFirst();
        ok = m_dir.syncAndClose(file.first, file.second, ok ? error : nullptr) && ok;
    }
    return ok;
}

QString RenameSet::journalPath() const
{
    return path(m_journalName);
}

QString RenameSet::path(const QString &name) const
{
    return m_dir.filePath(name);
}

QString RenameSet::tempName() const
{
    return OwnWorkFiles::name(OwnWorkFiles::Kind::JournalWriting, m_journalName);
}

bool RenameSet::pending() const
{
    // A view of a folder that others write too (a FUSE mount such as bindfs, a network share)
    // still shows for a moment a name that another writer removed: a journal the save of
    // another computer or view just closed is no journal once opening it finds nothing.
    struct stat st;
    if (!m_dir.stat(m_journalName, &st))
        return false;
    if (!S_ISREG(st.st_mode))
        return true;
    const int fd = m_dir.open(m_journalName, O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return errno != ENOENT;
    ::close(fd);
    return true;
}

bool RenameSet::leftOver() const
{
    return pending() || m_dir.exists(tempName());
}

void RenameSet::step(const QString &what) const
{
    if (m_step)
        m_step(what);
}

RenameSet::Kind RenameSet::kindOf(const QString &name, struct stat *st) const
{
    struct stat own;
    struct stat *info = st ? st : &own;
    if (!m_dir.stat(name, info))
        return errno == ENOENT ? Kind::Absent : Kind::Other;
    return S_ISREG(info->st_mode) ? Kind::File : Kind::Other;
}

void RenameSet::remember(const struct stat &st, const QString &sha256) const
{
    m_known.insert(qMakePair(quint64(st.st_dev), quint64(st.st_ino)), sha256);
}

bool RenameSet::holds(const QString &name, qint64 size, const QString &sha256) const
{
    struct stat st;
    if (kindOf(name, &st) != Kind::File || st.st_size != size)
        return false;
    const auto known = m_known.constFind(qMakePair(quint64(st.st_dev), quint64(st.st_ino)));
    if (known != m_known.constEnd())
        return *known == sha256;
    qint64 read = -1;
    QByteArray hex;
    if (!m_dir.digest(name, &read, &hex) || read != st.st_size)
        return false;
    remember(st, QString::fromLatin1(hex));
    return read == size && QString::fromLatin1(hex) == sha256;
}

bool RenameSet::ownEntry(const File &file) const
{
    if (!InsideFolder::isInsideName(file.name) || !InsideFolder::isInsideName(file.staged)
        || !InsideFolder::isInsideName(file.aside))
        return false;
    for (const QString &name : {file.name, file.staged, file.aside}) {
        if (name == m_journalName || name == tempName())
            return false;
    }
    return !m_rule || m_rule(file);
}

bool RenameSet::writeJournal(State state, const QList<File> &files, QString *error)
{
    QJsonArray list;
    for (const File &file : files) {
        QJsonObject entry{{QStringLiteral("name"), file.name},       {QStringLiteral("staged"), file.staged},
                          {QStringLiteral("aside"), file.aside},     {QStringLiteral("size"), double(file.size)},
                          {QStringLiteral("sha256"), file.sha256},   {QStringLiteral("hadOld"), file.hadOld}};
        if (file.hadOld) {
            entry.insert(QStringLiteral("oldSize"), double(file.oldSize));
            entry.insert(QStringLiteral("oldSha256"), file.oldSha256);
        }
        list.append(entry);
    }
    const QJsonObject journal{
        {QStringLiteral("state"), state == State::Place ? QStringLiteral("place") : QStringLiteral("undo")},
        {QStringLiteral("files"), list}};
    const QByteArray bytes = QJsonDocument(journal).toJson(QJsonDocument::Compact);
    if (bytes.size() > kMaxJournalBytes)
        return fail(error, QStringLiteral("too many files to place at once: their record would hold %1 bytes")
                               .arg(bytes.size()));
    // The first journal of a set is written at its name: until it is synced nothing of the set is
    // renamed, so one cut short names nothing done and is set aside unread (a rename on the way
    // would cost the disk a second commit on every save). The file and its folder are synced
    // once, before anything of the set is renamed, together with the new files not synced yet.
    // begin() found no journal there: one that lies there now is another writer's, and the new
    // one is never written over it.
    if (state == State::Place) {
        int fd = -1;
        if (!m_dir.writeFile(m_journalName, bytes, 0666, error, &fd))
            return false;
        m_unsynced.append(qMakePair(fd, m_journalName));
        if (!syncStaged(error) || !m_dir.syncFolder(QString(), error)) {
            // Nothing of the set is known to be on the disk: it is not begun.
            m_dir.remove(m_journalName);
            return false;
        }
        return true;
    }
    // A journal replaced is written whole under a name of its own, then renamed over the old one:
    // the one before holds until the new one is whole.
    const QString temp = tempName();
    if (m_dir.exists(temp) && !m_dir.remove(temp, error))
        return false;
    if (!m_dir.writeFile(temp, bytes, 0666, error))
        return false;
    if (!m_dir.rename(temp, m_journalName, InsideFolder::Rename::Replace, error)) {
        m_dir.remove(temp);
        return false;
    }
    return m_dir.syncFolder(QString(), error);
}

bool RenameSet::readJournal(State *state, QList<File> *files, QString *error) const
{
    // Never through a link, never from a pipe or a folder: whatever lies there is read as a file
    // or not at all.
    QByteArray bytes;
    QString reason;
    if (!m_dir.read(m_journalName, kMaxJournalBytes, &bytes, &reason))
        return fail(error, reason);
    ScriptDataReader reader;
    if (!reader.loadText(QString::fromUtf8(bytes)))
        return fail(error, QStringLiteral("cannot read %1: %2").arg(journalPath(), reader.error()));
    const DataValue journal = reader.value();
    const QString stateText = ScriptDataReader::str(journal, QStringLiteral("state"));
    if (stateText != QLatin1String("place") && stateText != QLatin1String("undo"))
        return fail(error, QStringLiteral("%1 names no state").arg(journalPath()));
    *state = stateText == QLatin1String("place") ? State::Place : State::Undo;
    const DataValue list = ScriptDataReader::prop(journal, QStringLiteral("files"));
    if (!list.isArray() || list.length() == 0)
        return fail(error, QStringLiteral("%1 names no files").arg(journalPath()));
    files->clear();
    QSet<QString> names;
    for (int i = 0; i < list.length(); ++i) {
        const DataValue entry = list.at(i);
        File file;
        file.name = ScriptDataReader::str(entry, QStringLiteral("name"));
        file.staged = ScriptDataReader::str(entry, QStringLiteral("staged"));
        file.aside = ScriptDataReader::str(entry, QStringLiteral("aside"));
        file.size = qint64(entry.property(u"size").toNumber());
        file.sha256 = ScriptDataReader::str(entry, QStringLiteral("sha256"));
        file.hadOld = entry.property(u"hadOld").toBool();
        file.oldSize = qint64(entry.property(u"oldSize").toNumber());
        file.oldSha256 = ScriptDataReader::str(entry, QStringLiteral("oldSha256"));
        // Only names of the owner's making, each used once, each file known by its size and hash.
        bool named = ownEntry(file);
        for (const QString &name : {file.name, file.staged, file.aside}) {
            named = named && !names.contains(name);
            names.insert(name);
        }
        const bool known = entry.property(u"size").isNumber() && file.size >= 0 && isSha256(file.sha256)
                           && entry.property(u"hadOld").isBool()
                           && (!file.hadOld
                               || (entry.property(u"oldSize").isNumber() && file.oldSize >= 0 && isSha256(file.oldSha256)));
        if (!named || !known)
            return fail(error, QStringLiteral("%1 holds an entry that is no file of the set: %2")
                                   .arg(journalPath(), file.name));
        files->append(file);
    }
    return true;
}

bool RenameSet::begin(QList<File> *files, QString *error)
{
    if (!m_dir.isOpen())
        return fail(error, m_dir.openError());
    if (pending())
        return fail(error, QStringLiteral("an earlier set waits to be finished (%1)").arg(journalPath()));
    // A file whose digest the caller did not give is read: all of them at once, since an update
    // replaces tens of megabytes and reading them is the most of its cost.
    struct Digest
    {
        QString name;
        qint64 *size;
        QString *sha256;
        struct stat st;
        bool ok = false;
        QString error;
    };
    std::vector<Digest> digests;
    digests.reserve(size_t(files->size()) * 2);
    std::vector<std::pair<struct stat, QString *>> known;
    QSet<QString> names;
    for (File &file : *files) {
        if (!ownEntry(file))
            return fail(error, QStringLiteral("no name of the set in %1: %2").arg(folder(), file.name));
        for (const QString &name : {file.name, file.staged, file.aside}) {
            if (names.contains(name.toLower()))
                return fail(error, QStringLiteral("%1 comes twice").arg(name));
            names.insert(name.toLower());
        }
        struct stat st;
        if (kindOf(file.staged, &st) != Kind::File)
            return fail(error, QStringLiteral("%1 is not there whole").arg(path(file.staged)));
        file.stagedMode = st.st_mode;
        if (file.sha256.isEmpty())
            digests.push_back({file.staged, &file.size, &file.sha256, st});
        else if (file.size != st.st_size)
            return fail(error, QStringLiteral("%1 is not there whole").arg(path(file.staged)));
        else
            known.emplace_back(st, &file.sha256);

        if (kindOf(file.aside) != Kind::Absent)
            return fail(error, QStringLiteral("%1 is in the way").arg(path(file.aside)));
        switch (kindOf(file.name, &st)) {
        case Kind::Absent:
            file.hadOld = false;
            break;
        case Kind::Other:
            return fail(error, QStringLiteral("%1 is no file").arg(path(file.name)));
        case Kind::File:
            file.hadOld = true;
            file.oldMode = st.st_mode;
            // The old file as the caller read it (still that one, when it said which), or read now.
            if (file.oldSha256.isEmpty() || file.oldSize != st.st_size
                || (!file.oldIdentity.isNull() && file.oldIdentity != Identity::of(st)))
                digests.push_back({file.name, &file.oldSize, &file.oldSha256, st});
            else
                known.emplace_back(st, &file.oldSha256);
            break;
        }
    }
    auto digest = [this](Digest &job) {
        QByteArray hex;
        job.ok = m_dir.digest(job.name, job.size, &hex, &job.error);
        *job.sha256 = QString::fromLatin1(hex);
    };
    if (digests.size() > 1) {
        QThreadPool pool;
        pool.setMaxThreadCount(qBound(1, QThread::idealThreadCount(), 4));
        for (Digest &job : digests)
            pool.start([&job, &digest] { digest(job); });
        pool.waitForDone();
    } else {
        for (Digest &job : digests)
            digest(job);
    }
    for (Digest &job : digests) {
        if (!job.ok)
            return fail(error, job.error);
        known.emplace_back(job.st, job.sha256);
    }
    for (auto &file : known) {
        *file.second = file.second->toLower();
        remember(file.first, *file.second);
    }
    if (!writeJournal(State::Place, *files, error))
        return false;
    step(QStringLiteral("journal"));
    return true;
}

bool RenameSet::place(QList<File> files, QString *error)
{
    // Each folder of the set is reached once for the whole of it.
    const InsideFolder::Hold held(m_dir);
    if (!begin(&files, error))
        return false;
    QString reason;
    if (forward(files, &reason, true) && syncFolders(files, &reason)) {
        // Every file took its name; what is left over goes at the next start if not now.
        close(files, nullptr, true);
        return true;
    }
    QString undoReason;
    if (!back(files, &undoReason))
        return fail(error, QStringLiteral("%1; taking back failed: %2").arg(reason, undoReason));
    close(files, nullptr);
    return fail(error, reason);
}

bool RenameSet::checkForward(const QList<File> &files, QString *error) const
{
    for (const File &file : files) {
        if (kindOf(file.staged) == Kind::Absent) {
            // In place already.
            if (!holds(file.name, file.size, file.sha256))
                return fail(error, QStringLiteral("%1 is not the new file").arg(path(file.name)));
            continue;
        }
        if (!holds(file.staged, file.size, file.sha256))
            return fail(error, QStringLiteral("%1 is no longer the new file").arg(path(file.staged)));
        // What the rename will replace must be what the set replaces, not a later writer's file.
        const Kind target = kindOf(file.name);
        const Kind aside = kindOf(file.aside);
        if (!file.hadOld) {
            if (target != Kind::Absent)
                return fail(error, QStringLiteral("%1 was written since").arg(path(file.name)));
            continue;
        }
        if (target != Kind::Absent && !holds(file.name, file.oldSize, file.oldSha256))
            return fail(error, QStringLiteral("%1 was changed since").arg(path(file.name)));
        // The old file renamed aside (as the version before did) or given a second name.
        if ((target == Kind::Absent || aside != Kind::Absent) && !holds(file.aside, file.oldSize, file.oldSha256))
            return fail(error, QStringLiteral("%1 is not the old file").arg(path(file.aside)));
    }
    return true;
}

bool RenameSet::makeAside(const File &file, QString *error) const
{
    QString reason;
    if (m_dir.link(file.name, file.aside, &reason))
        return true;
    if (!linkRefused(errno))
        return fail(error, reason);
    QByteArray copied;
    if (!m_dir.copy(file.name, file.aside, &copied, error))
        return false;
    struct stat st;
    if (QString::fromLatin1(copied) != file.oldSha256 || kindOf(file.aside, &st) != Kind::File) {
        m_dir.remove(file.aside);
        return fail(error, QStringLiteral("%1 changed while it was copied aside").arg(path(file.name)));
    }
    remember(st, file.oldSha256);
    return true;
}

void RenameSet::keepMode(const File &file, quint32 oldMode) const
{
    // A program among the files can still be started: the new file keeps the old one's mode.
    const int fd = m_dir.open(file.staged, O_RDONLY | O_NONBLOCK);
    struct stat staged;
    if (fd >= 0 && ::fstat(fd, &staged) == 0 && S_ISREG(staged.st_mode) && (staged.st_mode & 07777) != (oldMode & 07777))
        ::fchmod(fd, oldMode & 07777);
    if (fd >= 0)
        ::close(fd);
}

bool RenameSet::forward(const QList<File> &files, QString *error, bool fresh) const
{
    for (const File &file : files) {
        QString reason;
        if (fresh) {
            // begin() has just seen each staged file whole, no aside, and the old file (or none).
            if (file.hadOld) {
                if (!makeAside(file, error))
                    return false;
                step(QStringLiteral("aside %1").arg(file.name));
                if ((file.stagedMode & 07777) != (file.oldMode & 07777))
                    keepMode(file, file.oldMode);
            }
            const auto how = file.hadOld ? InsideFolder::Rename::Replace : InsideFolder::Rename::IfFree;
            if (!m_dir.rename(file.staged, file.name, how, &reason))
                return fail(error, QStringLiteral("cannot put %1 in place: %2").arg(path(file.name), reason));
            step(QStringLiteral("placed %1").arg(file.name));
            continue;
        }
        if (kindOf(file.staged) == Kind::Absent) {
            if (kindOf(file.name) == Kind::Absent)
                return fail(error, QStringLiteral("%1 is gone before it took its name").arg(file.name));
            continue;   // placed already
        }
        struct stat old;
        const Kind target = kindOf(file.name, &old);
        // The name keeps the old file until the new one is renamed over it.
        if (file.hadOld && target != Kind::Absent && kindOf(file.aside) == Kind::Absent) {
            if (!makeAside(file, error))
                return false;
            step(QStringLiteral("aside %1").arg(file.name));
        }
        if (file.hadOld && (target == Kind::File || kindOf(file.aside, &old) == Kind::File))
            keepMode(file, old.st_mode);
        // Over the old file only: where none was, nobody else's file is replaced.
        const auto how = file.hadOld && target != Kind::Absent ? InsideFolder::Rename::Replace
                                                               : InsideFolder::Rename::IfFree;
        if (!m_dir.rename(file.staged, file.name, how, &reason))
            return fail(error, QStringLiteral("cannot put %1 in place: %2").arg(path(file.name), reason));
        step(QStringLiteral("placed %1").arg(file.name));
    }
    return true;
}

bool RenameSet::back(const QList<File> &files, QString *error)
{
    // Looked at whole first: where any file is not what the journal names, nothing is changed.
    enum class Action { None, Restore, RestoreIfFree, Remove };
    QList<Action> plan;
    QStringList untouched;
    for (const File &file : files) {
        const Kind aside = kindOf(file.aside);
        const Kind target = kindOf(file.name);
        Action action = Action::None;
        if (aside != Kind::Absent) {
            if (!file.hadOld || !holds(file.aside, file.oldSize, file.oldSha256))
                untouched << file.name;
            else if (target == Kind::Absent)
                action = Action::RestoreIfFree;
            else if (holds(file.name, file.oldSize, file.oldSha256))
                action = Action::None;   // the name still holds the old file; its second name goes at the close
            else if (holds(file.name, file.size, file.sha256))
                action = Action::Restore;   // the old file goes back only over the set's own new file
            else
                untouched << file.name;
        } else if (!file.hadOld && target == Kind::File && kindOf(file.staged) == Kind::Absent
                   && holds(file.name, file.size, file.sha256)) {
            // A file new with this set that took its name already; nothing else is removed (what
            // lies there now is another writer's, and nothing of the set).
            action = Action::Remove;
        }
        plan << action;
    }
    if (!untouched.isEmpty())
        return fail(error, QStringLiteral("not the files the journal names, left as they are: %1")
                               .arg(untouched.join(QStringLiteral(", "))));

    // Said first: a start after a kill from here on goes on taking back, never forward.
    if (!writeJournal(State::Undo, files, error))
        return false;
    step(QStringLiteral("undo"));
    for (int i = 0; i < files.size(); ++i) {
        const File &file = files.at(i);
        QString reason;
        switch (plan.at(i)) {
        case Action::None:
            break;
        case Action::Restore:
        case Action::RestoreIfFree:
            if (!m_dir.rename(file.aside, file.name,
                              plan.at(i) == Action::Restore ? InsideFolder::Rename::Replace : InsideFolder::Rename::IfFree,
                              &reason))
                return fail(error, QStringLiteral("cannot bring back %1: %2").arg(path(file.name), reason));
            step(QStringLiteral("restored %1").arg(file.name));
            break;
        case Action::Remove:
            if (!m_dir.remove(file.name, &reason))
                return fail(error, reason);
            step(QStringLiteral("removed %1").arg(file.name));
            break;
        }
    }
    return syncFolders(files, error);
}

bool RenameSet::syncFolders(const QList<File> &files, QString *error) const
{
    QStringList folders;
    for (const File &file : files) {
        const QString folder = folderOf(file.name);
        if (!folders.contains(folder))
            folders << folder;
    }
    for (const QString &folder : qAsConst(folders)) {
        if (!m_dir.syncFolder(folder, error))
            return false;
    }
    return true;
}

bool RenameSet::close(const QList<File> &files, QString *error, bool placed) const
{
    // Only the set's own files, each once it is the file the journal names: the old ones' second
    // names and new ones that never took a name.
    for (const File &file : files) {
        if (file.hadOld && holds(file.aside, file.oldSize, file.oldSha256) && m_dir.remove(file.aside))
            step(QStringLiteral("left-over removed %1").arg(file.aside));
        if (!placed && holds(file.staged, file.size, file.sha256) && m_dir.remove(file.staged))
            step(QStringLiteral("left-over removed %1").arg(file.staged));
    }
    if (m_cleanUp)
        m_cleanUp(m_dir);
    QString reason;
    if (!m_dir.remove(m_journalName, &reason) && errno != ENOENT)
        return fail(error, reason);
    step(QStringLiteral("journal removed"));
    return true;
}

RenameSet::Lying RenameSet::asItLies(QString *error) const
{
    State state = State::Place;
    QList<File> files;
    if (!m_dir.isOpen() || !readJournal(&state, &files, error))
        return Lying::Mixed;
    bool old = true;
    bool placed = true;
    for (const File &file : qAsConst(files)) {
        old = old && (file.hadOld ? holds(file.name, file.oldSize, file.oldSha256) : kindOf(file.name) == Kind::Absent);
        placed = placed && holds(file.name, file.size, file.sha256);
    }
    if (old)
        return Lying::Old;
    if (placed)
        return Lying::New;
    fail(error, QStringLiteral("%1 names files of which some are put in place and some not").arg(journalPath()));
    return Lying::Mixed;
}

RenameSet::Outcome RenameSet::setAside(const QString &reason, QString *error)
{
    // Never trusted and never removed: it and the files it names stay for a look.
    QString aside;
    for (int n = 0;; ++n) {
        aside = OwnWorkFiles::name(OwnWorkFiles::Kind::JournalSetAside, m_journalName, n);
        if (m_dir.rename(m_journalName, aside, InsideFolder::Rename::IfFree, error))
            break;
        if (errno != EEXIST || n == 100)
            return Outcome::Failed;
    }
    m_dir.syncFolder();
    m_setAside = aside;
    fail(error, reason);
    return Outcome::SetAside;
}

RenameSet::Outcome RenameSet::recover(QString *error, QList<File> *placed)
{
    m_setAside.clear();
    m_known.clear();
    const InsideFolder::Hold held(m_dir);
    if (!m_dir.isOpen()) {
        fail(error, m_dir.openError());
        return Outcome::Failed;
    }
    if (!pending()) {
        // A journal whose write was cut off never named anything.
        if (m_dir.exists(tempName()) && !m_dir.isFolder(tempName()))
            m_dir.remove(tempName());
        return Outcome::Nothing;
    }
    State state = State::Place;
    QList<File> files;
    QString reason;
    if (!readJournal(&state, &files, &reason))
        return setAside(reason, error);

    if (state == State::Place && checkForward(files, &reason) && forward(files, &reason)
        && syncFolders(files, &reason)) {
        if (placed)
            *placed = files;
        close(files, error);
        return Outcome::Finished;
    }
    QString undoReason;
    if (!back(files, &undoReason)) {
        reason = reason.isEmpty() ? undoReason : QStringLiteral("%1; taking back: %2").arg(reason, undoReason);
        // Files that are not the journal's stay as they are, and so does the journal, aside.
        if (undoReason.startsWith(QLatin1String("not the files")))
            return setAside(reason, error);
        fail(error, reason);
        return Outcome::Failed;
    }
    if (!close(files, error))
        return Outcome::Failed;
    fail(error, reason);
    return Outcome::Undone;
}
