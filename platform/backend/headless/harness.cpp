/*
 * Sets up one test's world: the constructor installs a HeadlessBackend, makes a fresh TApplication
 * and hooks into the backend's idle handler, its notices and the application's message boxes. The
 * input methods turn into backend::Event items scheduled at virtual milliseconds, with Click,
 * DoubleClick and Key built from the single-event ones. RunFor and RunUntil drive
 * Application->Step until time runs out or a condition holds. The reading methods look at the
 * backend's last presented frame, the desktop's z-order and the input state.
 */
#include "platform/backend/headless/harness.h"

#include "platform/ui/desktop.h"
#include "platform/ui/input.h"

namespace headless {

namespace {

// Function-local statics, so the list and its flag outlive every Harness and carry over from test
// to test until ResetDroppedExceptions clears them.
std::vector<String>& Dropped() {
    static std::vector<String> lines;
    return lines;
}
bool& Expected() {
    static bool expected = false;
    return expected;
}

}  // namespace

const std::vector<String>& DroppedExceptions() { return Dropped(); }
void ExpectDroppedExceptions() { Expected() = true; }
bool DroppedExceptionsExpected() { return Expected(); }
void ResetDroppedExceptions() {
    Dropped().clear();
    Expected() = false;
}

namespace {
backend::Event MouseEvent(backend::EventKind kind, int x, int y, TMouseButton b, TShiftState shift) {
    backend::Event ev;
    ev.kind = kind;
    ev.x = x;
    ev.y = y;
    ev.button = int(b);
    ev.shift = shift;
    return ev;
}

backend::Event KeyEvent(backend::EventKind kind, Word vk, TShiftState shift) {
    backend::Event ev;
    ev.kind = kind;
    ev.key = vk;
    ev.shift = shift;
    return ev;
}
}  // namespace

Harness::Harness() : Harness(Options{}) {}

// The raw backend_ pointer is taken before the unique_ptr is moved into backend::Install. The time
// limit is set only after that.
Harness::Harness(Options options) : options_(options) {
    auto b = std::make_unique<HeadlessBackend>(options_.startTick);
    backend_ = b.get();
    backend::Install(std::move(b));
    backend_->SetTimeLimit(options_.timeLimitMs);
    app_ = std::make_unique<TApplication>();
    // A form freed under its own running handler fails the test loudly.
    TForm::SetRefuseFreeWhileRunning(true);
    // The backend calls this when a wait without a timeout finds no script left, or when the time
    // limit is reached. Terminating the application is what makes a blocking Application->Run
    // return.
    backend_->SetIdleHandler([] {
        if (Application) Application->Terminate();
    });
    backend_->SetNoticeObserver([](const TimedNotice& n) {
        // Only notices whose text begins with DroppedExceptionNotice are collected.
        if (n.text.starts_with(DroppedExceptionNotice)) Dropped().push_back(n.text);
    });
    // Every box is recorded with its virtual time. Returning IDOK answers it at once. nullopt
    // leaves it open for scripted input.
    app_->MessageBoxHook = [this](const String& text, const String& caption, UINT flags) -> std::optional<int> {
        boxes_.push_back({Now(), text, caption, flags});
        if (options_.answerMessageBoxesAtOnce) return IDOK;
        return std::nullopt;
    };
}

// The application is destroyed while its backend is still installed. Only then is the backend
// removed.
Harness::~Harness() {
    app_.reset();
    backend::Install(nullptr);
}

void Harness::MoveTo(std::uint64_t at, int x, int y) {
    backend_->Schedule(at, MouseEvent(backend::EventKind::MouseMove, x, y, mbLeft, 0));
}

void Harness::MouseDown(std::uint64_t at, int x, int y, TMouseButton button, TShiftState shift) {
    backend_->Schedule(at, MouseEvent(backend::EventKind::MouseDown, x, y, button, shift));
}

void Harness::MouseUp(std::uint64_t at, int x, int y, TMouseButton button, TShiftState shift) {
    backend_->Schedule(at, MouseEvent(backend::EventKind::MouseUp, x, y, button, shift));
}

// Move and press share one time and the release follows kClickHoldMs later. Click(100, ...)
// presses at 100 and releases at 150.
void Harness::Click(std::uint64_t at, int x, int y, TMouseButton button) {
    MoveTo(at, x, y);
    MouseDown(at, x, y, button);
    MouseUp(at + kClickHoldMs, x, y, button);
}

// DoubleClick(100, ...) presses at 100 and 200 and releases at 150 and 250.
void Harness::DoubleClick(std::uint64_t at, int x, int y) {
    Click(at, x, y);
    Click(at + kDoubleClickGapMs, x, y);
}

// Both events carry the same time. Schedule puts equal times in the order they were added, so the
// key goes down before it goes up.
void Harness::Key(std::uint64_t at, Word vk, TShiftState shift) {
    KeyDown(at, vk, shift);
    KeyUp(at, vk, shift);
}

void Harness::KeyDown(std::uint64_t at, Word vk, TShiftState shift) {
    backend_->Schedule(at, KeyEvent(backend::EventKind::KeyDown, vk, shift));
}

void Harness::KeyUp(std::uint64_t at, Word vk, TShiftState shift) {
    backend_->Schedule(at, KeyEvent(backend::EventKind::KeyUp, vk, shift));
}

void Harness::Type(std::uint64_t at, const String& text) {
    backend::Event ev;
    ev.kind = backend::EventKind::TextInput;
    ev.text = text;
    backend_->Schedule(at, ev);
}

void Harness::FocusLost(std::uint64_t at) {
    backend::Event ev;
    ev.kind = backend::EventKind::FocusLost;
    backend_->Schedule(at, ev);
}

void Harness::FocusGained(std::uint64_t at) {
    backend::Event ev;
    ev.kind = backend::EventKind::FocusGained;
    backend_->Schedule(at, ev);
}

void Harness::At(std::uint64_t at, std::function<void()> check) { backend_->ScheduleCheck(at, std::move(check)); }

void Harness::RunFor(std::uint64_t ms) {
    // The end is fixed once. At Now 100, RunFor(500) steps until 600, each Step given the
    // milliseconds still left as its wait. The closing ProcessMessages handles what arrived
    // exactly at the end.
    std::uint64_t end = Now() + ms;
    while (!Application->Terminated() && Now() < end) Application->Step(std::int64_t(end - Now()));
    if (!Application->Terminated()) Application->ProcessMessages();
}

bool Harness::RunUntil(const std::function<bool()>& done, std::uint64_t limitMs) {
    std::uint64_t end = Now() + limitMs;
    while (!done()) {
        // On termination or timeout the answer is done() asked once more, so a condition met by
        // the last step still reports true.
        if (Application->Terminated() || Now() >= end) return done();
        Application->Step(std::int64_t(end - Now()));
    }
    return true;
}

// The sum is cut to DWORD, so it wraps like a 32-bit tick count.
DWORD Harness::Tick() const { return backend_->StartTick() + DWORD(backend_->Elapsed()); }

TColor Harness::Pixel(int x, int y) const {
    const Surface& s = ScreenSurface();
    // Points off the surface read as clNone.
    return s.Inside(x, y) ? s.Get(x, y) : clNone;
}

const Surface& Harness::ScreenSurface() const { return backend_->LastFrame(); }

std::vector<TForm*> Harness::VisibleForms() const { return Application->Desktop().ZOrder(); }

TForm* Harness::ActiveForm() const { return Screen->ActiveForm(); }

HCURSOR Harness::CursorShown() const { return backend_->CursorShown(); }

int Harness::ShowCursorCount() const { return Application->Input().ShowCount(); }

bool Harness::PointerVisible() const { return backend_->PointerVisible(); }

std::vector<String> Harness::NoticeTexts() const {
    std::vector<String> out;
    for (const TimedNotice& n : backend_->Notices()) out.push_back(n.text);
    return out;
}

}  // namespace headless
