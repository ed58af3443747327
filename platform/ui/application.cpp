// The application object: the message loop, the exception guard, form
// registration and z-order, activation, deferred freeing.
#include "platform/ui/application.h"

#include <cxxabi.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "platform/core/rtl.h"
#include "platform/sys/clock.h"
#include "platform/sys/termination.h"
#include "platform/ui/desktop.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"

// Runs the application's single-threaded message loop. Backend events are polled into the posted_
// queue alongside Post messages and release requests, and each HandleOne call does one unit of
// work in a fixed order: free a released form, run the oldest queued entry, handle pending input,
// paint, or fire one due timer. Step wraps HandleOne into a frame and, when nothing is due, blocks
// on the backend until the next timer or wake-up. Handlers run through Guard, which marks their
// form busy so a released form is not freed under them and routes exceptions to OnException or the
// dropped-exception report. UnregisterForm removes a departing form from every list and, when it
// was active, picks the next form from the desktop's z-order.
TApplication* Application = nullptr;

namespace {

// readlink does not NUL-terminate, so the returned length builds the String; one byte of the
// buffer is held back. A failure or empty result yields an empty String, which ExeName keeps until
// SetExeName is called.
String ReadExeName() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return String();
    return String(buf, std::size_t(n));
}

template <class T>
void Erase(std::vector<T>& v, const T& x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

String ClassName(const std::type_info& type) {
    int status = 0;
    // The demangled name is malloc-allocated and freed below; on a nonzero status the mangled name
    // is kept, and freeing a null pointer does nothing.
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    String name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return name;
}

// The line that names a dropped exception.
String DroppedExceptionLine(TObject* Sender, const Exception& E) {
    // Inside a catch block this is the type actually being thrown, so a std::exception that
    // HandleException wrapped in an Exception still shows its own class; outside one it is null
    // and E's dynamic type is used.
    const std::type_info* inFlight = abi::__cxa_current_exception_type();
    String line = String(DroppedExceptionNotice) + ClassName(inFlight ? *inFlight : typeid(E)) + ": " + E.Message;
    // Line breaks in the message become spaces so the notice stays a single line.
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    if (Sender) {
        // A Sender that is not a component, or a component with no form, is named by its own
        // class.
        auto* component = dynamic_cast<TComponent*>(Sender);
        TForm* form = component ? TApplication::FormOf(component) : nullptr;
        line += "; in " + (form ? ClassName(typeid(*form)) : ClassName(typeid(*Sender)));
    }
    return line;
}

}  // namespace

TApplication::TApplication() : TComponent(nullptr) {
    // The backend check comes before the global or any member is set, so a failed construction
    // leaves Application unchanged.
    if (!backend::Installed()) throw Exception("no backend installed");
    Application = this;
    desktop_ = std::make_unique<ui::Desktop>();
    input_ = std::make_unique<ui::InputRouter>();
    sys::SetSleepFlush(&ui::PresentDrawn);
    Screen = new TScreen();
    exeName_ = ReadExeName();
}

TApplication::~TApplication() {
    // Set first so that UnregisterForm, which runs as each form is freed, skips choosing a next
    // form, and the activate and deactivate notifications stay silent. Each Free must take the
    // form out of forms_, or this loop would never end; the topmost form goes first.
    shuttingDown_ = true;
    while (!forms_.empty()) forms_.back()->Free();
    DestroyComponents();
    delete Screen;
    Screen = nullptr;
    Application = nullptr;
}

// ---------------------------------------------------------------------------
// Exceptions and handlers

TApplication::BusyScope::BusyScope(TComponent* c) : form_(FormOf(c)) {
    // running_ counts the form's handlers that are on the stack; FreeReleasedForms skips a form
    // while it is above zero.
    if (form_) ++form_->running_;
}

TApplication::BusyScope::~BusyScope() {
    // A handler may have freed its own form. UnregisterForm then took it out of forms_, so the
    // stored pointer is only compared, never used.
    if (form_ && Application && Application->Registered(form_)) --form_->running_;
}

TForm* TApplication::FormOf(TComponent* c) {
    // A parented control answers through its parent chain; anything else, including a control not
    // yet parented, falls back to the first form among its owners. A null component gives null.
    if (auto* ctl = dynamic_cast<TControl*>(c))
        if (TForm* f = ctl->ParentForm()) return f;
    for (; c; c = c->Owner())
        if (auto* f = dynamic_cast<TForm*>(c)) return f;
    return nullptr;
}

// Returns true when fn finished. A halt is rethrown untouched so it can unwind out of the loop;
// anything else goes to HandleException and gives false.
bool TApplication::Guard(TComponent* owner, TObject* Sender, const std::function<void()>& fn) {
    BusyScope busy(owner);
    try {
        fn();
        return true;
    } catch (const TProgramHalt&) {
        throw;
    } catch (...) {
        HandleException(Sender);
        return false;
    }
}

void TApplication::HandleException(TObject* Sender) {
    try {
        // Must run inside a catch handler. A bare rethrow with no exception active calls
        // std::terminate.
        throw;
    } catch (const TProgramHalt&) {
        throw;
    } catch (Exception& e) {
        DeliverException(Sender, e);
    } catch (std::exception& e) {
        // Non-Exception errors are copied into a local Exception holding only their text, because
        // OnException takes a mutable Exception.
        Exception copy(e.what());
        DeliverException(Sender, copy);
    } catch (...) {
        Exception copy("unknown exception");
        DeliverException(Sender, copy);
    }
}

void TApplication::DeliverException(TObject* Sender, Exception& E) {
    if (!OnException) {
        ReportDroppedException(Sender, E);
        return;
    }
    try {
        OnException(Sender, E);
    } catch (const TProgramHalt&) {
        throw;
    } catch (const std::exception& inner) {
        // An exception from the exception handler itself is dropped.
        ReportDroppedException(Sender, Exception(inner.what()));
    } catch (...) {
        ReportDroppedException(Sender, Exception("unknown exception"));
    }
}

void TApplication::ReportDroppedException(TObject* Sender, const Exception& E) {
    const String line = DroppedExceptionLine(Sender, E);
    // The notice is always written; standard error gets it only when the variable is set and
    // non-empty.
    backend::Current().Notice(line);
    const char* show = std::getenv("VELAMO_SHOW_EXCEPTIONS");
    if (show && *show) std::fprintf(stderr, "Velamo: %s\n", line.c_str());
}

// ---------------------------------------------------------------------------
// Forms, z-order and activation

void TApplication::RegisterForm(TForm* f) { forms_.push_back(f); }

bool TApplication::Registered(const TForm* f) const {
    return std::find(forms_.begin(), forms_.end(), f) != forms_.end();
}

void TApplication::UnregisterForm(TForm* f) {
    // Asked before the form leaves the lists, so the screen area it covered can still be marked
    // changed below.
    bool wasOn = FormOnScreen(f);
    Erase(forms_, f);
    Erase(releasing_, f);
    Erase(modalStack_, f);
    // Queued messages for the form and its pending release request are dropped here. That is how
    // Post's messages vanish when their form is freed.
    std::erase_if(posted_, [f](const Posted& p) { return p.form == f || p.releaseOf == f; });
    if (mainForm_ == f) mainForm_ = nullptr;
    if (wasOn) {
        desktop_->AreaChanged(f->BoundsRect());
        input_->WindowsChanged();
    }
    input_->ControlGone(f);
    if (activeForm_ == f) {
        activeForm_ = nullptr;
        if (!shuttingDown_) ActivateNext(f);
    }
}

void TApplication::FormCreated(TForm* f) {
    // The first form to be created becomes the main form. If the main form is freed, mainForm_ is
    // cleared, so the next form created takes over.
    if (!mainForm_) mainForm_ = f;
}

void TApplication::MoveToTop(TForm* f) {
    // forms_ is ordered bottom first, so the back of the vector is the top.
    Erase(forms_, f);
    forms_.push_back(f);
}

void TApplication::MoveToBottom(TForm* f) {
    Erase(forms_, f);
    forms_.insert(forms_.begin(), f);
}

void TApplication::BeginActivation(TForm* f) {
    TForm* old = activeForm_;
    // The new form is recorded before the old one is told, so an OnDeactivate handler sees it and
    // may activate yet another form. ActivateForm rechecks for that.
    activeForm_ = f;
    if (old && old != f) NotifyDeactivate(old);
}

void TApplication::ActivateForm(TForm* f) {
    // Disabled, off-screen and modal forms are never activated here.
    if (!f->Enabled() || !FormOnScreen(f) || f->Modal()) return;
    if (activeForm_ != f) BeginActivation(f);
    if (activeForm_ == f) NotifyActivate(f);
}

void TApplication::NotifyActivate(TForm* f) {
    // activeNotified_ makes OnActivate fire once per activation. While the application lacks focus
    // the call is skipped, and AppFocus(true) delivers it later.
    if (!appActive_ || shuttingDown_ || f->activeNotified_) return;
    f->activeNotified_ = true;
    // A form with no active control gets its first focusable one before OnActivate runs.
    if (!f->activeControl_) FocusFirstControl(f);
    Guard(f, f, [&] {
        if (f->OnActivate) f->OnActivate(f);
    });
}

void TApplication::NotifyDeactivate(TForm* f) {
    if (!f->activeNotified_ || shuttingDown_) return;
    f->activeNotified_ = false;
    Guard(f, f, [&] {
        if (f->OnDeactivate) f->OnDeactivate(f);
    });
}

void TApplication::FormHidden(TForm* f) {
    if (activeForm_ != f) return;
    NotifyDeactivate(f);
    if (activeForm_ != f) return;  // the handler activated another form
    activeForm_ = nullptr;
    ActivateNext(f);
}

void TApplication::ActivateNext(TForm* except) {
    if (shuttingDown_) return;
    // Scans from the last element of the desktop's z-order. The first enabled, non-modal form
    // other than `except` wins; if none qualifies, activeForm_ stays null.
    std::vector<TForm*> order = desktop_->ZOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        TForm* f = *it;
        if (f == except || !f->Enabled() || f->Modal()) continue;
        activeForm_ = f;
        NotifyActivate(f);
        return;
    }
}

namespace {
// Collects depth first in tab order. Windowed children are stable-sorted by TabOrder, so ties keep
// their list order, and a TabStop control precedes its own descendants. Children without TabStop
// are still searched. Example: a panel (order 0, no TabStop) holding an edit, plus a button (order
// 1), yields edit, then button.
void CollectFocusable(TWinControl* w, std::vector<TWinControl*>& out) {
    std::vector<TWinControl*> children;
    for (int i = 0; i < w->ControlCount(); ++i)
        if (w->Controls(i)->IsWindowed()) children.push_back(static_cast<TWinControl*>(w->Controls(i)));
    std::stable_sort(children.begin(), children.end(),
                     [](TWinControl* a, TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
    for (TWinControl* c : children) {
        if (c->TabStop()) out.push_back(c);
        CollectFocusable(c, out);
    }
}
}  // namespace

void TApplication::FocusFirstControl(TForm* f) {
    std::vector<TWinControl*> candidates;
    CollectFocusable(f, candidates);
    // The first candidate that can focus becomes active. If none can, the form keeps no active
    // control.
    for (TWinControl* c : candidates)
        if (c->CanFocus()) {
            f->SetActiveControl(c);
            return;
        }
}

void TApplication::AppFocus(bool gained) {
    // Repeated reports are ignored. On loss the form is deactivated before the application's
    // OnDeactivate runs; on gain the application's OnActivate runs before the form's.
    if (gained == appActive_) return;
    if (!gained) {
        appActive_ = false;
        if (activeForm_) NotifyDeactivate(activeForm_);
        Guard(this, this, [&] {
            if (OnDeactivate) OnDeactivate(this);
        });
    } else {
        appActive_ = true;
        Guard(this, this, [&] {
            if (OnActivate) OnActivate(this);
        });
        if (activeForm_) NotifyActivate(activeForm_);
    }
}

// ---------------------------------------------------------------------------
// Deferred freeing

void TApplication::QueueRelease(TForm* f) {
    // A second request, or one for a form already being destroyed, is ignored. A release takes two
    // steps: its queued request moves the form to releasing_, and FreeReleasedForms frees it once
    // no handler of it runs.
    if (f->releaseQueued_ || f->destroying_) return;
    f->releaseQueued_ = true;
    PullEvents();  // what already waits is handled first
    Posted p;
    p.releaseOf = f;
    posted_.push_back(std::move(p));
}

bool TApplication::FreeReleasedForms() {
    for (TForm* f : releasing_) {
        // Messages queued before the release were handled before its
        // request came up; later ones go with the form.
        if (f->running_ > 0) continue;
        // Erasing invalidates the loop's iterators, which is why only one form is freed per call.
        // Busy forms are retried on later calls.
        Erase(releasing_, f);
        f->Free();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Timers

void TApplication::RegisterTimer(TTimer* t) { timers_.push_back(t); }
void TApplication::UnregisterTimer(TTimer* t) { Erase(timers_, t); }

bool TApplication::FireDueTimer() {
    DWORD now = backend::Current().Ticks();
    for (TTimer* t : timers_) {
        if (!t->enabled_ || t->interval_ <= 0 || !t->OnTimer) continue;
        // Unsigned subtraction survives tick wrap-around. For example, started_ 0xFFFFFFF0 and now
        // 0x10 give 32 elapsed.
        if (DWORD(now - t->started_) < DWORD(t->interval_)) continue;
        t->started_ = now;  // at most one pending tick; the next counts from here
        // Only the first due timer in registration order fires per call. Its handler may register
        // or unregister timers, so the scan stops here.
        Guard(t, t, [t] { t->OnTimer(t); });
        return true;
    }
    return false;
}

// Duplicates are allowed; ticks that have passed are pruned in MsToNextDeadline.
void TApplication::WakeAt(DWORD tick) { wakeUps_.push_back(tick); }

std::int64_t TApplication::MsToNextDeadline() {
    // Returns 0 when work is queued or a paint is pending, and -1 when there is neither a timer
    // nor a wake-up to wait for.
    if (!posted_.empty() || desktop_->HasPendingPaint()) return 0;
    DWORD now = backend::Current().Ticks();
    std::int64_t best = -1;
    auto consider = [&best](std::int64_t ms) {
        if (best < 0 || ms < best) best = ms;
    };
    for (TTimer* t : timers_) {
        if (!t->enabled_ || t->interval_ <= 0 || !t->OnTimer) continue;
        DWORD elapsed = now - t->started_;
        consider(elapsed >= DWORD(t->interval_) ? 0 : std::int64_t(DWORD(t->interval_) - elapsed));
    }
    // The signed 32-bit difference treats ticks up to 2^31 ms ahead as future even across
    // wrap-around. For example, w = now + 50 gives 50, and a tick at now or earlier is removed.
    std::erase_if(wakeUps_, [now](DWORD w) { return std::int32_t(w - now) <= 0; });
    for (DWORD w : wakeUps_) consider(std::int64_t(std::int32_t(w - now)));
    return best;
}

// ---------------------------------------------------------------------------
// The loop

void TApplication::Post(TComponent* target, std::function<void()> message) {
    Posted p;
    p.target = target;
    // The form is captured at post time so UnregisterForm can drop the message if that form goes
    // first.
    p.form = FormOf(target);
    p.run = std::move(message);
    posted_.push_back(std::move(p));
}

void TApplication::QueueEvent(const backend::Event& ev) {
    Posted p;
    // The event is copied into the closure. With no target, the message runs with the application
    // as Sender.
    p.run = [this, ev] { input_->Dispatch(ev); };
    posted_.push_back(std::move(p));
}

void TApplication::PullEvents() {
    backend::Event ev;
    while (backend::Current().PollEvent(ev)) QueueEvent(ev);
}

bool TApplication::HandleOne() {
    // A termination signal ends the run as Terminate does.
    if (sys::TerminationRequested()) Terminate();
    if (terminated_) return false;
    PullEvents();
    if (FreeReleasedForms()) return true;
    if (!posted_.empty()) {
        Posted p = std::move(posted_.front());
        posted_.pop_front();
        if (p.releaseOf) {
            // Not freed yet: FreeReleasedForms, on a later call, frees it once its running_ count
            // is zero.
            releasing_.push_back(p.releaseOf);
        } else if (p.run) {
            Guard(p.target, p.target ? static_cast<TObject*>(p.target) : this, p.run);
        }
        return true;
    }
    if (input_->HandlePending()) return true;
    if (desktop_->PaintPending()) return true;
    return FireDueTimer();
}

bool TApplication::Step(std::int64_t waitLimitMs) {
    // After a message, what it left due belongs to its frame (a move under
    // the still pointer after windows changed, the paints it asked for);
    // input that came meanwhile is a message of its own. Then the frame is
    // presented, once.
    auto endFrame = [this] {
        // Bounded to eight rounds so that input or paints that keep reappearing cannot hold off
        // presenting. New queued messages end the frame early and wait for the next Step.
        for (int round = 0; round < 8 && !terminated_; ++round) {
            PullEvents();
            if (!posted_.empty()) break;
            if (!input_->HandlePending() && !desktop_->PaintPending()) break;
        }
        desktop_->FlushPainted();
    };
    if (HandleOne()) {
        endFrame();
        return true;
    }
    if (terminated_) return false;
    // What is already painted is presented before blocking, so it stays visible during the wait.
    desktop_->FlushPainted();
    std::int64_t wait = MsToNextDeadline();
    // With a deadline of 30 and a limit of 10 the wait is 10. With no deadline (-1) and a limit of
    // 10 it is 10. With a limit of -1 it is the deadline, and -1 waits until an event arrives.
    if (waitLimitMs >= 0 && (wait < 0 || waitLimitMs < wait)) wait = waitLimitMs;
    backend::Event ev;
    if (backend::Current().WaitEvent(ev, wait)) {
        QueueEvent(ev);
        HandleOne();
        endFrame();
        return true;
    }
    return false;
}

void TApplication::HandleMessage() { Step(-1); }

void TApplication::ProcessMessages() {
    while (!terminated_ && HandleOne()) {
    }
    desktop_->Flush();
}

void TApplication::Run() {
    // The main form is shown only if it is still hidden and Terminate was not called before Run.
    if (ShowMainForm && mainForm_ && !mainForm_->Visible() && !terminated_) mainForm_->Show();
    while (!terminated_) HandleMessage();
}

void TApplication::Terminate() { terminated_ = true; }

void TApplication::WaitUntil(DWORD endTick, const std::function<bool()>& stop) {
    backend::Backend& b = backend::Current();
    while (!terminated_) {
        DWORD now = b.Ticks();
        if (!(endTick > now)) return;
        // stop is checked before each step, and each step waits no longer than the time left until
        // endTick.
        if (stop && stop()) return;
        Step(std::int64_t(endTick - now));
    }
}
