// Helpers for the games' and simulations' screen tests: the whole program on
// the generated data tree, with a game or simulation chosen the way a child
// chooses it (the town's button, then the menu's entry).
#pragma once

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "games/menu_places.h"
#include "games/UHry.h"
#include "shell/ScreenFrame.h"
#include "shell/UHlaska.h"
#include "shell/town_test_support.h"
#include "simulations/USimulace.h"

namespace gametest {

using namespace towntest;

// Bottom-bar points, inside each button's area.
constexpr int kBarY = 450;
constexpr int kHelpX = 30, kMenuX = 150, kGamesX = 233, kSimulationsX = 310, kPrintX = 390, kExitX = 470,
              kBackX = 597;

inline TPoint HotAreaCentre(const TMenuEntry& e) {
    return {(e.HotArea.Left + e.HotArea.Right) / 2, (e.HotArea.Top + e.HotArea.Bottom) / 2};
}

class ScreenTest : public ProgramTest {
protected:
    using ProgramTest::ProgramTest;
    // Clicks the town's games button at `at` and the entry `tag` 500 ms
    // later; the game's screen is up by the returned time.
    std::uint64_t ChooseGame(std::uint64_t at, int tag) {
        return Choose(at, kGamesX, HotAreaCentre(kGamesMenuPlaces[tag - 1]));
    }
    std::uint64_t ChooseSimulation(std::uint64_t at, int tag) {
        return Choose(at, kSimulationsX, HotAreaCentre(kSimulationsMenuPlaces[tag - 1]));
    }
    // Whether the message window is up with that id.
    bool MessageShown(const char* id) const {
        return wndHlaska && wndHlaska->Showing() && wndHlaska->GameMessageId == id;
    }

private:
    std::uint64_t Choose(std::uint64_t at, int barX, TPoint entry) {
        h().Click(at, barX, kBarY);
        h().Click(at + 500, entry.X, entry.Y);
        return at + 1000;
    }
};

// The milliseconds a sound lasts, from its start notice ("... ms=N").
inline std::uint64_t DurationOf(const headless::TimedNotice& n) {
    const auto at = n.text.find(" ms=");
    return at == std::string::npos ? 0 : std::stoull(n.text.substr(at + 4));
}

// A point found when its step comes (a card or a slot looked up on the
// board then), or a fixed one.
class TWhere {
public:
    TWhere(TPoint p) : at_([p] { return p; }) {}
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<TPoint, F>>>
    TWhere(F f) : at_(std::move(f)) {}
    TPoint operator()() const { return at_(); }

private:
    std::function<TPoint()> at_;
};

// A screen test written as a timeline: each action or check comes `gap` ms
// after the one before (600 by default, so that no two presses make a
// double click), from the time the screen was opened. After WaitUntil the
// steps that follow count from the moment its condition held.
class TimelineTest : public ScreenTest {
protected:
    using ScreenTest::ScreenTest;
    // Opens the screen as a child does; the timeline goes on from there.
    void OpenGame(int tag) { t_ = ChooseGame(kReady, tag); }
    void OpenSimulation(int tag) { t_ = ChooseSimulation(kReady, tag); }

    // The time of the next step, for scheduling on the harness directly;
    // unknown after a WaitUntil (use Do).
    std::uint64_t Next(std::uint64_t gap = 600) {
        if (waiting_) ADD_FAILURE() << "the time after WaitUntil is known only when its condition holds";
        return t_ += gap;
    }
    std::uint64_t Now() const { return t_; }
    // The step: `schedule` is given its time to put something on the harness
    // at (a press, a focus change, a check).
    void Do(std::uint64_t gap, std::function<void(std::uint64_t at)> schedule) {
        if (waiting_) {
            deferred_.push_back({gap, std::move(schedule), {}});
            return;
        }
        schedule(t_ += gap);
    }
    void Click(TPoint p, std::uint64_t gap = 600) { Click(p, mbLeft, gap); }
    void Click(TPoint p, TMouseButton button, std::uint64_t gap = 600) {
        Do(gap, [this, p, button](std::uint64_t at) { h().Click(at, p.X, p.Y, button); });
    }
    // A click where the point is found when the step comes: its press and
    // release are put on the script then, after whatever was put there
    // before for the same times.
    void Click(TWhere where, std::uint64_t gap = 600) {
        Do(gap, [this, where](std::uint64_t at) {
            h().At(at, [this, where, at] {
                const TPoint p = where();
                h().Click(at, p.X, p.Y);
            });
        });
    }
    void Move(TPoint p, std::uint64_t gap = 600) {
        Do(gap, [this, p](std::uint64_t at) { h().MoveTo(at, p.X, p.Y); });
    }
    void Move(TWhere where, std::uint64_t gap = 600) {
        Do(gap, [this, where](std::uint64_t at) {
            h().At(at, [this, where, at] {
                const TPoint p = where();
                h().MoveTo(at, p.X, p.Y);
            });
        });
    }
    // A press and its release where the pointer already is (no move first).
    void PressHere(TPoint p, TMouseButton button = mbLeft, std::uint64_t gap = 600) {
        Do(gap, [this, p, button](std::uint64_t at) {
            h().MouseDown(at, p.X, p.Y, button);
            h().MouseUp(at + headless::Harness::kClickHoldMs, p.X, p.Y, button);
        });
    }
    void PressHere(TWhere where, TMouseButton button, std::uint64_t gap = 600) {
        Do(gap, [this, where, button](std::uint64_t at) {
            h().At(at, [this, where, button, at] {
                const TPoint p = where();
                h().MouseDown(at, p.X, p.Y, button);
                h().MouseUp(at + headless::Harness::kClickHoldMs, p.X, p.Y, button);
            });
        });
    }
    void Then(std::function<void()> check, std::uint64_t gap = 600) { After(gap, std::move(check)); }
    // The check `gap` ms after the step before.
    void After(std::uint64_t gap, std::function<void()> check) {
        Do(gap, [this, check = std::move(check)](std::uint64_t at) { h().At(at, check); });
    }
    // Looks every `every` ms, from `gap` on, until `done` answers true; the
    // steps after it count from there.
    void WaitUntil(std::function<bool()> done, std::uint64_t gap = 100, std::uint64_t every = 100) {
        if (waiting_) {
            deferred_.push_back({gap, {}, std::move(done), every});
            return;
        }
        waiting_ = true;
        Poll(t_ + gap, std::move(done), every);
    }
    // Runs the program through the timeline and a second more, then ends it.
    void Run() {
        Do(1000, [this](std::uint64_t at) { EndAt(at); });
        RunProgram();
    }

private:
    struct Deferred {
        std::uint64_t gap;
        std::function<void(std::uint64_t)> schedule;  // a step, or
        std::function<bool()> done;                   // a wait
        std::uint64_t every = 100;
    };

    void Poll(std::uint64_t at, std::function<bool()> done, std::uint64_t every) {
        h().At(at, [this, at, done = std::move(done), every] {
            if (!done()) {
                Poll(at + every, done, every);
                return;
            }
            // The steps that waited, from now on, until the next wait.
            t_ = at;
            waiting_ = false;
            std::vector<Deferred> steps = std::move(deferred_);
            deferred_.clear();
            for (Deferred& step : steps) {
                if (waiting_) deferred_.push_back(std::move(step));
                else if (step.done) WaitUntil(std::move(step.done), step.gap, step.every);
                else Do(step.gap, std::move(step.schedule));
            }
        });
    }

    std::uint64_t t_ = kReady;
    bool waiting_ = false;
    std::vector<Deferred> deferred_;
};

}  // namespace gametest
