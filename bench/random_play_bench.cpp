// Resident memory over hours of random play on every screen (the random
// child of tests/random_play.h), headless on the generated data tree: VmRSS
// at the start and after each virtual hour, the peak (VmHWM) over the run,
// and how much the last hour added; the label names the three screens with
// the highest peaks, each with its own. Targets for two virtual hours: VmRSS
// at most 100 MB, and at most 8 MB more after the second hour than after the
// first. What the child finds wrong (two pages, a stall, a dropped
// exception, ...) is an error. Each run is a process of its own, so that one
// run's memory is not counted in the next.
//
// A smoke run (--benchmark_min_time below one second, as CI gives it) plays
// three virtual minutes per seed; otherwise each seed plays two virtual hours.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/backend/headless/harness.h"
#include "platform/sys/system.h"
#include "random_play.h"
#include "shell/Velamo.h"

namespace {

const std::string kAppDir = std::string(VELAMO_APP_DIR) + "/";
constexpr std::uint64_t kHourMs = 3600 * 1000;
constexpr double kRssLimitMb = 100;
constexpr double kHourGrowthLimitMb = 8;

std::string FreshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velamo-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return "/tmp";
    return pattern;
}

// A field of /proc/self/status in MB ("VmRSS", "VmHWM").
double StatusMb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.starts_with(key)) return std::stod(line.substr(key.size())) / 1024.0;
    return -1;
}

// Sets the process's peak (VmHWM) back to its resident memory; false where
// the system does not let it.
bool ResetPeak() {
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5";
    return bool(reset.flush());
}

// The peak resident memory of each kind of screen: every few virtual ms the
// peak since the last sample is read and reset, and counted for the screen
// in front then, so that what a screen's opening takes counts for it.
class ScreenPeaks {
public:
    explicit ScreenPeaks(headless::Harness& h) : h_(h) {}

    void SampleUntil(std::uint64_t until) {
        until_ = until;
        if (ResetPeak()) Sample(h_.Now() + kEveryMs);
    }
    // By the screen form's class name; empty where the peak cannot be reset.
    const std::map<std::string, double>& Peaks() const { return peaks_; }
    // The peak over the whole run.
    double Overall() const {
        double overall = StatusMb("VmHWM");
        for (const auto& [screen, peak] : peaks_) overall = std::max(overall, peak);
        return overall;
    }

private:
    static constexpr std::uint64_t kEveryMs = 20;

    void Sample(std::uint64_t at) {
        h_.At(at, [this, at] {
            TForm* front = h_.ActiveForm();
            std::string screen = front ? typeid(*front).name() : "none";
            screen.erase(0, screen.find_first_not_of("0123456789"));  // the mangled name's length
            double& peak = peaks_[screen];
            peak = std::max(peak, StatusMb("VmHWM"));
            ResetPeak();
            if (at < until_) Sample(at + kEveryMs);
        });
    }

    headless::Harness& h_;
    std::uint64_t until_ = 0;
    std::map<std::string, double> peaks_;
};

struct PlayResult {
    double startRss = -1;
    std::vector<double> hourRss;  // after each whole virtual hour
    double hwm = -1;
    std::map<std::string, double> screenPeaks;
    int actions = 0;
    int screens = 0;
    std::uint64_t longestWaitMs = 0;
    bool cameHome = false;
    std::string fault;  // the first, when there was one
};

// Plays in the child process; the result comes back as lines on `out`.
void PlayHere(unsigned seed, std::uint64_t minutes, int out) {
    setenv("XDG_RUNTIME_DIR", FreshFolder().c_str(), 1);
    setenv("XDG_DATA_HOME", FreshFolder().c_str(), 1);
    const std::uint64_t playMs = minutes * 60 * 1000;
    constexpr std::uint64_t kReady = 1000;
    headless::Harness h({.timeLimitMs = kReady + playMs + 10 * 60 * 1000});
    sys::ConfigureDisplay({{640, 480, 16, 60}}, {1024, 768, 32, 60});
    Application->SetExeName(kAppDir + "Velamo");
    // The notices the harness keeps for the tests' checks are not the
    // program's memory: they are not kept.
    h.Backend().KeepNotices(false);
    h.Click(300, 600, 450);  // the splash away

    std::ostringstream lines;
    h.At(kReady, [&] { lines << "start " << StatusMb("VmRSS") << "\n"; });
    randomplay::RandomChild child(h, seed);
    // Each hour's sample is taken in the town, as the first: the screens
    // open then are those of every other sample.
    for (std::uint64_t t = kHourMs; t <= playMs; t += kHourMs)
        child.VisitTownAt(kReady + t, [&] { lines << "hour " << StatusMb("VmRSS") << "\n"; });
    child.Play(kReady, kReady + playMs);
    ScreenPeaks peaks(h);
    h.At(kReady, [&] { peaks.SampleUntil(kReady + playMs); });
    VelamoMain();
    for (const auto& [screen, peak] : peaks.Peaks()) lines << "peak " << screen << " " << peak << "\n";
    lines << "hwm " << peaks.Overall() << "\n"
          << "actions " << child.Actions() << "\n"
          << "screens " << child.ScreensSeen().size() << "\n"
          << "wait " << child.LongestWaitMs() << "\n"
          << "home " << int(child.CameHome()) << "\n";
    if (!child.Faults().empty()) {
        std::string fault = child.Faults().front();
        for (char& c : fault)
            if (c == '\n') c = '|';
        lines << "fault " << fault << "\n";
    }
    const std::string text = lines.str();
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = write(out, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += std::size_t(n);
    }
}

PlayResult Play(unsigned seed, std::uint64_t minutes) {
    PlayResult r;
    int channel[2];
    if (pipe(channel) != 0) return r;
    const pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        PlayHere(seed, minutes, channel[1]);
        _exit(0);
    }
    close(channel[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(channel[0], buf, sizeof buf)) > 0;) text.append(buf, std::size_t(n));
    close(channel[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::istringstream in(text);
    std::string key;
    while (in >> key) {
        if (key == "start") in >> r.startRss;
        else if (key == "hour") r.hourRss.push_back(0), in >> r.hourRss.back();
        else if (key == "hwm") in >> r.hwm;
        else if (key == "peak") {
            std::string screen;
            in >> screen >> r.screenPeaks[screen];
        } else if (key == "actions") in >> r.actions;
        else if (key == "screens") in >> r.screens;
        else if (key == "wait") in >> r.longestWaitMs;
        else if (key == "home") in >> r.cameHome;
        else if (key == "fault") std::getline(in, r.fault);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) r.fault = "the playing process ended abnormally";
    return r;
}

// Set by main: a smoke run plays a few virtual minutes, a real one two hours.
std::uint64_t gMinutes = 120;

// Range 0: the child's seed.
void BM_RandomPlayMemory(benchmark::State& state) {
    PlayResult r;
    for (auto _ : state) r = Play(unsigned(state.range(0)), gMinutes);
    state.counters["rss_mb_start"] = r.startRss;
    for (std::size_t i = 0; i < r.hourRss.size(); ++i)
        state.counters["rss_mb_hour" + std::to_string(i + 1)] = r.hourRss[i];
    state.counters["hwm_mb"] = r.hwm;
    state.counters["actions"] = r.actions;
    state.counters["screens_seen"] = r.screens;
    state.counters["longest_wait_ms"] = double(r.longestWaitMs);
    const std::size_t hours = r.hourRss.size();
    if (hours >= 2) state.counters["last_hour_growth_mb"] = r.hourRss[hours - 1] - r.hourRss[hours - 2];
    std::vector<std::pair<double, std::string>> highest;
    for (const auto& [screen, peak] : r.screenPeaks) highest.push_back({peak, screen});
    std::sort(highest.rbegin(), highest.rend());
    std::ostringstream label;
    label.precision(3);
    for (std::size_t i = 0; i < std::min<std::size_t>(3, highest.size()); ++i)
        label << (i ? ", " : "peaks: ") << highest[i].second << " " << highest[i].first << " MB";
    state.SetLabel(label.str());
    // An error hides the counters: the message repeats what was measured.
    std::ostringstream measured;
    measured << "; VmRSS MB: start " << r.startRss;
    for (std::size_t i = 0; i < hours; ++i) measured << ", hour " << i + 1 << " " << r.hourRss[i];
    measured << "; VmHWM " << r.hwm << " MB";
    if (!r.fault.empty()) {
        state.SkipWithError(("the random child found: " + r.fault).c_str());
    } else if (!r.cameHome) {
        state.SkipWithError("the child did not come back to the town");
    } else if (r.hwm > kRssLimitMb) {
        state.SkipWithError(("resident memory above 100 MB" + measured.str()).c_str());
    } else if (hours >= 2 && r.hourRss[hours - 1] - r.hourRss[hours - 2] > kHourGrowthLimitMb) {
        state.SkipWithError(("resident memory grew more than 8 MB in the last hour" + measured.str()).c_str());
    }
}

BENCHMARK(BM_RandomPlayMemory)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    // A minimal time asked for (the smoke run): a few virtual minutes.
    bool smoke = false;
    for (int i = 1; i < argc; ++i) {
        constexpr const char* kFlag = "--benchmark_min_time=";
        if (std::strncmp(argv[i], kFlag, std::strlen(kFlag)) == 0) smoke = std::atof(argv[i] + std::strlen(kFlag)) < 1;
    }
    if (smoke) gMinutes = 3;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
