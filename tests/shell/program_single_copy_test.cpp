// The built program started by an ordinary user who has no folder to keep a
// lock file in (the runtime folder not writable, "/tmp/velamo-<uid>" taken
// by a file, a link or another user's folder): of two copies started at the
// same moment exactly one runs. Where no lock of any kind can be had, a copy
// runs and says so in one line.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/user_test_support.h"
#include "shell_test_support.h"

using namespace shelltest;
using namespace usertest;

namespace {

const char* const kNoLockLine = "Velamo: no lock against a second copy could be taken; a second copy cannot be ruled out\n";

// Copies of build/app/Velamo as one user, on SDL's video and sound drivers
// that show and play nothing (a copy that runs runs until it is killed),
// each started when Go() lets them all start at once; the standard error of
// each is kept.
class ProgramCopies {
public:
    ProgramCopies(uid_t user, const TempFolder& home, const std::string& runtime)
        : user_(user), home_(home), runtime_(runtime) {
        if (pipe(start_) != 0) start_[0] = start_[1] = -1;
    }
    ~ProgramCopies() {
        for (std::size_t i = 0; i < pids_.size(); ++i) Kill(i);
        CloseStart();
    }
    ProgramCopies(const ProgramCopies&) = delete;
    ProgramCopies& operator=(const ProgramCopies&) = delete;

    void Add() {
        const std::string errors = home_.Path("stderr" + std::to_string(pids_.size()) + ".txt");
        const pid_t pid = fork();
        if (pid == 0) {
            close(start_[1]);
            for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "VELAMO_BACKEND", "DBUS_SESSION_BUS_ADDRESS"})
                unsetenv(name);
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
            setenv("HOME", home_.Path("").c_str(), 1);
            setenv("XDG_DATA_HOME", home_.Path("data").c_str(), 1);
            setenv("XDG_CONFIG_HOME", home_.Path("config").c_str(), 1);
            if (!freopen(errors.c_str(), "w", stderr) || !freopen("/dev/null", "w", stdout) || !BecomeUser(user_))
                _exit(126);
            char ignored;
            while (read(start_[0], &ignored, 1) > 0) {
            }
            close(start_[0]);
            execl(VELAMO_APP_DIR "/Velamo", "Velamo", static_cast<char*>(nullptr));
            _exit(127);
        }
        pids_.push_back(pid);
        errors_.push_back(errors);
        statuses_.push_back(-1);
    }
    void Go() { CloseStart(); }

    // Waits up to `seconds` for `done`, noting the copies that end.
    bool Until(double seconds, const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            for (std::size_t i = 0; i < pids_.size(); ++i) {
                int status = 0;
                if (pids_[i] > 0 && waitpid(pids_[i], &status, WNOHANG) == pids_[i]) {
                    statuses_[i] = status;
                    pids_[i] = -1;
                }
            }
            if (done()) return true;
            if (std::chrono::steady_clock::now() >= until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    std::size_t Count() const { return pids_.size(); }
    std::size_t Ended() const {
        std::size_t ended = 0;
        for (pid_t pid : pids_) ended += pid <= 0;
        return ended;
    }
    bool Runs(std::size_t i) const { return pids_.at(i) > 0; }
    // The wait status of a copy that ended.
    int Status(std::size_t i) const { return statuses_.at(i); }
    std::string Errors(std::size_t i) const { return ReadFile(errors_.at(i)); }
    void Kill(std::size_t i) {
        if (pids_.at(i) <= 0) return;
        kill(pids_[i], SIGKILL);
        waitpid(pids_[i], &statuses_[i], 0);
        pids_[i] = -1;
    }

private:
    void CloseStart() {
        for (int& fd : start_) {
            if (fd >= 0) close(fd);
            fd = -1;
        }
    }

    uid_t user_;
    const TempFolder& home_;
    std::string runtime_;
    int start_[2] = {-1, -1};
    std::vector<pid_t> pids_;
    std::vector<std::string> errors_;
    std::vector<int> statuses_;
};

// A user's world without a folder for a lock file: a home of its own, a
// runtime folder it may not write, and its private folder's name taken.
class WithoutALockFolder : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "runs as a user of its own, which needs root";
        ASSERT_EQ(chown(home_.Path("").c_str(), user_, user_), 0);
        fs::create_directory(runtime_);
        chmod(runtime_.c_str(), 0755);
        fs::remove_all(fallback_);
    }
    void TearDown() override {
        fs::remove_all(fallback_);
        fs::remove_all(linked_);
    }

    const uid_t user_ = TestUser(0);
    const uid_t other_ = TestUser(1);
    TempFolder home_;
    const std::string runtime_ = home_.Path("runtime");
    const std::string fallback_ = PrivateFolderOf(user_);
    const std::string linked_ = fallback_ + "-linked";
};

TEST_F(WithoutALockFolder, OfTwoCopiesStartedTogetherExactlyOneRuns) {
    struct Case {
        const char* name;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"a file", [&] { std::ofstream(fallback_) << "planted"; }},
        {"a link to a folder of the user's",
         [&] {
             fs::create_directory(linked_);
             ASSERT_EQ(chown(linked_.c_str(), user_, user_), 0);
             fs::create_directory_symlink(linked_, fallback_);
         }},
        {"another user's folder",
         [&] {
             fs::create_directory(fallback_);
             ASSERT_EQ(chown(fallback_.c_str(), other_, other_), 0);
             chmod(fallback_.c_str(), 0700);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(fallback_);
        fs::remove_all(linked_);
        c.plant();
        ProgramCopies copies(user_, home_, runtime_);
        copies.Add();
        copies.Add();
        copies.Go();
        // The second copy ends at once; the first runs until it is killed.
        const bool oneEnded = copies.Until(60, [&] { return copies.Ended() > 0; });
        ASSERT_TRUE(oneEnded) << "both copies still ran 60 s after their start";
        const std::size_t ended = copies.Runs(0) ? 1 : 0;
        const std::size_t running = 1 - ended;
        EXPECT_TRUE(copies.Runs(running)) << "neither copy runs";
        EXPECT_TRUE(WIFEXITED(copies.Status(ended)) && WEXITSTATUS(copies.Status(ended)) == 0)
            << "the second copy's status " << copies.Status(ended);
        EXPECT_EQ(copies.Errors(ended), "");
        // The one that runs had its lock: it has nothing to say.
        EXPECT_EQ(copies.Errors(running), "");
    }
}

TEST_F(WithoutALockFolder, WhereNoLockOfAnyKindCanBeHadACopyRunsAndSaysSo) {
    std::ofstream(fallback_) << "planted";
    // The name a copy of the user holds its lock by.
    std::string name;
    {
        ProgramCopies copy(user_, home_, runtime_);
        copy.Add();
        copy.Go();
        const std::string prefix = "velamo-" + std::to_string(user_) + "-";
        const bool named = copy.Until(60, [&] {
            const std::vector<std::string> names = AbstractNames(prefix);
            if (names.size() == 1) name = names[0];
            return !name.empty() || copy.Ended() > 0;
        });
        ASSERT_TRUE(named && !name.empty()) << "a running copy holds no socket name of the user's";
    }
    // Another user takes that name first.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t squatter = fork();
    if (squatter == 0) {
        close(ready[0]);
        const char held = BecomeUser(other_) && BindAbstract(name, true) >= 0 ? 'y' : 'n';
        if (write(ready[1], &held, 1) != 1) _exit(1);
        for (;;) pause();
    }
    close(ready[1]);
    char held = 'n';
    const bool read1 = read(ready[0], &held, 1) == 1;
    close(ready[0]);

    ProgramCopies copy(user_, home_, runtime_);
    copy.Add();
    copy.Go();
    const bool said = copy.Until(60, [&] { return copy.Errors(0) == kNoLockLine || copy.Ended() > 0; });
    const bool runs = copy.Runs(0);
    const std::string errors = copy.Errors(0);
    kill(squatter, SIGKILL);
    waitpid(squatter, nullptr, 0);
    ASSERT_TRUE(read1 && held == 'y') << "the other user could not take the name";
    EXPECT_TRUE(said) << "nothing said within 60 s";
    EXPECT_TRUE(runs) << "the copy ended";
    EXPECT_EQ(errors, kNoLockLine);
}

}  // namespace
