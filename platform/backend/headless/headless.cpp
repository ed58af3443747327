/*
 * Simulates a platform on a virtual clock. script_ holds input events and checks sorted by time.
 * Advance moves the clock and moves input that has fallen due into arrived_, from which PollEvent
 * and WaitEvent hand it out. Checks run between events, once earlier input has been taken.
 * WaitEvent jumps the clock to the next scripted item instead of waiting. Presented frames,
 * sounds, pointer, cursor, fullscreen changes and notices are kept for tests to read.
 */
#include "platform/backend/headless/headless.h"

#include <algorithm>

namespace headless {

namespace {
// Reading the clock this many times without a wait moves it by 1 ms, so
// that a loop polling the clock ends on virtual time too.
constexpr int kPollsPerMs = 1000;

bool IsMouse(backend::EventKind k) {
    return k == backend::EventKind::MouseMove || k == backend::EventKind::MouseDown ||
           k == backend::EventKind::MouseUp;
}
}  // namespace

HeadlessBackend::HeadlessBackend(std::uint32_t startTick) : startTick_(startTick) {
    frame_.Resize(backend::kScreenWidth, backend::kScreenHeight, clBlack);
    pointer_ = {backend::kScreenWidth / 2, backend::kScreenHeight / 2};
}

// Every call counts as a poll. After 1000 reads with no Advance, the clock moves 1 ms, so a busy
// loop on the clock still finishes.
std::uint32_t HeadlessBackend::Ticks() {
    if (++pollsWithoutWait_ >= kPollsPerMs) {
        pollsWithoutWait_ = 0;
        Advance(now_ + 1);
    }
    return std::uint32_t(startTick_ + now_);
}

// The clock never goes back. An earlier `to` still delivers due input and checks the limit.
void HeadlessBackend::Advance(std::uint64_t to) {
    pollsWithoutWait_ = 0;
    if (to > now_) now_ = to;
    Arrive();
    CheckTimeLimit();
}

// Input whose time has come is taken off the script; the pointer follows
// it at once, whether or not the program has read it yet.
void HeadlessBackend::Arrive() {
    // Stops at the first check. Input queued behind a due check waits until RunDueCheck has run it
    // and calls Arrive again.
    while (!script_.empty() && script_.front().at <= now_ && !script_.front().isCheck) {
        backend::Event ev = script_.front().ev;
        script_.pop_front();
        if (IsMouse(ev.kind)) pointer_ = {ev.x, ev.y};
        arrived_.push_back(ev);
    }
}

void HeadlessBackend::CheckTimeLimit() {
    // A limit of 0 means none. limitHit_ makes the notice and the idle call happen once.
    if (timeLimit_ == 0 || limitHit_ || now_ < timeLimit_) return;
    limitHit_ = true;
    Notice("headless: time limit reached");
    if (idle_) idle_();
}

bool HeadlessBackend::RunDueCheck() {
    if (script_.empty() || !script_.front().isCheck || script_.front().at > now_) return false;
    if (!arrived_.empty()) return false;  // input that came earlier goes first
    std::function<void()> check = std::move(script_.front().check);
    script_.pop_front();
    if (check) check();
    Arrive();
    return true;
}

bool HeadlessBackend::TakeArrived(backend::Event& ev) {
    if (arrived_.empty()) return false;
    ev = arrived_.front();
    arrived_.pop_front();
    return true;
}

void HeadlessBackend::Sleep(std::uint32_t ms) { Advance(now_ + ms); }

bool HeadlessBackend::PollEvent(backend::Event& ev) {
    Arrive();
    while (RunDueCheck()) {
    }
    return TakeArrived(ev);
}

bool HeadlessBackend::WaitEvent(backend::Event& ev, std::int64_t timeoutMs) {
    // A negative timeout means no deadline.
    std::uint64_t deadline = timeoutMs < 0 ? UINT64_MAX : now_ + std::uint64_t(timeoutMs);
    for (;;) {
        if (PollEvent(ev)) return true;
        // Example: at now 100 with timeout 50, an item at 120 moves the clock to 120. An item at
        // 200 lies past the deadline, so the clock moves to 150 and the queue is polled once.
        if (!script_.empty() && script_.front().at <= deadline) {
            Advance(script_.front().at);
            if (PollEvent(ev)) return true;
            // A check ran: it may have changed what the caller waits for.
            return false;
        }
        // With no deadline and nothing scripted, the idle handler is called and the wait gives up.
        if (timeoutMs < 0) {
            if (idle_) idle_();
            return false;
        }
        Advance(deadline);
        return PollEvent(ev);
    }
}

void HeadlessBackend::Present(const Surface& screen, const TRect&) {
    frame_ = screen;
    ++frames_;
    if (presentObserver_) presentObserver_(frame_);
}

TPoint HeadlessBackend::PointerPos() {
    Arrive();
    return pointer_;
}

void HeadlessBackend::SetCursor(const backend::CursorData& cursor) { cursor_ = &cursor; }

void HeadlessBackend::ShowPointer(bool visible) { pointerVisible_ = visible; }

void HeadlessBackend::SetFullscreen(bool on) { fullscreen_.push_back(on); }

void HeadlessBackend::PlaySound(int channel, std::shared_ptr<const backend::SoundBuffer> sound, bool loop) {
    // A null sound is recorded with duration 0. The channel's earlier sound is replaced.
    std::uint32_t duration = sound ? sound->DurationMs() : 0;
    sounds_.push_back({now_, channel, true, loop, duration});
    playing_[channel] = std::move(sound);
}

void HeadlessBackend::StopSound(int channel) {
    sounds_.push_back({now_, channel, false, false, 0});
    playing_.erase(channel);
}

void HeadlessBackend::Notice(const String& what) {
    TimedNotice notice{now_, std::uint32_t(startTick_ + now_), what};
    if (noticeObserver_) noticeObserver_(notice);
    if (keepNotices_) notices_.push_back(std::move(notice));
}

void HeadlessBackend::Schedule(std::uint64_t atMs, const backend::Event& ev) {
    Item item{atMs, seq_++, false, ev, {}};
    // upper_bound places the item after others of the same time, so equal times keep their
    // scheduling order. Arrive runs at once, so input already due reaches arrived_ without a poll.
    auto pos = std::upper_bound(script_.begin(), script_.end(), atMs,
                                [](std::uint64_t t, const Item& i) { return t < i.at; });
    script_.insert(pos, std::move(item));
    Arrive();
}

void HeadlessBackend::ScheduleCheck(std::uint64_t atMs, std::function<void()> check) {
    // Unlike Schedule, no Arrive follows. A check runs only from PollEvent.
    Item item{atMs, seq_++, true, {}, std::move(check)};
    auto pos = std::upper_bound(script_.begin(), script_.end(), atMs,
                                [](std::uint64_t t, const Item& i) { return t < i.at; });
    script_.insert(pos, std::move(item));
}

std::size_t HeadlessBackend::PendingChecks() const {
    return std::size_t(std::count_if(script_.begin(), script_.end(), [](const Item& i) { return i.isCheck; }));
}

}  // namespace headless
