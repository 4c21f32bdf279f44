// The file system behind CountingView (countingview.h): a view of a folder, mounted through FUSE,
// that counts every file call reaching it by kind and by the path it names (relative to the
// folder, "." for the folder itself). The kernel keeps nothing (entry, attribute and negative
// timeouts 0), so every look, as on a share where each call is a round trip, reaches the view.
// With --kept the kernel keeps names and attributes a minute, as a share's client keeps them a
// while: only what the kernel asks anew reaches the view.
//   countingviewfs FOLDER MOUNT_POINT [--kept]
// Prints "ready" once mounted, then answers lines on standard input:
//   reset   -> clears the counts, answers "ok"
//   counts  -> "total<TAB>n", "kind<TAB>kind<TAB>n" lines, "path<TAB>path<TAB>kind<TAB>n" lines, "end"
//   fail N  -> from now every call (counted still) answers errno N, as a share whose server stopped
//              answering does; "fail 0" lets them through again; answers "ok"
//   fail N at PATH -> the same from the first call naming PATH on (that call fails too); "ok"
//   held PATH -> every open of PATH (counted still) answers EBUSY, as a share's server answers one of
//              a file another computer holds that moment; "held" alone lets it go; "ok"
// A call naming two paths (rename, link) counts under both paths and once in total and by kind.
// A path's tab, newline and backslash are written \t, \n and \\. The end of standard input (its
// owner gone) unmounts the view and ends the program.
#define FUSE_USE_VERSION 31

#include <fuse.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

int rootFd = -1;
std::string mountPoint;

std::mutex countsLock;
long long totalCalls = 0;
std::map<std::string, long long> kindCalls;
std::map<std::pair<std::string, std::string>, long long> pathCalls;   // (path, kind)

// The name below the folder; the folder itself is ".". An open file whose name was removed has
// none left (the library gives no path): counted as "(removed)".
std::string relative(const char *path)
{
    if (!path)
        return "(removed)";
    while (*path == '/')
        ++path;
    return *path ? path : ".";
}

// While set, every call answers it (a share whose server stopped answering): "fail N"; from the
// first call naming a path on: "fail N at PATH".
std::atomic<int> failing{0};
int failingAt = 0;
std::string failingFrom;

// Counts a call; the error it answers with instead of going through, 0 for none.
int count(const char *kind, const char *path, const char *second = nullptr)
{
    std::lock_guard<std::mutex> hold(countsLock);
    ++totalCalls;
    ++kindCalls[kind];
    ++pathCalls[{relative(path), kind}];
    if (second)
        ++pathCalls[{relative(second), kind}];
    if (failingAt != 0 && (relative(path) == failingFrom || (second && relative(second) == failingFrom))) {
        failing.store(failingAt);
        failingAt = 0;
    }
    return failing.load();
}

// A file whose every open answers EBUSY ("" none): "held PATH".
std::string heldPath;

int fail(int result) { return result < 0 ? -errno : result; }

int op_getattr(const char *path, struct stat *st, fuse_file_info *fi)
{
    if (const int dead = count("getattr", path))
        return -dead;
    if (fi)
        return fail(fstat(int(fi->fh), st));
    return fail(fstatat(rootFd, relative(path).c_str(), st, AT_SYMLINK_NOFOLLOW));
}

int op_readlink(const char *path, char *buffer, size_t size)
{
    if (const int dead = count("readlink", path))
        return -dead;
    const ssize_t length = readlinkat(rootFd, relative(path).c_str(), buffer, size - 1);
    if (length < 0)
        return -errno;
    buffer[length] = '\0';
    return 0;
}

int op_mknod(const char *path, mode_t mode, dev_t device)
{
    if (const int dead = count("mknod", path))
        return -dead;
    return fail(mknodat(rootFd, relative(path).c_str(), mode, device));
}

int op_mkdir(const char *path, mode_t mode)
{
    if (const int dead = count("mkdir", path))
        return -dead;
    return fail(mkdirat(rootFd, relative(path).c_str(), mode));
}

int op_unlink(const char *path)
{
    if (const int dead = count("unlink", path))
        return -dead;
    return fail(unlinkat(rootFd, relative(path).c_str(), 0));
}

int op_rmdir(const char *path)
{
    if (const int dead = count("rmdir", path))
        return -dead;
    return fail(unlinkat(rootFd, relative(path).c_str(), AT_REMOVEDIR));
}

int op_symlink(const char *target, const char *path)
{
    if (const int dead = count("symlink", path))
        return -dead;
    return fail(symlinkat(target, rootFd, relative(path).c_str()));
}

int op_rename(const char *from, const char *to, unsigned int flags)
{
    if (const int dead = count("rename", from, to))
        return -dead;
    return fail(int(syscall(SYS_renameat2, rootFd, relative(from).c_str(), rootFd, relative(to).c_str(), flags)));
}

int op_link(const char *from, const char *to)
{
    if (const int dead = count("link", from, to))
        return -dead;
    return fail(linkat(rootFd, relative(from).c_str(), rootFd, relative(to).c_str(), 0));
}

// The kernel's one SETATTR comes as one of these four per attribute changed.
int op_chmod(const char *path, mode_t mode, fuse_file_info *fi)
{
    if (const int dead = count("setattr", path))
        return -dead;
    if (fi)
        return fail(fchmod(int(fi->fh), mode));
    return fail(fchmodat(rootFd, relative(path).c_str(), mode, 0));
}

int op_chown(const char *path, uid_t uid, gid_t gid, fuse_file_info *fi)
{
    if (const int dead = count("setattr", path))
        return -dead;
    if (fi)
        return fail(fchown(int(fi->fh), uid, gid));
    return fail(fchownat(rootFd, relative(path).c_str(), uid, gid, AT_SYMLINK_NOFOLLOW));
}

int op_truncate(const char *path, off_t size, fuse_file_info *fi)
{
    if (const int dead = count("setattr", path))
        return -dead;
    if (fi)
        return fail(ftruncate(int(fi->fh), size));
    const int fd = openat(rootFd, relative(path).c_str(), O_WRONLY | O_NOFOLLOW);
    if (fd < 0)
        return -errno;
    const int result = fail(ftruncate(fd, size));
    close(fd);
    return result;
}

int op_utimens(const char *path, const timespec times[2], fuse_file_info *fi)
{
    if (const int dead = count("setattr", path))
        return -dead;
    if (fi)
        return fail(futimens(int(fi->fh), times));
    return fail(utimensat(rootFd, relative(path).c_str(), times, AT_SYMLINK_NOFOLLOW));
}

int op_open(const char *path, fuse_file_info *fi)
{
    if (const int dead = count("open", path))
        return -dead;
    {
        std::lock_guard<std::mutex> hold(countsLock);
        if (!heldPath.empty() && relative(path) == heldPath)
            return -EBUSY;
    }
    const int fd = openat(rootFd, relative(path).c_str(), fi->flags);
    if (fd < 0)
        return -errno;
    fi->fh = uint64_t(fd);
    return 0;
}

int op_create(const char *path, mode_t mode, fuse_file_info *fi)
{
    if (const int dead = count("create", path))
        return -dead;
    const int fd = openat(rootFd, relative(path).c_str(), fi->flags, mode);
    if (fd < 0)
        return -errno;
    fi->fh = uint64_t(fd);
    return 0;
}

int op_read(const char *path, char *buffer, size_t size, off_t offset, fuse_file_info *fi)
{
    if (const int dead = count("read", path))
        return -dead;
    return fail(int(pread(int(fi->fh), buffer, size, offset)));
}

int op_write(const char *path, const char *buffer, size_t size, off_t offset, fuse_file_info *fi)
{
    if (const int dead = count("write", path))
        return -dead;
    return fail(int(pwrite(int(fi->fh), buffer, size, offset)));
}

int op_statfs(const char *path, struct statvfs *st)
{
    if (const int dead = count("statfs", path))
        return -dead;
    return fail(fstatvfs(rootFd, st));
}

int op_flush(const char *path, fuse_file_info *fi)
{
    if (const int dead = count("flush", path))
        return -dead;
    return fail(close(dup(int(fi->fh))));
}

// Sent by the kernel after close() has returned: it may be counted a moment later.
int op_release(const char *path, fuse_file_info *fi)
{
    count("release", path);
    close(int(fi->fh));
    return 0;
}

int op_fsync(const char *path, int dataOnly, fuse_file_info *fi)
{
    if (const int dead = count("fsync", path))
        return -dead;
    return fail(dataOnly ? fdatasync(int(fi->fh)) : fsync(int(fi->fh)));
}

std::string fullPath(const char *path) { return "/proc/self/fd/" + std::to_string(rootFd) + "/" + relative(path); }

int op_setxattr(const char *path, const char *name, const char *value, size_t size, int flags)
{
    if (const int dead = count("setxattr", path))
        return -dead;
    return fail(lsetxattr(fullPath(path).c_str(), name, value, size, flags));
}

int op_getxattr(const char *path, const char *name, char *value, size_t size)
{
    if (const int dead = count("getxattr", path))
        return -dead;
    return fail(int(lgetxattr(fullPath(path).c_str(), name, value, size)));
}

int op_listxattr(const char *path, char *list, size_t size)
{
    if (const int dead = count("listxattr", path))
        return -dead;
    return fail(int(llistxattr(fullPath(path).c_str(), list, size)));
}

int op_removexattr(const char *path, const char *name)
{
    if (const int dead = count("removexattr", path))
        return -dead;
    return fail(lremovexattr(fullPath(path).c_str(), name));
}

int op_opendir(const char *path, fuse_file_info *fi)
{
    if (const int dead = count("opendir", path))
        return -dead;
    const int fd = openat(rootFd, relative(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return -errno;
    DIR *dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return -errno;
    }
    fi->fh = reinterpret_cast<uint64_t>(dir);
    return 0;
}

// The whole listing at once (offsets 0): the library serves the kernel's further reads of the
// same listing itself, so one listing is one call here.
int op_readdir(const char *path, void *buffer, fuse_fill_dir_t fill, off_t, fuse_file_info *fi, fuse_readdir_flags)
{
    if (const int dead = count("readdir", path))
        return -dead;
    DIR *dir = reinterpret_cast<DIR *>(fi->fh);
    rewinddir(dir);
    errno = 0;
    while (dirent *entry = readdir(dir)) {
        struct stat st {};
        st.st_ino = entry->d_ino;
        st.st_mode = mode_t(DTTOIF(entry->d_type));
        if (fill(buffer, entry->d_name, &st, 0, fuse_fill_dir_flags(0)))
            break;
    }
    return -errno;
}

int op_releasedir(const char *path, fuse_file_info *fi)
{
    count("releasedir", path);
    closedir(reinterpret_cast<DIR *>(fi->fh));
    return 0;
}

int op_fsyncdir(const char *path, int, fuse_file_info *fi)
{
    if (const int dead = count("fsyncdir", path))
        return -dead;
    return fail(fsync(dirfd(reinterpret_cast<DIR *>(fi->fh))));
}

int op_access(const char *path, int mask)
{
    if (const int dead = count("access", path))
        return -dead;
    return fail(faccessat(rootFd, relative(path).c_str(), mask, 0));
}

int op_fallocate(const char *path, int mode, off_t offset, off_t length, fuse_file_info *fi)
{
    if (const int dead = count("fallocate", path))
        return -dead;
    return fail(fallocate(int(fi->fh), mode, offset, length));
}

ssize_t op_copy_file_range(const char *from, fuse_file_info *fromFile, off_t fromOffset, const char *to, fuse_file_info *toFile,
                           off_t toOffset, size_t size, int flags)
{
    if (const int dead = count("copy_file_range", from, to))
        return -dead;
    const ssize_t copied = copy_file_range(int(fromFile->fh), &fromOffset, int(toFile->fh), &toOffset, size, unsigned(flags));
    return copied < 0 ? -errno : copied;
}

off_t op_lseek(const char *path, off_t offset, int whence, fuse_file_info *fi)
{
    if (const int dead = count("lseek", path))
        return -dead;
    const off_t result = lseek(int(fi->fh), offset, whence);
    return result < 0 ? -errno : result;
}

// Seconds the kernel keeps names and attributes (--kept).
double keptFor = 0;

void *op_init(fuse_conn_info *, fuse_config *config)
{
    config->entry_timeout = keptFor;
    config->attr_timeout = keptFor;
    config->negative_timeout = 0;
    config->use_ino = 1;
    // A removed or replaced open file goes at once, as on a share: no hidden copy, whose renames
    // would be counted as the program's.
    config->hard_remove = 1;
    config->nullpath_ok = 0;
    config->direct_io = 0;
    config->kernel_cache = 0;
    config->auto_cache = 0;
    return nullptr;
}

std::string escaped(const std::string &text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

void answer(const std::string &command)
{
    std::lock_guard<std::mutex> hold(countsLock);
    if (command == "reset") {
        totalCalls = 0;
        kindCalls.clear();
        pathCalls.clear();
        std::printf("ok\n");
    } else if (command.rfind("fail ", 0) == 0) {
        const size_t at = command.find(" at ");
        if (at == std::string::npos) {
            failing.store(std::atoi(command.c_str() + 5));
            failingAt = 0;
        } else {
            failingAt = std::atoi(command.c_str() + 5);
            failingFrom = command.substr(at + 4);
        }
        std::printf("ok\n");
    } else if (command == "held" || command.rfind("held ", 0) == 0) {
        heldPath = command.size() > 5 ? command.substr(5) : std::string();
        std::printf("ok\n");
    } else if (command == "counts") {
        std::printf("total\t%lld\n", totalCalls);
        for (const auto &[kind, calls] : kindCalls)
            std::printf("kind\t%s\t%lld\n", kind.c_str(), calls);
        for (const auto &[key, calls] : pathCalls)
            std::printf("path\t%s\t%s\t%lld\n", escaped(key.first).c_str(), key.second.c_str(), calls);
        std::printf("end\n");
    } else {
        std::printf("unknown command\n");
    }
    std::fflush(stdout);
}

// Unmounting ends the connection, and with it the library's loop.
void unmount()
{
    if (umount2(mountPoint.c_str(), MNT_DETACH) == 0)
        return;
    const pid_t child = fork();
    if (child == 0) {
        execlp("fusermount3", "fusermount3", "-u", "-z", mountPoint.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    if (child > 0)
        waitpid(child, nullptr, 0);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[3], "--kept") == 0)
        keptFor = 60;
    else if (argc != 3) {
        std::fprintf(stderr, "usage: countingviewfs FOLDER MOUNT_POINT [--kept]\n");
        return 2;
    }
    rootFd = open(argv[1], O_RDONLY | O_DIRECTORY);
    if (rootFd < 0) {
        std::fprintf(stderr, "countingviewfs: cannot open %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    mountPoint = argv[2];

    fuse_operations ops{};
    ops.getattr = op_getattr;
    ops.readlink = op_readlink;
    ops.mknod = op_mknod;
    ops.mkdir = op_mkdir;
    ops.unlink = op_unlink;
    ops.rmdir = op_rmdir;
    ops.symlink = op_symlink;
    ops.rename = op_rename;
    ops.link = op_link;
    ops.chmod = op_chmod;
    ops.chown = op_chown;
    ops.truncate = op_truncate;
    ops.open = op_open;
    ops.read = op_read;
    ops.write = op_write;
    ops.statfs = op_statfs;
    ops.flush = op_flush;
    ops.release = op_release;
    ops.fsync = op_fsync;
    ops.setxattr = op_setxattr;
    ops.getxattr = op_getxattr;
    ops.listxattr = op_listxattr;
    ops.removexattr = op_removexattr;
    ops.opendir = op_opendir;
    ops.readdir = op_readdir;
    ops.releasedir = op_releasedir;
    ops.fsyncdir = op_fsyncdir;
    ops.init = op_init;
    ops.access = op_access;
    ops.create = op_create;
    ops.utimens = op_utimens;
    ops.fallocate = op_fallocate;
    ops.copy_file_range = op_copy_file_range;
    ops.lseek = op_lseek;

    char *arguments[] = {argv[0], nullptr};
    fuse_args args = FUSE_ARGS_INIT(1, arguments);
    fuse *fs = fuse_new(&args, &ops, sizeof(ops), nullptr);
    if (!fs)
        return 1;
    if (fuse_mount(fs, mountPoint.c_str()) != 0) {
        fuse_destroy(fs);
        return 1;
    }
    fuse_set_signal_handlers(fuse_get_session(fs));
    std::printf("ready\n");
    std::fflush(stdout);

    std::thread commands([] {
        std::string line;
        while (std::getline(std::cin, line))
            answer(line);
        unmount();
    });
    commands.detach();

    const int result = fuse_loop_mt(fs, 0);
    fuse_remove_signal_handlers(fuse_get_session(fs));
    fuse_unmount(fs);
    fuse_destroy(fs);
    return result == 0 ? 0 : 1;
}
