#include "tests/tools/killed_run.h"
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// What a system call asks of a file: a write into it, or another change.
struct Change {
    bool write = false;
    std::string path;
};

std::string linkTarget(const std::string& link) {
    char target[4096];
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target);
    return n > 0 ? std::string(target, size_t(n)) : std::string();
}

// The file a descriptor of the traced thread `tid` has open.
std::string pathOfDescriptor(pid_t tid, quint64 fd) {
    return linkTarget("/proc/" + std::to_string(tid) + "/fd/" + std::to_string(fd));
}

// A text in the traced thread's memory, read a page at a time up to its
// end: the page after it may not be there.
std::string textAt(pid_t tid, quint64 address) {
    const quint64 page = quint64(::sysconf(_SC_PAGESIZE));
    std::string text;
    while (text.size() < 4096) {
        char chunk[65536];
        const size_t size = std::min<size_t>(sizeof chunk, page - address % page);
        const iovec local{chunk, size};
        const iovec remote{reinterpret_cast<void*>(address), size};
        if (::process_vm_readv(tid, &local, 1, &remote, 1, 0) != ssize_t(size)) break;
        const auto end = std::find(chunk, chunk + size, '\0');
        text.append(chunk, end);
        if (end != chunk + size) break;
        address += size;
    }
    return text;
}

// A path the traced thread hands the kernel, made absolute as the kernel
// reads it: relative to the folder `dirfd` names, or to the working folder.
std::string pathArgument(pid_t tid, quint64 address, std::optional<quint64> dirfd) {
    const std::string path = textAt(tid, address);
    if (path.starts_with('/')) return path;
    const std::string base = !dirfd || int(*dirfd) == AT_FDCWD
                                 ? linkTarget("/proc/" + std::to_string(tid) + "/cwd")
                                 : pathOfDescriptor(tid, *dirfd);
    return base + '/' + path;
}

// The changes to files that the system call at its entry asks for.
std::vector<Change> changesOf(pid_t tid, const __ptrace_syscall_info& call) {
    const auto& a = call.entry.args;
    const auto fd = [&](int i) { return Change{false, pathOfDescriptor(tid, a[i])}; };
    const auto written = [&](int i) { return Change{true, pathOfDescriptor(tid, a[i])}; };
    const auto path = [&](int i) { return Change{false, pathArgument(tid, a[i], std::nullopt)}; };
    const auto at = [&](int dir, int i) { return Change{false, pathArgument(tid, a[i], a[dir])}; };
    switch (call.entry.nr) {
    case SYS_write:
    case SYS_pwrite64:
    case SYS_writev:
    case SYS_pwritev:
    case SYS_pwritev2:
        return {written(0)};
    case SYS_copy_file_range:
        return {written(2)};
    case SYS_fsync:
    case SYS_fdatasync:
    case SYS_ftruncate:
    case SYS_fallocate:
    case SYS_sync_file_range:
        return {fd(0)};
    case SYS_openat:
        if (a[2] & (O_CREAT | O_TRUNC)) return {at(0, 1)};
        return {};
    case SYS_unlinkat:
    case SYS_mkdirat:
        return {at(0, 1)};
    case SYS_renameat:
    case SYS_renameat2:
    case SYS_linkat:
        return {at(0, 1), at(2, 3)};
#ifdef SYS_open
    case SYS_open:
        if (a[1] & (O_CREAT | O_TRUNC)) return {path(0)};
        return {};
    case SYS_creat:
    case SYS_unlink:
    case SYS_truncate:
    case SYS_mkdir:
    case SYS_rmdir:
        return {path(0)};
    case SYS_rename:
    case SYS_link:
        return {path(0), path(1)};
#endif
    default:
        return {};
    }
}

// Counts the traced work's changes to the files of one folder.
class ChangeCounter {
public:
    explicit ChangeCounter(const QString& folder)
        : folder_(QFile::encodeName(QFileInfo(folder).canonicalFilePath()).toStdString() + '/') {}

    // Whether the system call is a new moment: it changes a file of the
    // folder, and it is not one more write into the file last written.
    bool isNewMoment(pid_t tid, const __ptrace_syscall_info& call) {
        for (const Change& change : changesOf(tid, call)) {
            if (!change.path.starts_with(folder_)) continue;
            const bool sameWrite = change.write && lastWasWrite_ && change.path == lastPath_;
            lastWasWrite_ = change.write;
            lastPath_ = change.path;
            if (!sameWrite) return true;
        }
        return false;
    }

private:
    std::string folder_;
    bool lastWasWrite_ = false;
    std::string lastPath_;
};

// Waits for the next stop or end of a traced thread.
pid_t waitTraced(int& status) {
    const pid_t tid = ::waitpid(-1, &status, __WALL);
    if (tid < 0) throw std::runtime_error("the traced work was lost");
    return tid;
}

}  // namespace

KilledRun runKilledBefore(const std::function<bool()>& work, const QString& folder, int moment) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);
        // Ends as the work leaves it, without this process's own ending.
        ::_exit(work() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status))
        throw std::runtime_error("the work could not be traced");
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr,
             PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACECLONE | PTRACE_O_EXITKILL);
    ::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);

    ChangeCounter counter(folder);
    int moments = 0;
    for (;;) {
        const pid_t tid = waitTraced(status);
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            if (tid == child) return {true, WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status)};
            continue;
        }
        int signal = 0;
        if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
            __ptrace_syscall_info call{};
            ::ptrace(PTRACE_GET_SYSCALL_INFO, tid, reinterpret_cast<void*>(sizeof call), &call);
            if (call.op == PTRACE_SYSCALL_INFO_ENTRY && counter.isNewMoment(tid, call) && ++moments == moment)
                break;
        } else if (status >> 16 == 0 && WSTOPSIG(status) != SIGSTOP) {
            // A signal for the work, which it gets as it would untraced;
            // the stop of a thread as it begins is the tracing's own.
            signal = WSTOPSIG(status);
        }
        ::ptrace(PTRACE_SYSCALL, tid, nullptr, reinterpret_cast<void*>(quintptr(signal)));
    }
    // Stopped at the entry of the call: it is never made.
    ::kill(child, SIGKILL);
    for (;;) {
        const pid_t tid = waitTraced(status);
        if (tid == child && (WIFEXITED(status) || WIFSIGNALED(status))) return {};
    }
}
