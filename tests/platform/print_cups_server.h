// Print servers for the printing tests and benchmarks: a CUPS server of the
// test's own (cupsd on a free local port, its configuration, spool and
// output in a temporary folder, queues of the generic PDF driver that write
// each job's pages into a file there), and a listener that takes
// connections and never answers.
#pragma once

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/print_test_support.h"

namespace printtest {

// A local TCP port free at the moment of asking.
inline int FreePort() {
    // Binding to port 0 lets the system choose a port. The socket is closed before returning, so
    // another process may take the port before cupsd binds it, which is why Start makes three
    // attempts. Returns 0 when bind or getsockname fails.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
        port = ntohs(a.sin_port);
    }
    ::close(s);
    return port;
}

// A completed connect means something listens on the port; Start uses it to learn that cupsd is
// ready.
inline bool CanConnect(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(std::uint16_t(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

// Takes connections (the system completes them) and never reads or answers.
class SilentListener {
public:
    // The kernel completes incoming connections into the backlog of 16 without any accept, so
    // clients wait for a reply that never comes. Throws when the loopback socket cannot be set up.
    SilentListener() {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(socket_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(socket_, 16) != 0 ||
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            throw std::runtime_error("the silent listener cannot listen on the loopback address");
        port_ = ntohs(a.sin_port);
    }
    ~SilentListener() { ::close(socket_); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    int socket_ = -1;
    int port_ = 0;
};

class CupsServer {
public:
    // Fixed install paths; the constructor does not start the server when any of them is absent.
    static constexpr const char* kDaemon = "/usr/sbin/cupsd";
    static constexpr const char* kAdmin = "/usr/sbin/lpadmin";
    static constexpr const char* kPdfDriver = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";

    // One job as the server lists it, with its IPP job state.
    struct Job {
        int id = 0;
        std::string queue;
        std::string title;
        ipp_jstate_t state = IPP_JSTATE_PENDING;
    };

    // Starts the server; when it cannot, Running() is false and Problem()
    // says why.
    CupsServer() {
        // Every needed program and the driver are checked before anything is written. The first
        // one missing becomes Problem(), and pid_ stays 0, so Running() is false.
        for (const char* needed : {kDaemon, kAdmin, kPdfDriver, "/usr/lib/cups/filter/pdftopdf"}) {
            if (!std::filesystem::exists(needed)) {
                problem_ = std::string(needed) + " is missing (scripts/setup.sh installs the print server)";
                return;
            }
        }
        WriteConfiguration();
        Start();
    }
    // Ends the daemon along with the object; Kill does nothing if it never started.
    ~CupsServer() { Kill(); }
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    bool Running() const { return pid_ > 0; }
    const std::string& Problem() const { return problem_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

    // A queue of the generic PDF driver with `paper` ("A4", "Letter") as its
    // own; its jobs' pages land in Output(name), each job's over the last.
    // An empty description leaves the server to use the name.
    void AddQueue(const std::string& name, const std::string& description, const std::string& paper) {
        // Each queue prints to a file device in the out folder, and -E enables it and makes it
        // accept jobs.
        std::string command = std::string(kAdmin) + " -p " + name + " -E -v file://" + Output(name) + " -P " + kPdfDriver +
                              " -o PageSize=" + paper;
        // The description is wrapped in single quotes for the shell, so it must not contain one
        // itself.
        if (!description.empty()) command += " -D '" + description + "'";
        Admin(command);
    }
    void SetDefault(const std::string& name) { Admin(std::string(kAdmin) + " -d " + name); }
    void RemoveQueue(const std::string& name) { Admin(std::string(kAdmin) + " -x " + name); }
    void Pause(const std::string& name) { Admin("/usr/sbin/cupsdisable " + name); }
    void RejectJobs(const std::string& name) { Admin("/usr/sbin/cupsreject " + name); }

    // Path under out/, which WriteConfiguration makes writable for the filter user.
    std::string Output(const std::string& queue) const { return folder_.Path("out/" + queue + ".pdf"); }

    // The server stops answering (stopped by a signal: the system still
    // takes connections), then goes on again; or ends for good.
    void Stop() { ::kill(pid_, SIGSTOP); }
    void Continue() { ::kill(pid_, SIGCONT); }
    void Kill() {
        // This makes a second Kill do nothing, as when the destructor runs after an explicit Kill
        // or after a failed start.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGCONT);
        ::kill(pid_, SIGTERM);
        // SIGCONT goes first so that a process paused by Stop can act on SIGTERM. It is then
        // polled up to 200 times, 10 ms apart (2 s in all), before SIGKILL and a blocking waitpid
        // that reaps it.
        bool ended = false;
        for (int i = 0; i < 200 && !ended; ++i) {
            ended = ::waitpid(pid_, nullptr, WNOHANG) == pid_;
            if (!ended) SleepFor(std::chrono::milliseconds(10));
        }
        if (!ended) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        // Zero marks the child as reaped, so Running() turns false.
        pid_ = 0;
    }

    // Every job the server knows, oldest first.
    std::vector<Job> Jobs() const {
        std::vector<Job> list;
        // A blocking connection with a 5000 ms timeout; if it fails, the list is empty.
        http_t* http = httpConnect2("127.0.0.1", port_, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
        if (!http) return list;
        cups_job_t* jobs = nullptr;
        // CUPS_WHICHJOBS_ALL includes finished jobs, whose ended states WaitForJobs must see.
        const int count = cupsGetJobs2(http, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
        for (int i = 0; i < count; ++i) list.push_back(Job{jobs[i].id, jobs[i].dest, jobs[i].title, jobs[i].state});
        cupsFreeJobs(count, jobs);
        httpClose(http);
        // CUPS job ids grow in submission order, so sorting by id puts the oldest first.
        std::sort(list.begin(), list.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
        return list;
    }

    // Waits until every job has ended (printed, cancelled or aborted); false
    // when that takes more than `limit`.
    bool WaitForJobs(std::chrono::milliseconds limit = std::chrono::seconds(20)) const {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            bool done = true;
            // IPP orders canceled, aborted and completed after pending, held, processing and
            // stopped, so >= IPP_JSTATE_CANCELED means ended. With no jobs listed, this returns
            // true at once.
            for (const Job& job : Jobs()) done = done && job.state >= IPP_JSTATE_CANCELED;
            if (done) return true;
            SleepFor(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    static void SleepFor(std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); }

    void Admin(const std::string& command) {
        // CUPS_SERVER points the admin tools at this server rather than the system's own, and
        // stderr is merged into the captured output, which is discarded.
        RunOutput("CUPS_SERVER=" + Address() + " " + command + " 2>&1");
    }

    void WriteConfiguration() {
        // The server's filters run as another user when it runs as root:
        // they must reach the spool files.
        std::filesystem::permissions(folder_.Dir(), std::filesystem::perms(0755));
        for (const char* sub : {"spool", "tmp", "cache", "state", "log", "out"}) {
            std::filesystem::create_directories(folder_.Path(sub));
        }
        // 0777 lets the filter user, lp when running as root, write the job files into out.
        std::filesystem::permissions(folder_.Path("out"), std::filesystem::perms(0777));

        std::ofstream files(folder_.Path("cups-files.conf"));
        const std::string root = folder_.Dir();
        files << "ServerRoot " << root << "\nRequestRoot " << root << "/spool\nTempDir " << root
              << "/tmp\nCacheDir " << root << "/cache\nStateDir " << root << "/state\nAccessLog " << root
              << "/log/access_log\nErrorLog " << root << "/log/error_log\nPageLog " << root
              << "/log/page_log\nPrintcap " << root << "/printcap\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
              << "FileDevice Yes\n";
        // As root, the daemon runs filters as lp; otherwise it runs them as the caller's own user
        // and group, read from id.
        if (::geteuid() == 0) {
            files << "User lp\nGroup lp\nSystemGroup root\n";
        } else {
            const std::string group = Trim(RunOutput("id -gn"));
            files << "User " << Trim(RunOutput("id -un")) << "\nGroup " << group << "\nSystemGroup " << group
                  << "\n";
        }
    }

    void WriteServerConfiguration() {
        std::ofstream conf(folder_.Path("cupsd.conf"));
        // Rewritten on every start attempt because the port changes. The server listens on
        // loopback only, with browsing and the web interface off and no authentication, so lpadmin
        // needs no credentials.
        conf << "Listen 127.0.0.1:" << port_ << "\nLogLevel warn\nBrowsing Off\nWebInterface No\n"
             << "DefaultAuthType None\nDefaultEncryption Never\n"
             << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
             << "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
    }

    void Start() {
        // Up to three attempts, since the port from FreePort may already be taken when cupsd binds
        // it.
        for (int attempt = 0; attempt < 3 && pid_ <= 0; ++attempt) {
            port_ = FreePort();
            WriteServerConfiguration();
            const std::string log = folder_.Path("log/daemon");
            const std::string conf = folder_.Path("cupsd.conf");
            const std::string files = folder_.Path("cups-files.conf");
            pid_ = ::fork();
            if (pid_ == 0) {
                // In the child, stdout and stderr both go to log/daemon, with stderr appending. -f
                // keeps cupsd in the foreground, so pid_ is the daemon itself, and _Exit(127) ends
                // the child without running exit handlers if exec fails.
                std::freopen(log.c_str(), "w", stdout);
                std::freopen(log.c_str(), "a", stderr);
                ::execl(kDaemon, "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
                std::_Exit(127);
            }
            // Polls every 20 ms, for up to 10 s, until the port accepts a connection.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (pid_ > 0 && !CanConnect(port_)) {
                const bool ended = ::waitpid(pid_, nullptr, WNOHANG) == pid_;
                if (ended || std::chrono::steady_clock::now() > end) {
                    // A child that already exited has been reaped by waitpid, so pid_ is zeroed to
                    // keep Kill from signalling it.
                    if (ended) pid_ = 0;
                    Kill();
                    // Problem() gets the last five lines of the daemon's own log and of cupsd's
                    // error log.
                    problem_ = "cupsd did not start: " + RunOutput("tail -n 5 '" + log + "' '" +
                                                                   folder_.Path("log/error_log") + "' 2>/dev/null");
                    break;
                }
                SleepFor(std::chrono::milliseconds(20));
            }
        }
        // Clears a reason left by an earlier failed attempt once a later one succeeds.
        if (pid_ > 0) problem_.clear();
    }

    // Strips trailing newlines and spaces, as the output of id ends with a newline.
    static std::string Trim(std::string s) {
        while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
        return s;
    }

    // Holds the configuration, spool, logs and queue outputs; it is destroyed only after the
    // destructor's Kill has run.
    TempFolder folder_;
    int port_ = 0;
    pid_t pid_ = 0;
    std::string problem_;
};

}  // namespace printtest

// do/while(0) makes the macro a single statement. GTEST_SKIP returns from the enclosing function,
// so the macro belongs in the test body itself.
#define SKIP_WITHOUT_CUPSD(server)                                                                  \
    do {                                                                                            \
        if (!(server).Running()) GTEST_SKIP() << "no print server for the test: " << (server).Problem(); \
    } while (0)
