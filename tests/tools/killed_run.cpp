#include "tests/tools/killed_run.h"
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

#if defined(__x86_64__)
constexpr quint32 kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr quint32 kArch = AUDIT_ARCH_AARCH64;
#else
#error "the system calls that change files are listed for x86-64 and ARM64"
#endif

// The system calls that may change a file.
const std::vector<quint32>& changingCalls() {
    static const std::vector<quint32> calls{
        SYS_write,     SYS_pwrite64,  SYS_writev,   SYS_pwritev, SYS_pwritev2, SYS_copy_file_range,
        SYS_fsync,     SYS_fdatasync, SYS_ftruncate, SYS_fallocate, SYS_sync_file_range, SYS_openat,
        SYS_unlinkat,  SYS_mkdirat,   SYS_renameat, SYS_renameat2, SYS_linkat,
#ifdef SYS_open
        SYS_open,      SYS_creat,     SYS_unlink,   SYS_truncate, SYS_mkdir,    SYS_rmdir, SYS_rename, SYS_link,
#endif
    };
    return calls;
}

// Hands the tracer the calls that may change a file, and only those: the
// rest run at full speed.
bool traceOnlyChangingCalls() {
    std::vector<sock_filter> filter{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    for (const quint32 call : changingCalls()) {
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call, 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRACE));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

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

// The changes to files that the system call `nr` with `a` asks for.
std::vector<Change> changesOf(pid_t tid, quint64 nr, const __uint64_t (&a)[6]) {
    const auto fd = [&](int i) { return Change{false, pathOfDescriptor(tid, a[i])}; };
    const auto written = [&](int i) { return Change{true, pathOfDescriptor(tid, a[i])}; };
    const auto at = [&](int dir, int i) { return Change{false, pathArgument(tid, a[i], a[dir])}; };
#ifdef SYS_open
    const auto path = [&](int i) { return Change{false, pathArgument(tid, a[i], std::nullopt)}; };
#endif
    switch (nr) {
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

// Counts the traced work's changes to the files of one folder. The engine's
// shared-memory index of a write-ahead log (-shm) is left out: it holds no
// data, and the next connection builds it again from the log.
class ChangeCounter {
public:
    explicit ChangeCounter(const QString& folder)
        : folder_(QFile::encodeName(QFileInfo(folder).canonicalFilePath()).toStdString() + '/') {}

    // Whether the system call is a new moment: it changes a file of the
    // folder, and it is not one more write into the file last written.
    bool isNewMoment(pid_t tid, quint64 nr, const __uint64_t (&args)[6]) {
        for (const Change& change : changesOf(tid, nr, args)) {
            if (!change.path.starts_with(folder_) || change.path.ends_with("-shm")) continue;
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
        if (!traceOnlyChangingCalls()) ::_exit(127);
        // Ends as the work leaves it, without this process's own ending.
        ::_exit(work() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status))
        throw std::runtime_error("the work could not be traced");
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESECCOMP | PTRACE_O_TRACECLONE | PTRACE_O_EXITKILL);
    ::ptrace(PTRACE_CONT, child, nullptr, nullptr);

    ChangeCounter counter(folder);
    int moments = 0;
    for (;;) {
        const pid_t tid = waitTraced(status);
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            if (tid == child) return {true, WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status)};
            continue;
        }
        int signal = 0;
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_SECCOMP << 8))) {
            // Stopped as the call enters the kernel, before it is made.
            __ptrace_syscall_info call{};
            ::ptrace(PTRACE_GET_SYSCALL_INFO, tid, reinterpret_cast<void*>(sizeof call), &call);
            if (call.op == PTRACE_SYSCALL_INFO_SECCOMP &&
                counter.isNewMoment(tid, call.seccomp.nr, call.seccomp.args) && ++moments == moment)
                break;
        } else if (status >> 16 == 0 && WSTOPSIG(status) != SIGSTOP) {
            // A signal for the work, which it gets as it would untraced;
            // the stop of a thread as it begins is the tracing's own.
            signal = WSTOPSIG(status);
        }
        ::ptrace(PTRACE_CONT, tid, nullptr, reinterpret_cast<void*>(quintptr(signal)));
    }
    ::kill(child, SIGKILL);
    for (;;) {
        const pid_t tid = waitTraced(status);
        if (tid == child && (WIFEXITED(status) || WIFSIGNALED(status))) return {};
    }
}
