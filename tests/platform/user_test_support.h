// Ordinary users for tests that run as root: processes that become a user of
// the test's own (with no account), for whom permissions hold; and the
// abstract socket names in the test's network namespace.
#pragma once

#include <grp.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace usertest {

// The n-th user of this test process alone (n from 0 to 3; no two running
// processes share one): it owns nothing but what the test gives it.
inline uid_t TestUser(int n) { return uid_t(1000000 + std::uint64_t(getpid()) * 4 + std::uint64_t(n)); }

// Becomes `uid`, with a group of the same number and no others.
inline bool BecomeUser(uid_t uid) {
    return setgroups(0, nullptr) == 0 && setresgid(uid, uid, uid) == 0 && setresuid(uid, uid, uid) == 0;
}

// The folder the program falls back to where the runtime folder cannot hold
// its lock.
inline std::string PrivateFolderOf(uid_t uid) { return "/tmp/velamo-" + std::to_string(uid); }

// The abstract socket names in this network namespace that begin with
// `prefix` (without the leading zero byte).
inline std::vector<std::string> AbstractNames(const std::string& prefix) {
    std::vector<std::string> found;
    std::ifstream table("/proc/net/unix");
    std::string line;
    while (std::getline(table, line)) {
        const std::size_t at = line.find(" @");
        if (at == std::string::npos) continue;
        const std::string name = line.substr(at + 2);
        if (name.rfind(prefix, 0) == 0) found.push_back(name);
    }
    return found;
}

// Binds a socket to the abstract `name` (listening on it when asked); the
// descriptor, or -1.
inline int BindAbstract(const std::string& name, bool listening) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), std::min(name.size(), sizeof address.sun_path - 1));
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || (listening && listen(fd, 1) != 0)) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace usertest
