// A child let loose on the whole program, for the random-play tests and the
// long-play benchmark: random clicks, presses held long, chords (another
// button pressed while the left is held), double clicks, drags, keys, texts
// and moves at random times over whatever screen is up (its controls, the
// town's places, the games' own hot spots, the bar's buttons), the input
// lost and regained now and then. Printing and the exit question's yes are
// left out. At the end the child goes back to the town by the screens' own
// buttons and the run ends.
//
// Checked before every action and between actions, as faults with the last
// actions: at most one live screen of each kind (one detail page); the
// windows back to the town's set whenever the town is in front; no exception
// dropped; the program answering (every check on time within a bound, and
// the town reached again at the end); the pointer hidden exactly while a
// screen in front hides it (put in order while a thing is carried, the
// memory game in the computer's turn); the message window and the town game's result
// window only over their own screen; nothing over a detail page but the exit
// question; the active form shown.
//
// The games draw their rounds from the clock, so runs differ even with one
// seed: a fault comes with the last actions.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "games/UCiToJe.h"
#include "games/UCiToJe2.h"
#include "games/UDvojice.h"
#include "games/UHry.h"
#include "games/UKdoPatriObr.h"
#include "games/UKdoPatriZvuk.h"
#include "games/UKdoToJe.h"
#include "games/UKdoToJe2.h"
#include "games/UPexeso.h"
#include "games/UPoradek.h"
#include "platform/backend/headless/harness.h"
#include "platform/ui/keys.h"
#include "shell/ScreenFrame.h"
#include "shell/UDetailProfese.h"
#include "shell/UHlaska.h"
#include "shell/UKonec.h"
#include "shell/UPodklad.h"
#include "shell/UVelamo.h"
#include "simulations/USimulace.h"
#include "simulations/USimulaceHasic.h"
#include "simulations/UTabulka.h"

namespace randomplay {

class RandomChild {
public:
    RandomChild(headless::Harness& h, unsigned seed) : h_(h), rng_(seed) {}

    // Plays from `from` until `until` (virtual ms since the start), then goes
    // back to the town and ends the run.
    void Play(std::uint64_t from, std::uint64_t until) {
        until_ = until;
        ScheduleAction(from);
    }
    // At `at` (up to Play's end) the child goes back to the town, calls
    // `home` there, and plays on: a moment of play that is like every other
    // such moment (the benchmark's memory samples).
    void VisitTownAt(std::uint64_t at, std::function<void()> home) { visits_.push_back({at, std::move(home)}); }

    // What did not hold (the first few), each with the last actions.
    const std::vector<std::string>& Faults() const { return faults_; }
    // The kinds of screen that were in front at some check.
    const std::set<std::string>& ScreensSeen() const { return seen_; }
    int Actions() const { return actions_; }
    // The longest that a check waited past its time (the program busy).
    std::uint64_t LongestWaitMs() const { return longestWait_; }
    bool CameHome() const { return cameHome_; }

    // A check that waits longer than this past its time is a program that
    // no longer answers.
    static constexpr std::uint64_t kAnswerWithinMs = 15000;
    // The way back to the town at the end may take this long.
    static constexpr std::uint64_t kHomeWithinMs = 60000;

private:
    // -----------------------------------------------------------------
    // Scheduling: one action at a time, each scheduling the next, so that a
    // run of hours keeps a short script.

    void ScheduleAction(std::uint64_t at) {
        h_.At(at, [this, at] {
            Check(at);
            if (!visits_.empty() && at >= visits_.front().at) {
                std::function<void()> home = std::move(visits_.front().home);
                visits_.pop_front();
                GoHome(std::max(at, inputUntil_) + 100, at + kHomeWithinMs, [this, home] {
                    home();
                    ScheduleAction(h_.Now() + 100);
                });
                return;
            }
            if (at >= until_) {
                GoHome(std::max(at, inputUntil_) + 100, at + kHomeWithinMs, [] { Application->Terminate(); });
                return;
            }
            linger_ = false;
            Act(at);
            // Now and then the child only watches the firefighter's house
            // burn for a while: a game then runs to its end.
            const bool watch = h_.ActiveForm() == wndSimulaceHasic && Rand(8) == 0;
            const std::uint64_t gap = watch     ? 10000 + std::uint64_t(Rand(50000))
                                      : linger_ ? 500 + std::uint64_t(Rand(2500))
                                                : 40 + std::uint64_t(Rand(Rand(4) == 0 ? 3000 : 600));
            h_.At(at + gap / 2, [this, mid = at + gap / 2] { Check(mid); });
            ScheduleAction(at + gap);
        });
    }

    int Rand(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // -----------------------------------------------------------------
    // Where to act

    static bool Usable(const TControl* c) { return c->Visible() && c->Enabled() && c->Width() > 2 && c->Height() > 2; }

    static void CollectControls(const TWinControl* w, std::vector<const TControl*>& out) {
        for (int i = 0; i < w->ControlCount(); ++i) {
            const TControl* c = w->Controls(i);
            if (!Usable(c)) continue;
            out.push_back(c);
            if (c->IsWindowed()) CollectControls(static_cast<const TWinControl*>(c), out);
        }
    }

    TPoint Inside(const TControl* c) {
        const TPoint local{1 + Rand(c->Width() - 2), 1 + Rand(c->Height() - 2)};
        return c->ClientToScreen(local);
    }

    // A place of the town in view, as the town window or the town game shows it.
    std::optional<TPoint> TownPlace(int scrollOffset) {
        for (int k = 0; k < 10; ++k) {
            const TTownPlace& place = TownPlaceTable[std::size_t(Rand(TownPlaceCount))];
            const int x = place.SamplePoint.X + scrollOffset + 6;
            if (x >= 6 && x < 634) return TPoint{x, place.SamplePoint.Y + 6};
        }
        return std::nullopt;
    }

    // A point on something of the screen in front that answers and is no
    // control of its own.
    std::optional<TPoint> ScreenSpot(TForm* active) {
        if (active == wndVelamo) {
            if (wndVelamo->NazevPanel->Visible() && Rand(3) == 0) return Inside(wndVelamo->NazevPanel);
            return TownPlace(wndVelamo->ScrollOffset);
        }
        if (active == wndCiToJe) {
            // The thing's box, the thing's own place now and then, or any place.
            if (Rand(5) == 0) return TPoint{595, 449};
            const Byte right = wndCiToJe->ThingPlace;
            if (right != 0 && Rand(2) == 0) {
                const TPoint p = TownPlaceTable[right - 1].SamplePoint;
                const int x = p.X + wndCiToJe->ScrollOffset + 6;
                if (x >= 6 && x < 634) return TPoint{x, p.Y + 6};
                // Out of view: towards it through the edge strip, where the
                // pointer then stays a while.
                linger_ = true;
                return TPoint{x < 6 ? 2 : 637, 200};
            }
            return TownPlace(wndCiToJe->ScrollOffset);
        }
        if (active == wndPoradek) {
            return Rand(2) ? TPoint{51 + 60 * Rand(9) + 28, 311} : TPoint{39 + 110 * Rand(5) + 60, 160};
        }
        if (active == wndPexeso) return TPoint{29 + 80 * Rand(6) + 40, 10 + 80 * Rand(5) + 40};
        return std::nullopt;
    }

    // The print button (a print dialog and printed files) and the exit
    // question's yes (the program ends) are left out.
    static bool Allowed(TPoint p) {
        if (wndKonec && wndKonec->Showing() && !wndKonec->SplashMode && wndKonec->YesButton->Visible() &&
            wndKonec->YesButton->BoundsRect().Contains(p.X, p.Y))
            return false;
        if (auto* screen = dynamic_cast<TScreenFrame*>(Screen->ActiveForm())) {
            const TBMPLabel* print = screen->BarButton(TBarButton::Print);
            if (print && print->Visible() && print->BoundsRect().Contains(p.X, p.Y)) return false;
        }
        return true;
    }

    TPoint Target() {
        for (int tries = 0; tries < 20; ++tries) {
            const TPoint p = Candidate();
            if (Allowed(p)) return p;
        }
        return {20, 20};
    }

    TPoint Candidate() {
        TForm* active = h_.ActiveForm();
        // The exit question: no, now and then (its answer takes 1.7 s).
        if (wndKonec->Showing() && !wndKonec->SplashMode && Rand(3) > 0) {
            if (h_.Now() < lastNo_ + 2500) return {20, 20};
            lastNo_ = h_.Now();
            return {458, 286};
        }
        const int r = Rand(100);
        if (r < 30 && active) {
            std::vector<const TControl*> controls;
            CollectControls(active, controls);
            if (!controls.empty()) return Inside(controls[std::size_t(Rand(int(controls.size())))]);
        }
        if (r < 60) {
            if (const auto spot = ScreenSpot(active)) return *spot;
        }
        if (r < 70) {
            constexpr int kBarX[] = {30, 150, 233, 310, 470, 597};  // help, menu, games, simulations, exit, back
            return {kBarX[Rand(6)], 450};
        }
        return {Rand(640), Rand(480)};
    }

    // -----------------------------------------------------------------
    // What to do

    String RandomText() {
        static const char* const kPieces[] = {"a", "Z",  "ř",  "Ť",      "ů", " ", "|",
                                              "7", "\t", "\n", "\u2028", "é", "W"};
        String text;
        const int length = Rand(8) == 0 ? 1 + Rand(120) : 1 + Rand(8);
        for (int i = 0; i < length; ++i) text += kPieces[Rand(int(std::size(kPieces)))];
        return text;
    }

    Word RandomKey() {
        static const Word kKeys[] = {VK_RETURN, VK_ESCAPE, VK_BACK,  VK_TAB,   VK_SPACE, VK_LEFT, VK_RIGHT,
                                     VK_UP,     VK_DOWN,   VK_HOME,  VK_END,   VK_DELETE, VK_F1,  'A',
                                     'K',       'Z',       '1',      VK_PRIOR, VK_NEXT};
        return kKeys[Rand(int(std::size(kKeys)))];
    }

    void Note(std::uint64_t at, const std::string& what) {
        trail_.push_back(std::to_string(at) + ": " + what + " on " + Describe());
        if (trail_.size() > 16) trail_.pop_front();
    }

    static std::string Where(TPoint p) { return "(" + std::to_string(p.X) + ", " + std::to_string(p.Y) + ")"; }

    void Act(std::uint64_t at) {
        ++actions_;
        const int kind = Rand(100);
        const TPoint p = Target();
        const bool leftHeld = at < leftHeldUntil_;
        const std::uint64_t t = at + 1;
        // Without the input the pointer only moves: a press on the window
        // gives the program the input first.
        const bool inputLost = at < focusBackAt_;
        if (!inputLost && kind < 2) {
            focusBackAt_ = at + 2 + std::uint64_t(Rand(1500));
            Note(at, "input lost until " + std::to_string(focusBackAt_));
            h_.FocusLost(t);
            h_.FocusGained(focusBackAt_);
            InputUntil(focusBackAt_);
        } else if (inputLost || kind < 10) {
            Note(at, "move " + Where(p));
            h_.MoveTo(t, p.X, p.Y);
        } else if (kind < 14 || (leftHeld && kind < 40)) {
            // While the left button is held only the others are pressed.
            const TMouseButton b = Rand(2) ? mbRight : mbMiddle;
            Note(at, std::string(b == mbRight ? "right" : "middle") + " click " + Where(p));
            h_.Click(t, p.X, p.Y, b);
            InputUntil(t + headless::Harness::kClickHoldMs);
        } else if (leftHeld) {
            Note(at, "key while held");
            h_.Key(t, RandomKey());
        } else if (kind < 18) {
            Note(at, "double click " + Where(p));
            h_.DoubleClick(t, p.X, p.Y);
            InputUntil(t + headless::Harness::kDoubleClickGapMs + headless::Harness::kClickHoldMs);
        } else if (kind < 23) {
            // A long press: it may be released over a window that came up
            // meanwhile.
            leftHeldUntil_ = at + 2 + std::uint64_t(Rand(2500));
            Note(at, "long press " + Where(p) + " until " + std::to_string(leftHeldUntil_));
            h_.MoveTo(t, p.X, p.Y);
            h_.MouseDown(t, p.X, p.Y);
            h_.MouseUp(leftHeldUntil_, p.X, p.Y);
            InputUntil(leftHeldUntil_);
        } else if (kind < 28) {
            // A chord: another button pressed and released while the left is
            // held, sometimes at the very moment of the left's press.
            const TMouseButton b = Rand(2) ? mbRight : mbMiddle;
            const std::uint64_t other = t + std::uint64_t(Rand(300));
            leftHeldUntil_ = other + 1 + std::uint64_t(Rand(600));
            Note(at, "chord " + Where(p) + " until " + std::to_string(leftHeldUntil_));
            h_.MoveTo(t, p.X, p.Y);
            h_.MouseDown(t, p.X, p.Y);
            h_.MouseDown(other, p.X, p.Y, b);
            h_.MouseUp(other + std::uint64_t(Rand(200)), p.X, p.Y, b);
            h_.MouseUp(leftHeldUntil_, p.X, p.Y);
            InputUntil(leftHeldUntil_);
        } else if (kind < 33) {
            // A drag through a few points.
            const int steps = 2 + Rand(6);
            std::uint64_t when = t;
            h_.MoveTo(when, p.X, p.Y);
            h_.MouseDown(when, p.X, p.Y);
            TPoint last = p;
            for (int i = 0; i < steps; ++i) {
                when += 10 + std::uint64_t(Rand(120));
                last = Rand(2) ? Target() : TPoint{std::clamp(last.X + Rand(81) - 40, 0, 639),
                                                    std::clamp(last.Y + Rand(81) - 40, 0, 479)};
                h_.MoveTo(when, last.X, last.Y);
            }
            when += 10;
            leftHeldUntil_ = when;
            Note(at, "drag " + Where(p) + " to " + Where(last) + " until " + std::to_string(when));
            h_.MouseUp(when, last.X, last.Y);
            InputUntil(when);
        } else if (kind < 38) {
            const Word key = RandomKey();
            Note(at, "key " + std::to_string(key));
            h_.Key(t, key, Rand(6) == 0 ? TShiftState(ssShift) : TShiftState(0));
        } else if (kind < 41) {
            const String text = RandomText();
            Note(at, "text of " + std::to_string(text.size()) + " bytes");
            h_.Type(t, text);
        } else {
            Note(at, "click " + Where(p));
            h_.Click(t, p.X, p.Y);
            InputUntil(t + headless::Harness::kClickHoldMs);
        }
    }

    void InputUntil(std::uint64_t at) { inputUntil_ = std::max(inputUntil_, at); }

    // -----------------------------------------------------------------
    // Back to the town at the end, by the screens' own buttons.

    std::optional<TPoint> WayOut() {
        if (wndKonec->Showing()) return wndKonec->SplashMode ? TPoint{320, 240} : TPoint{458, 286};
        if (wndHlaska->Showing()) {
            const T3BMPLabel* b = wndHlaska->NoButton->Visible() ? wndHlaska->NoButton : wndHlaska->YesButton;
            return TPoint{b->Left() + b->Width() / 2, b->Top() + b->Height() / 2};
        }
        auto* screen = dynamic_cast<TScreenFrame*>(h_.ActiveForm());
        if (!screen) return std::nullopt;
        for (TBarButton which : {TBarButton::Menu, TBarButton::Back}) {
            const TBMPLabel* b = screen->BarButton(which);
            if (b && b->Visible()) return TPoint{b->Left() + b->Width() / 2, b->Top() + b->Height() / 2};
        }
        return std::nullopt;
    }

    void GoHome(std::uint64_t at, std::uint64_t deadline, std::function<void()> home) {
        h_.At(at, [this, at, deadline, home] {
            Check(at);
            if (h_.ActiveForm() == wndVelamo && h_.VisibleForms() == TownSet()) {
                cameHome_ = true;
                home();
                return;
            }
            if (at > deadline) {
                Fault("the town was not reached again within " + std::to_string(kHomeWithinMs) + " ms");
                Application->Terminate();
                return;
            }
            if (const auto p = WayOut()) {
                Note(at, "home by " + Where(*p));
                h_.Click(at + 1, p->X, p->Y);
            }
            // The slowest way out (the exit question's no) takes 1.7 s; a
            // press before it ends would start it again.
            GoHome(at + 2500, deadline, home);
        });
    }

    // -----------------------------------------------------------------
    // What must always hold

    static std::vector<TForm*> TownSet() { return {wndPodklad, wndVelamo}; }

    std::string Describe() {
        TForm* active = h_.ActiveForm();
        std::string d = "active " + (active ? std::string(typeid(*active).name()) : std::string("none")) + "; visible:";
        for (TForm* f : h_.VisibleForms()) d += std::string(" ") + typeid(*f).name();
        return d;
    }

    void Fault(const std::string& what) {
        if (faults_.size() >= 10) return;
        std::string text = "at " + std::to_string(h_.Now()) + ": " + what + "\n  " + Describe() + "\n  after:";
        for (const std::string& a : trail_) text += "\n    " + a;
        faults_.push_back(text);
    }

    void Check(std::uint64_t due) {
        const std::uint64_t late = h_.Now() - due;
        longestWait_ = std::max(longestWait_, late);
        if (late > kAnswerWithinMs) Fault("a check came " + std::to_string(late) + " ms late: the program stalled");

        TForm* active = h_.ActiveForm();
        if (active) seen_.insert(typeid(*active).name());

        std::map<std::type_index, int> alive;
        int hidingInFront = 0, hiding = 0;
        for (int i = 0; i < Screen->FormCount(); ++i) {
            TForm* f = Screen->Forms(i);
            if (f->Releasing()) continue;
            if (++alive[std::type_index(typeid(*f))] == 2)
                Fault(std::string("two screens of one kind: ") + typeid(*f).name());
            if (auto* s = dynamic_cast<TScreenFrame*>(f); s && s->PointerHidden()) {
                ++hiding;
                if (s->Active()) ++hidingInFront;
            }
        }
        if (hiding != hidingInFront) Fault("the pointer hidden by a screen that is not in front");
        if (wndPoradek && wndPoradek->PointerHidden() != (wndPoradek->Carrying && !wndPoradek->Closed()))
            Fault("put in order: the pointer hidden without a thing carried, or shown with one");
        if (wndPexeso && wndPexeso->PointerHidden() && !wndPexeso->ComputerBusy)
            Fault("the memory game hides the pointer outside the computer's turn");
        // The detail page's video hides it while it plays.
        if (!AviPlaying && h_.ShowCursorCount() != -hiding)
            Fault("show-cursor count " + std::to_string(h_.ShowCursorCount()) + " with " + std::to_string(hiding) +
                  " screens hiding the pointer");

        const std::vector<TForm*> visible = h_.VisibleForms();
        if (active == wndVelamo && visible != TownSet()) Fault("the town in front with other windows shown");
        if (active && !active->Showing()) Fault("the active form is hidden");
        if (wndHlaska->Showing()) {
            auto* asker = dynamic_cast<TScreenFrame*>(wndHlaska->Asker);
            if (!asker || !asker->Showing()) Fault("the message window over a screen that is gone");
        }
        if (wndCiToJe2 && wndCiToJe2->Showing() && (!wndCiToJe || wndCiToJe->Closed()))
            Fault("the town game's result window over a game that is gone");
        if (wndDetailProfese && wndDetailProfese->Showing() && !visible.empty()) {
            TForm* top = visible.back();
            if (top != wndDetailProfese && top != wndKonec) Fault("a window over the detail page");
        }
        if (!headless::DroppedExceptions().empty() && !droppedSeen_) {
            droppedSeen_ = true;
            Fault("an exception was dropped: " + headless::DroppedExceptions().front());
        }
    }

    headless::Harness& h_;
    std::mt19937 rng_;
    std::uint64_t until_ = 0;
    struct Visit {
        std::uint64_t at;
        std::function<void()> home;
    };
    std::deque<Visit> visits_;
    std::uint64_t lastNo_ = 0;
    std::uint64_t leftHeldUntil_ = 0;
    std::uint64_t focusBackAt_ = 0;
    std::uint64_t inputUntil_ = 0;
    std::uint64_t longestWait_ = 0;
    std::deque<std::string> trail_;
    std::vector<std::string> faults_;
    std::set<std::string> seen_;
    int actions_ = 0;
    bool droppedSeen_ = false;
    bool linger_ = false;  // the pointer stays at the action's point a while
    bool cameHome_ = false;
};

}  // namespace randomplay
