#include "platform/backend/sdl/sdl_pulse_output.h"

#ifdef VELAMO_HAVE_PULSE

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/backend/sdl/sdl_stream_rules.h"

namespace backend::sdl {

namespace {

constexpr int kRate = 44100;
constexpr std::size_t kFrameBytes = 2 * sizeof(std::int16_t);
// What the server keeps queued: enough that a busy machine does not starve
// it. A replacing sound is written over the queue, so it costs no delay.
constexpr std::uint32_t kQueueMs = 40;
// A replacing sound begins this long after the frame heard now, so that the
// server is told before it plays that frame.
constexpr std::int64_t kCutMarginFrames = kRate / 1000;
constexpr std::int64_t kFeedSilenceNs = 3'000'000'000;
constexpr std::int64_t kIdleNs = 1'000'000'000;
constexpr pa_usec_t kConnectWaitUs = 2'000'000;
constexpr pa_sample_spec kSpec{PA_SAMPLE_S16NE, kRate, 2};

std::int64_t SteadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class MainloopLock {
public:
    explicit MainloopLock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
    ~MainloopLock() { pa_threaded_mainloop_unlock(loop_); }
    MainloopLock(const MainloopLock&) = delete;
    MainloopLock& operator=(const MainloopLock&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

class PulseOutput final : public SoundOutput {
public:
    explicit PulseOutput(ChannelMixer& mixer)
        : mixer_(mixer), rule_(SteadyNowNs() + kFeedSilenceNs, kIdleNs) {}
    ~PulseOutput() override;

    // Connects and opens the first stream; false when no server answers.
    bool Connect();
    void Play(int channel, std::shared_ptr<const SoundBuffer> sound, bool loop) override;
    std::string Driver() const override { return "pulseaudio"; }

private:
    struct PendingStart {
        int channel;
        std::shared_ptr<const SoundBuffer> sound;
        bool loop;
    };

    // All below run with the main loop locked.
    void OpenStream();
    void CloseStream();
    bool StreamReady() const { return stream_ && pa_stream_get_state(stream_) == PA_STREAM_READY; }
    // Frames written and not heard yet; -1 when the server has not said.
    std::int64_t QueuedFrames() const;
    // Answers the server's standing request for frames.
    void Feed(std::size_t bytes);
    void Write(std::size_t frames, std::int64_t seekBytes);
    // Places the sounds started since the server was last asked where it
    // plays, from a little after the frame heard now, and writes them over
    // what it holds from there.
    void PlacePending();
    void Place(PendingStart start, std::int64_t at);
    void ArmIdleTimer();

    static void OnContextState(pa_context* context, void* self);
    static void OnStreamState(pa_stream* stream, void* self);
    static void OnWriteRequest(pa_stream* stream, std::size_t bytes, void* self);
    static void OnUnderflow(pa_stream* stream, void* self);
    static void OnTiming(pa_stream* stream, int success, void* self);
    static void OnIdleTimer(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self);
    static void OnConnectTimeout(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self);

    ChannelMixer& mixer_;
    StreamIdleRule rule_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    pa_time_event* idleTimer_ = nullptr;
    bool connectTimedOut_ = false;
    // The stream ran dry (or has not been fed yet): what is written next is
    // heard next.
    bool drained_ = true;
    std::vector<PendingStart> pending_;
    bool timingAsked_ = false;
    ChannelMixer::Sounds retired_;  // let go by the program's thread
    std::vector<std::int16_t> buffer_;
};

bool PulseOutput::Connect() {
    loop_ = pa_threaded_mainloop_new();
    if (!loop_) return false;
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Velamo");
    if (!context_) return false;
    pa_context_set_state_callback(context_, &OnContextState, this);
    // Never starts a server: the one the user runs, or none.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
    MainloopLock hold(loop_);
    if (pa_threaded_mainloop_start(loop_) < 0) return false;
    pa_time_event* timeout = pa_context_rttime_new(context_, pa_rtclock_now() + kConnectWaitUs, &OnConnectTimeout, this);
    pa_context_state_t state;
    while ((state = pa_context_get_state(context_)) != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(state) &&
           !connectTimedOut_) {
        pa_threaded_mainloop_wait(loop_);
    }
    if (timeout) pa_threaded_mainloop_get_api(loop_)->time_free(timeout);
    if (state != PA_CONTEXT_READY) return false;
    OpenStream();
    return stream_ != nullptr;
}

PulseOutput::~PulseOutput() {
    if (loop_) {
        {
            MainloopLock hold(loop_);
            CloseStream();
            if (context_) {
                pa_context_set_state_callback(context_, nullptr, nullptr);
                pa_context_disconnect(context_);
            }
        }
        pa_threaded_mainloop_stop(loop_);
    }
    if (context_) pa_context_unref(context_);
    if (loop_) pa_threaded_mainloop_free(loop_);
}

void PulseOutput::OnContextState(pa_context*, void* self) {
    pa_threaded_mainloop_signal(static_cast<PulseOutput*>(self)->loop_, 0);
}

void PulseOutput::OnConnectTimeout(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    out->connectTimedOut_ = true;
    pa_threaded_mainloop_signal(out->loop_, 0);
}

void PulseOutput::OpenStream() {
    if (!context_ || pa_context_get_state(context_) != PA_CONTEXT_READY) return;
    pa_channel_map map;
    pa_channel_map_init_stereo(&map);
    stream_ = pa_stream_new(context_, "Velamo", &kSpec, &map);
    if (!stream_) return;
    pa_stream_set_state_callback(stream_, &OnStreamState, this);
    pa_stream_set_write_callback(stream_, &OnWriteRequest, this);
    pa_stream_set_underflow_callback(stream_, &OnUnderflow, this);
    drained_ = true;
    timingAsked_ = false;
    pa_buffer_attr attr;
    attr.maxlength = std::uint32_t(-1);
    attr.tlength = std::uint32_t(pa_usec_to_bytes(kQueueMs * PA_USEC_PER_MSEC, &kSpec));
    // Playing starts with the first frame written, also after the stream
    // ran dry while the program was silent.
    attr.prebuf = kFrameBytes;
    attr.minreq = std::uint32_t(-1);
    attr.fragsize = std::uint32_t(-1);
    // No timing updates of its own: the server is asked where it plays when
    // a sound replaces another (one asked at the start would hold up the
    // first frames).
    if (pa_stream_connect_playback(stream_, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0) {
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
}

void PulseOutput::CloseStream() {
    if (idleTimer_) {
        pa_threaded_mainloop_get_api(loop_)->time_free(idleTimer_);
        idleTimer_ = nullptr;
    }
    for (PendingStart& start : pending_) Place(std::move(start), mixer_.NextFrame());
    pending_.clear();
    if (!stream_) return;
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
}

void PulseOutput::OnStreamState(pa_stream*, void* self) {
    pa_threaded_mainloop_signal(static_cast<PulseOutput*>(self)->loop_, 0);
}

void PulseOutput::OnWriteRequest(pa_stream*, std::size_t bytes, void* self) {
    static_cast<PulseOutput*>(self)->Feed(bytes);
}

void PulseOutput::OnUnderflow(pa_stream*, void* self) { static_cast<PulseOutput*>(self)->drained_ = true; }

std::int64_t PulseOutput::QueuedFrames() const {
    pa_usec_t latency = 0;
    int negative = 0;
    if (pa_stream_get_latency(stream_, &latency, &negative) < 0) return -1;
    if (negative) return 0;
    return std::int64_t(latency) * kRate / 1'000'000;
}

void PulseOutput::Write(std::size_t frames, std::int64_t seekBytes) {
    buffer_.resize(frames * 2);
    mixer_.Mix(buffer_.data(), frames);
    drained_ = false;
    pa_stream_write(stream_, buffer_.data(), frames * kFrameBytes, nullptr, seekBytes, PA_SEEK_RELATIVE);
}

void PulseOutput::Feed(std::size_t bytes) {
    const std::size_t frames = bytes / kFrameBytes;
    if (!StreamReady() || frames == 0) return;
    if (!rule_.Answer(mixer_.SoundingFrom(mixer_.NextFrame()), SteadyNowNs())) {
        ArmIdleTimer();
        return;
    }
    Write(frames, 0);
}

void PulseOutput::ArmIdleTimer() {
    const std::int64_t waitNs = std::max<std::int64_t>(rule_.CloseAtNs() - SteadyNowNs(), 0);
    const pa_usec_t at = pa_rtclock_now() + pa_usec_t(waitNs / 1000);
    if (idleTimer_)
        pa_context_rttime_restart(context_, idleTimer_, at);
    else
        idleTimer_ = pa_context_rttime_new(context_, at, &OnIdleTimer, this);
}

void PulseOutput::OnIdleTimer(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    if (out->rule_.MayClose(SteadyNowNs()))
        out->CloseStream();
    else if (out->rule_.CloseAtNs() >= 0)
        out->ArmIdleTimer();
}

void PulseOutput::Play(int channel, std::shared_ptr<const SoundBuffer> sound, bool loop) {
    ChannelMixer::Sounds done;  // let go after unlocking
    MainloopLock hold(loop_);
    done.swap(retired_);
    const bool starts = sound != nullptr;
    if (starts) rule_.Sounded();
    if (stream_ && !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_))) CloseStream();
    PendingStart start{channel, std::move(sound), loop};
    if (!stream_) {
        // The sound begins with the first frames a new stream is asked for.
        Place(std::move(start), mixer_.NextFrame());
        if (starts) OpenStream();
    } else if (!StreamReady() || drained_) {
        // Nothing written waits to be heard: the sound is heard next.
        Place(std::move(start), mixer_.NextFrame());
        if (StreamReady()) Feed(pa_stream_writable_size(stream_));
    } else {
        // The server is asked where it plays now; the answer places it.
        pending_.push_back(std::move(start));
        if (!timingAsked_) {
            if (pa_operation* asked = pa_stream_update_timing_info(stream_, &OnTiming, this)) {
                pa_operation_unref(asked);
                timingAsked_ = true;
            } else {
                PlacePending();
            }
        }
    }
}

void PulseOutput::Place(PendingStart start, std::int64_t at) {
    ChannelMixer::Sounds done = mixer_.Play(start.channel, std::move(start.sound), start.loop, at);
    for (auto& sound : done) retired_.push_back(std::move(sound));
}

void PulseOutput::OnTiming(pa_stream*, int, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    out->timingAsked_ = false;
    out->PlacePending();
}

void PulseOutput::PlacePending() {
    if (pending_.empty()) return;
    if (!StreamReady()) {
        for (PendingStart& start : pending_) Place(std::move(start), mixer_.NextFrame());
        pending_.clear();
        return;
    }
    const std::int64_t written = mixer_.NextFrame();
    const pa_timing_info* timing = pa_stream_get_timing_info(stream_);
    const std::int64_t queued = drained_ || (timing && !timing->playing) ? 0 : QueuedFrames();
    const std::int64_t at = CutFrame(written, queued, kCutMarginFrames);
    for (PendingStart& start : pending_) Place(std::move(start), at);
    pending_.clear();
    mixer_.Rewind(at);
    const std::int64_t from = mixer_.NextFrame();
    if (from < written) Write(std::size_t(written - from), -(written - from) * std::int64_t(kFrameBytes));
    // A request the silence left unanswered is answered now.
    Feed(pa_stream_writable_size(stream_));
}

}  // namespace

std::unique_ptr<SoundOutput> ConnectPulseOutput(ChannelMixer& mixer) {
    auto out = std::make_unique<PulseOutput>(mixer);
    if (!out->Connect()) return nullptr;
    return out;
}

}  // namespace backend::sdl

#else

namespace backend::sdl {

std::unique_ptr<SoundOutput> ConnectPulseOutput(ChannelMixer&) { return nullptr; }

}  // namespace backend::sdl

#endif
