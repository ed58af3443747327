#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/system.h"
#include "platform/sys/windows.h"
#include "sys_test_support.h"
#include "user_test_support.h"

using namespace usertest;

namespace {

// What a process got when it asked for the mutex.
constexpr char kHeld = 'h';     // the handle, ERROR_SUCCESS
constexpr char kTaken = 't';    // the handle, ERROR_ALREADY_EXISTS
constexpr char kNoLock = 'n';   // no handle: no lock of any kind could be had
constexpr char kFailed = 'f';   // the process could not ask

char AskForMutex(const std::string& name) {
    SetLastError(ERROR_SUCCESS);
    HANDLE h = CreateMutexA(nullptr, FALSE, name.c_str());
    if (!h) return kNoLock;
    return GetLastError() == ERROR_ALREADY_EXISTS ? kTaken : kHeld;
}

// Processes of their own that each do one thing (by default ask for the
// mutex), as a given user where one is named, all at the same moment once
// Go() lets them; each then keeps what it got until it is killed.
class Claimants {
public:
    Claimants() {
        if (pipe(start_) != 0) start_[0] = start_[1] = -1;
    }
    ~Claimants() {
        for (pid_t& pid : pids_) End(pid);
        CloseStart();
    }
    Claimants(const Claimants&) = delete;
    Claimants& operator=(const Claimants&) = delete;

    // `prepare` runs first, with the test's privileges.
    void Add(std::function<char()> act, std::optional<uid_t> uid = std::nullopt,
             std::function<bool()> prepare = [] { return true; }) {
        int answer[2];
        if (pipe(answer) != 0) return;
        const pid_t pid = fork();
        if (pid == 0) {
            close(answer[0]);
            close(start_[1]);
            char got = kFailed;
            if (prepare() && (!uid || BecomeUser(*uid))) {
                char ignored;
                while (read(start_[0], &ignored, 1) > 0) {
                }
                got = act();
            }
            if (write(answer[1], &got, 1) != 1) _exit(1);
            for (;;) pause();
        }
        close(answer[1]);
        pids_.push_back(pid);
        answers_.push_back(answer[0]);
    }
    void Add(const std::string& name, std::optional<uid_t> uid = std::nullopt,
             std::function<bool()> prepare = [] { return true; }) {
        Add([name] { return AskForMutex(name); }, uid, std::move(prepare));
    }
    // Lets every claimant act at once; their answers, in the order added.
    std::string Go() {
        CloseStart();
        std::string got;
        for (int fd : answers_) {
            char c = kFailed;
            if (read(fd, &c, 1) != 1) c = kFailed;
            close(fd);
            got += c;
        }
        answers_.clear();
        return got;
    }
    // Ends the i-th claimant, as a crash would: nothing of its own runs.
    void Kill(std::size_t i) { End(pids_.at(i)); }

private:
    static void End(pid_t& pid) {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    void CloseStart() {
        for (int& fd : start_) {
            if (fd >= 0) close(fd);
            fd = -1;
        }
    }

    int start_[2] = {-1, -1};
    std::vector<pid_t> pids_;
    std::vector<int> answers_;
};

std::string Sorted(std::string s) {
    std::sort(s.begin(), s.end());
    return s;
}

}  // namespace

TEST(SysMutex, HeldByAnotherProcessUntilItEnds) {
    systest::TempFolder runtime;
    systest::ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path());

    Claimants holder;
    holder.Add("Velamo2005");
    ASSERT_EQ(holder.Go(), std::string(1, kHeld));
    EXPECT_TRUE(std::filesystem::exists(runtime / "Velamo2005.lock"));

    SetLastError(ERROR_SUCCESS);
    EXPECT_NE(CreateMutexA(nullptr, FALSE, "Velamo2005"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // Another name is free.
    EXPECT_NE(CreateMutexA(nullptr, FALSE, "Velamo2006"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);

    // A holder that is killed, not one that ends politely, frees it too.
    holder.Kill(0);
    SetLastError(ERROR_ALREADY_EXISTS);
    EXPECT_NE(CreateMutexA(nullptr, FALSE, "Velamo2005"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);

    // Now this process holds it: asking again finds it taken.
    EXPECT_NE(CreateMutexA(nullptr, FALSE, "Velamo2005"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
}

TEST(SysMutex, NamesWithSeparatorsStayInTheRuntimeFolder) {
    systest::TempFolder runtime;
    systest::ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path());
    EXPECT_NE(CreateMutexA(nullptr, FALSE, "Local\\a/b"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_TRUE(std::filesystem::exists(runtime / "Local_a_b.lock"));
}

TEST(SysMutex, RuntimeFolderFallsBackToAPrivateTmpFolder) {
    systest::TempFolder runtime;
    const std::string fallback = "/tmp/velamo-" + std::to_string(getuid());
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    };
    const Case cases[] = {
        {runtime.Path(), runtime.Path()},
        {std::nullopt, fallback},
        {"", fallback},
        {runtime / "missing", fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)"));
        systest::ScopedEnv env("XDG_RUNTIME_DIR", c.xdg);
        EXPECT_EQ(sys::UserRuntimeFolder(), c.expected);
    }
    struct stat st {};
    ASSERT_EQ(lstat(fallback.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0077, 0u) << "the fallback folder is private";
}

// A runtime folder that cannot hold the lock must not let two copies run:
// both meet at the same lock in the private folder.
TEST(SysMutex, WhereTheRuntimeFolderCannotHoldTheLockCopiesMeetInThePrivateFolder) {
    const std::string name = "VelamoTest" + std::to_string(getpid());
    const std::string privateLock = "/tmp/velamo-" + std::to_string(getuid()) + "/" + name + ".lock";
    struct Case {
        const char* name;
        std::function<void(const std::string& runtime)> spoil;
    };
    const Case cases[] = {
        {"its lock file's name taken by a folder",
         [&](const std::string& runtime) { std::filesystem::create_directory(runtime + "/" + name + ".lock"); }},
        {"read-only", [](const std::string& runtime) { chmod(runtime.c_str(), 0500); }},
        // A link planted at the lock's name is not followed: its target is
        // never created or locked.
        {"its lock file's name taken by a link",
         [&](const std::string& runtime) {
             std::filesystem::create_symlink(runtime + "/target", runtime + "/" + name + ".lock");
         }},
        {"its lock file's name taken by a FIFO",
         [&](const std::string& runtime) { mkfifo((runtime + "/" + name + ".lock").c_str(), 0600); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        systest::TempFolder runtime;
        systest::ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path());
        c.spoil(runtime.Path());
        // A user who may write anywhere (root) has no read-only folder.
        if (std::string(c.name) == "read-only" && access(runtime.Path().c_str(), W_OK) == 0) continue;

        Claimants holder;
        holder.Add(name);
        ASSERT_EQ(holder.Go(), std::string(1, kHeld));
        EXPECT_TRUE(std::filesystem::exists(privateLock));
        SetLastError(ERROR_SUCCESS);
        EXPECT_NE(CreateMutexA(nullptr, FALSE, name.c_str()), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
        EXPECT_FALSE(std::filesystem::exists(runtime / "target"));
        holder.Kill(0);
        chmod(runtime.Path().c_str(), 0700);
        std::filesystem::remove(privateLock);
    }
}

// Where no folder can hold a lock file (the runtime folder not writable, the
// private folder's name taken by a file, a link or another user's folder),
// of two copies of an ordinary user started at the same moment exactly one
// holds the mutex; a holder that is killed lets the next copy hold it.
// Nothing is written anywhere.
TEST(SysMutex, WithoutAWritableFolderOneOfTwoCopiesStartedTogetherHoldsIt) {
    if (geteuid() != 0) GTEST_SKIP() << "runs as users of its own, which needs root";
    const uid_t user = TestUser(0);
    const uid_t other = TestUser(1);
    const std::string fallback = PrivateFolderOf(user);
    const std::string linked = fallback + "-linked";
    struct Case {
        const char* name;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"a file", [&] { systest::WriteFile(fallback, "planted"); }},
        {"a link to a folder of the user's",
         [&] {
             std::filesystem::create_directory(linked);
             ASSERT_EQ(chown(linked.c_str(), user, user), 0);
             std::filesystem::create_directory_symlink(linked, fallback);
         }},
        {"another user's folder",
         [&] {
             std::filesystem::create_directory(fallback);
             ASSERT_EQ(chown(fallback.c_str(), other, other), 0);
             chmod(fallback.c_str(), 0700);
         }},
    };
    systest::TempFolder runtime;  // the test's: the user may not write in it
    chmod(runtime.Path().c_str(), 0755);
    systest::ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(fallback);
        std::filesystem::remove_all(linked);
        c.plant();
        for (int round = 0; round < 10; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            Claimants copies;
            copies.Add("Velamo2005", user);
            copies.Add("Velamo2005", user);
            const std::string answers = copies.Go();
            ASSERT_EQ(Sorted(answers), Sorted({kHeld, kTaken}));
            copies.Kill(answers[0] == kHeld ? 0 : 1);
            Claimants next;
            next.Add("Velamo2005", user);
            EXPECT_EQ(next.Go(), std::string(1, kHeld)) << "the killed holder's lock was not freed";
        }
        EXPECT_TRUE(std::filesystem::is_empty(runtime.Path()));
        EXPECT_FALSE(std::filesystem::exists(linked) && !std::filesystem::is_empty(linked));
        if (std::filesystem::is_regular_file(fallback)) {
            EXPECT_EQ(systest::ReadFile(fallback), "planted");
        }
    }
    std::filesystem::remove_all(fallback);
    std::filesystem::remove_all(linked);
}

// The mutex's name belongs to its user: another user who takes that name
// first (listening on it or not) neither keeps the user's copies from
// running nor lets two of them run while a lock file can be had; with no
// lock file either, a copy holds no lock of any kind, and is told so.
TEST(SysMutex, ANameTakenByAnotherUserDecidesNothingForTheUsersCopies) {
    if (geteuid() != 0) GTEST_SKIP() << "runs as users of its own, which needs root";
    const uid_t user = TestUser(0);
    const uid_t other = TestUser(1);
    const std::string fallback = PrivateFolderOf(user);
    systest::TempFolder runtime;
    ASSERT_EQ(chown(runtime.Path().c_str(), user, user), 0);
    systest::ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path());

    // The name as a copy of the user holds it: an abstract socket name, in
    // no folder.
    std::string held;
    {
        Claimants holder;
        holder.Add("Velamo2005", user);
        ASSERT_EQ(holder.Go(), std::string(1, kHeld));
        const std::vector<std::string> names = AbstractNames("velamo-" + std::to_string(user) + "-");
        ASSERT_EQ(names.size(), 1u) << "the held mutex is no abstract socket name of the user's";
        held = names[0];
    }
    for (const bool listening : {true, false}) {
        SCOPED_TRACE(listening ? "listening on it" : "only bound to it");
        Claimants squatter;
        squatter.Add([&] { return BindAbstract(held, listening) >= 0 ? kHeld : kFailed; }, other);
        ASSERT_EQ(squatter.Go(), std::string(1, kHeld));
        {
            Claimants copies;
            copies.Add("Velamo2005", user);
            copies.Add("Velamo2005", user);
            EXPECT_EQ(Sorted(copies.Go()), Sorted({kHeld, kTaken}));
        }
        // No lock file to be had either.
        std::filesystem::remove(runtime / "Velamo2005.lock");
        chmod(runtime.Path().c_str(), 0500);
        std::filesystem::remove_all(fallback);
        systest::WriteFile(fallback, "planted");
        {
            Claimants copy;
            copy.Add("Velamo2005", user);
            EXPECT_EQ(copy.Go(), std::string(1, kNoLock));
        }
        chmod(runtime.Path().c_str(), 0700);
        std::filesystem::remove_all(fallback);
    }
}

// Abstract socket names are per network namespace: a copy in a namespace of
// its own (a sandbox with a network of its own) cannot see another's name,
// and meets it at the lock file in the runtime folder instead.
TEST(SysMutex, CopiesInDifferentNetworkNamespacesMeetAtTheLockFile) {
    systest::TempFolder runtime;
    systest::ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path());
    Claimants probe;
    probe.Add([] { return unshare(CLONE_NEWNET) == 0 ? kHeld : kFailed; });
    if (probe.Go() != std::string(1, kHeld)) GTEST_SKIP() << "no network namespace of its own can be made here";
    Claimants copies;
    copies.Add("Velamo2005", std::nullopt, [] { return unshare(CLONE_NEWNET) == 0; });
    copies.Add("Velamo2005");
    EXPECT_EQ(Sorted(copies.Go()), Sorted({kHeld, kTaken}));
}
