// The two sound channels of the SDL backend, mixed into the device's buffer.
// No SDL here: the sound output calls Mix, the program's Play and Stop reach
// it through the output; the mixer's own lock keeps them apart.
//
// Sounds are placed on the output's frame count: a sound started at output
// frame S plays its own frame i - S at output frame i. So frames mixed
// already can be mixed again after a sound started or stopped among them
// (Rewind), for a sound server that still holds frames nobody has heard yet.
// A sound that is cut, by another started on its channel or by Stop, fades
// out over FadeFrames from the frame it is cut at instead of stopping dead.
// While nothing plays the mixing can be made to wait, so that a silent
// program costs nothing.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/backend/backend.h"

namespace backend::sdl {

class ChannelMixer {
public:
    static constexpr int kChannels = 2;
    // A cut sound's fade: 3 ms at 44.1 kHz.
    static constexpr std::int64_t kFadeFrames = 132;

    using Sounds = std::vector<std::shared_ptr<const SoundBuffer>>;

    // Starts `sound` on `channel` at output frame `at`, cutting what the
    // channel plays from there; a null sound only cuts. `at` is at most the
    // next frame Mix gives (later is taken as that); frames from `at` on that
    // were mixed already change only once mixed again. Returns the sounds
    // the mixer no longer needs, so that the caller lets them go after
    // unlocking, not inside the audio thread's lock.
    Sounds Play(int channel, std::shared_ptr<const SoundBuffer> sound, bool loop, std::int64_t at);
    // The same from the next frame Mix gives.
    Sounds Play(int channel, std::shared_ptr<const SoundBuffer> sound, bool loop);
    Sounds Stop(int channel) { return Play(channel, nullptr, false); }

    // Fills `frames` interleaved stereo frames from NextFrame() on and moves
    // NextFrame() past them: the channels summed, clipped to 16 bits,
    // silence where nothing plays. A looped sound wraps; a finished one stays
    // silent until it is replaced. Once silent waiting is on, a call while
    // nothing sounds from NextFrame() on first waits for a sound (or
    // Release).
    void Mix(std::int16_t* out, std::size_t frames);
    // The frame the next Mix begins with: the frames mixed so far.
    std::int64_t NextFrame() const;
    // Makes the next Mix begin at `frame` again (not before the frames
    // still kept for it: those of the last cut onwards).
    void Rewind(std::int64_t frame);
    // Whether any sound is heard from `frame` on.
    bool SoundingFrom(std::int64_t frame) const;

    // From the steady-clock time fromNs on, Mix waits while nothing plays.
    // Before it, silence is mixed: a sound server wants a steady stream in
    // its first seconds, or it takes a second of it at once and then asks
    // for nothing for two.
    void WaitWhileSilent(std::int64_t fromNs);
    // Ends a wait in Mix and every later one: the device is closing.
    void Release();

    // Whether the sound last started on `channel` is heard at NextFrame().
    bool Playing(int channel) const;

    // Steady-clock nanoseconds at which Mix last began a sound just started
    // (0 before the first): how a benchmark sees the latency from Play to
    // the device.
    std::int64_t FirstMixedNs() const { return firstMixedNs_.load(std::memory_order_acquire); }

private:
    static constexpr std::int64_t kNever = INT64_MAX;

    struct Voice {
        std::shared_ptr<const SoundBuffer> sound;
        std::int64_t start = 0;     // the output frame of the sound's first frame
        std::int64_t cut = kNever;  // the output frame its fade begins at
        bool loop = false;
        bool stamped = false;       // its start has been mixed
    };

    static std::int64_t Frames(const Voice& voice);
    // The first output frame the voice is silent from for good.
    static std::int64_t End(const Voice& voice);
    void AddVoice(const Voice& voice, std::int64_t from, std::size_t frames);
    bool SoundingFromLocked(std::int64_t frame) const;
    bool MayWait() const;

    mutable std::mutex lock_;
    std::condition_variable played_;
    std::array<std::vector<Voice>, kChannels> voices_;  // each channel's, oldest first
    std::int64_t next_ = 0;
    std::int64_t keptFrom_ = 0;  // Rewind goes back no further
    std::vector<std::int32_t> sum_;
    std::int64_t waitFromNs_ = -1;  // negative: never wait
    bool released_ = false;
    std::atomic<std::int64_t> firstMixedNs_{0};
};

}  // namespace backend::sdl
