#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "platform/sys/last_error.h"
#include "platform/sys/system.h"
#include "platform/sys/windows.h"

namespace {

// A named mutex: the descriptors holding its locks, -1 where this process
// holds none. Kept until the process ends, which releases the locks.
struct NamedMutex {
    int socketFd = -1;
    int lockFd = -1;
    ~NamedMutex() {
        for (int fd : {socketFd, lockFd})
            if (fd >= 0) close(fd);
    }
};

std::vector<std::unique_ptr<NamedMutex>>& Mutexes() {
    static std::vector<std::unique_ptr<NamedMutex>> mutexes;
    return mutexes;
}

HANDLE Keep(std::unique_ptr<NamedMutex> mutex) {
    Mutexes().push_back(std::move(mutex));
    return Mutexes().back().get();
}

// What one kind of lock came to.
enum class Claim { Held, TakenByAnother, Unavailable };

// The user's socket name of the mutex, in the abstract namespace (no file,
// nothing a planted file can block; the kernel frees it when the process
// ends, however it ends): the user, the mutex's name and the user's runtime
// folder by name (copies of one session meet, a private runtime folder is a
// world of its own), the last two shortened to a hash where they are long.
String SocketName(const char* name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    String scope = String(name) + "@" + (runtime ? runtime : "");
    String socketName = "velamo-" + std::to_string(getuid()) + "-" + scope;
    if (socketName.size() > sizeof(sockaddr_un{}.sun_path) - 1) {
        std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
        for (unsigned char c : scope) hash = (hash ^ c) * 1099511628211ull;
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
        socketName = "velamo-" + std::to_string(getuid()) + "-" + String(name).substr(0, 40) + "-" + hex;
    }
    return socketName;
}

socklen_t AbstractAddress(const String& name, sockaddr_un& address) {
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

// Whether a copy of this user listens on the name: a connection tells who
// listens. Anything else there (another user's socket, one that does not
// listen or takes no more connections) is nobody's lock.
bool UsersCopyListens(const sockaddr_un& address, socklen_t length) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    bool ours = false;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
        ucred peer{};
        socklen_t size = sizeof peer;
        ours = getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
    }
    close(fd);
    return ours;
}

// The socket name: bound and listened on for the rest of the process.
Claim ClaimSocketName(const char* name, int& heldFd) {
    sockaddr_un address{};
    const socklen_t length = AbstractAddress(SocketName(name), address);
    // A copy that starts at the same moment may have bound the name and not
    // yet listen on it: asked again a few times before the name counts as
    // nobody's.
    constexpr int kTries = 20;
    constexpr std::chrono::milliseconds kPause{5};
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(kPause);
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return Claim::Unavailable;
        if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
            if (listen(fd, SOMAXCONN) == 0) {
                heldFd = fd;
                return Claim::Held;
            }
            close(fd);
            return Claim::Unavailable;
        }
        const int bindError = errno;
        close(fd);
        if (bindError != EADDRINUSE) return Claim::Unavailable;
        if (UsersCopyListens(address, length)) return Claim::TakenByAnother;
    }
    return Claim::Unavailable;
}

// Names may hold separators ("Local\name"); the file name may not.
String LockFileName(const char* name) {
    String file = name;
    for (char& c : file)
        if (c == '/' || c == '\\') c = '_';
    return file + ".lock";
}

// The lock file: the runtime folder first; where it cannot hold the lock
// (read-only, no locks, its lock file taken by something else), the user's
// private folder, so that two copies always meet at the same lock.
Claim ClaimLockFile(const char* name, int& heldFd, DWORD& error) {
    error = ERROR_PATH_NOT_FOUND;
    for (int place = 0; place < 2; ++place) {
        // The private folder is made only when it is needed.
        const String folder = place == 0 ? sys::UserRuntimeFolder() : sys::UserPrivateFolder();
        if (folder.empty()) continue;
        String path = folder + "/" + LockFileName(name);
        // Never through a link planted at the name, never waiting on a FIFO.
        int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
        struct stat st {};
        if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            close(fd);
            fd = -1;
            errno = ENXIO;
        }
        if (fd < 0) {
            error = sys::ErrorFromErrno(errno);
            continue;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            heldFd = fd;
            return Claim::Held;
        }
        const int lockError = errno;
        close(fd);
        if (lockError == EWOULDBLOCK) return Claim::TakenByAnother;
        error = sys::ErrorFromErrno(lockError);
    }
    return Claim::Unavailable;
}

}  // namespace

HANDLE CreateMutexA(const void* securityAttributes, BOOL initialOwner, const char* name) {
    auto mutex = std::make_unique<NamedMutex>();
    if (!name || !*name) {
        SetLastError(ERROR_SUCCESS);
        return Keep(std::move(mutex));
    }
    // Both locks: the socket name needs no folder, and the lock file is
    // shared by copies in different network namespaces (which cannot see
    // each other's socket names). Either one held by another copy decides.
    const Claim socketName = ClaimSocketName(name, mutex->socketFd);
    DWORD fileError = ERROR_SUCCESS;
    const Claim lockFile =
        socketName == Claim::TakenByAnother ? Claim::Unavailable : ClaimLockFile(name, mutex->lockFd, fileError);
    if (socketName == Claim::TakenByAnother || lockFile == Claim::TakenByAnother) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return Keep(std::make_unique<NamedMutex>());
    }
    if (socketName == Claim::Held || lockFile == Claim::Held) {
        SetLastError(ERROR_SUCCESS);
        return Keep(std::move(mutex));
    }
    SetLastError(fileError);
    return nullptr;
}
