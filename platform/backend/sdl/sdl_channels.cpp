/*
 * Mixes the sound channels into interleaved 16-bit stereo frames, numbered by a running frame
 * count. Play puts a voice on a channel at a frame and fades out what the channel already sounds;
 * Mix sums every voice over the next block into the output, advances next_, and may sleep on
 * played_ while nothing sounds. Both hold lock_. Play hands back the buffers it drops instead of
 * freeing them. Rewind lets frames already mixed be mixed again, down to keptFrom_, the frame the
 * latest Play fixed.
 */
#include "platform/backend/sdl/sdl_channels.h"

#include <algorithm>
#include <chrono>

namespace backend::sdl {

namespace {
std::int64_t SteadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

// Samples are left/right pairs, so a frame is two of them; a voice without a sound has no frames.
std::int64_t ChannelMixer::Frames(const Voice& voice) {
    return voice.sound ? std::int64_t(voice.sound->samples.size() / 2) : 0;
}

// The first frame after the voice: its own end, none while looping, and at most kFadeFrames past a
// cut. Example: start 100 with 50 frames ends at 150; cut at 120, it ends at the lesser of 150 and
// 120 + kFadeFrames.
std::int64_t ChannelMixer::End(const Voice& voice) {
    const std::int64_t frames = Frames(voice);
    if (frames == 0) return voice.start;
    const std::int64_t played = voice.loop ? kNever : voice.start + frames;
    const std::int64_t faded = voice.cut == kNever ? kNever : voice.cut + kFadeFrames;
    return std::min(played, faded);
}

ChannelMixer::Sounds ChannelMixer::Play(int channel, std::shared_ptr<const SoundBuffer> sound, bool loop,
                                        std::int64_t at) {
    Sounds done;
    // An unknown channel takes nothing; the sound goes straight back to the caller.
    if (channel < 0 || channel >= kChannels) {
        if (sound) done.push_back(std::move(sound));
        return done;
    }
    std::lock_guard<std::mutex> hold(lock_);
    // A start before keptFrom_ or past the next frame to mix is moved into that span; keptFrom_
    // then stops Rewind from going behind it.
    at = std::clamp(at, keptFrom_, next_);
    keptFrom_ = at;
    for (auto& voices : voices_) {
        // Voices over before `at` are never mixed again.
        auto over = std::stable_partition(voices.begin(), voices.end(), [at](const Voice& v) { return End(v) > at; });
        for (auto v = over; v != voices.end(); ++v) done.push_back(std::move(v->sound));
        voices.erase(over, voices.end());
    }
    auto& voices = voices_[std::size_t(channel)];
    // A voice that starts at `at` or later has not been heard: it goes. One
    // heard before fades out from `at` (or from where it was cut before).
    auto unheard = std::stable_partition(voices.begin(), voices.end(), [at](const Voice& v) { return v.start < at; });
    for (auto v = unheard; v != voices.end(); ++v) done.push_back(std::move(v->sound));
    voices.erase(unheard, voices.end());
    // A cut made earlier stays, so a second stop does not restart the fade.
    for (Voice& v : voices) v.cut = std::min(v.cut, at);
    // An empty sound adds no voice, so it only stops the channel, as a null one does.
    if (sound && !sound->samples.empty()) {
        voices.push_back(Voice{std::move(sound), at, kNever, loop, false});
        // Wakes a Mix that waits in silence.
        played_.notify_all();
    } else if (sound) {
        done.push_back(std::move(sound));
    }
    return done;
}

ChannelMixer::Sounds ChannelMixer::Play(int channel, std::shared_ptr<const SoundBuffer> sound, bool loop) {
    // kNever is clamped down to next_, so the sound starts at the next frame mixed.
    return Play(channel, std::move(sound), loop, kNever);
}

std::int64_t ChannelMixer::NextFrame() const {
    std::lock_guard<std::mutex> hold(lock_);
    return next_;
}

void ChannelMixer::Rewind(std::int64_t frame) {
    std::lock_guard<std::mutex> hold(lock_);
    // Only backwards, and never before keptFrom_.
    next_ = std::clamp(frame, keptFrom_, next_);
}

bool ChannelMixer::SoundingFromLocked(std::int64_t frame) const {
    for (const auto& voices : voices_)
        for (const Voice& v : voices)
            if (End(v) > frame) return true;
    return false;
}

bool ChannelMixer::SoundingFrom(std::int64_t frame) const {
    std::lock_guard<std::mutex> hold(lock_);
    return SoundingFromLocked(frame);
}

bool ChannelMixer::Playing(int channel) const {
    if (channel < 0 || channel >= kChannels) return false;
    std::lock_guard<std::mutex> hold(lock_);
    const auto& voices = voices_[std::size_t(channel)];
    // Only the latest voice counts; a cut one is fading out, not playing.
    return !voices.empty() && voices.back().cut == kNever && End(voices.back()) > next_;
}

// A negative waitFromNs_ never lets Mix wait; otherwise it may from that steady-clock time on,
// until Release.
bool ChannelMixer::MayWait() const { return !released_ && waitFromNs_ >= 0 && SteadyNowNs() >= waitFromNs_; }

void ChannelMixer::WaitWhileSilent(std::int64_t fromNs) {
    std::lock_guard<std::mutex> hold(lock_);
    waitFromNs_ = fromNs;
}

void ChannelMixer::Release() {
    std::lock_guard<std::mutex> hold(lock_);
    released_ = true;
    played_.notify_all();
}

void ChannelMixer::Mix(std::int16_t* out, std::size_t frames) {
    std::unique_lock<std::mutex> hold(lock_);
    // With nothing sounding, the caller blocks here until a Play or Release; the wait frees lock_
    // meanwhile.
    if (!SoundingFromLocked(next_) && MayWait())
        played_.wait(hold, [this] { return released_ || SoundingFromLocked(next_); });
    sum_.assign(frames * 2, 0);
    for (auto& voices : voices_) {
        for (Voice& v : voices) {
            // Records once per voice when the block holding its start frame was mixed.
            if (!v.stamped && v.start >= next_ && v.start < next_ + std::int64_t(frames)) {
                v.stamped = true;
                firstMixedNs_.store(SteadyNowNs(), std::memory_order_release);
            }
            AddVoice(v, next_, frames);
        }
    }
    // The sums are 32-bit, so overlapping voices may pass the 16-bit range before this clamp.
    for (std::size_t i = 0; i < frames * 2; ++i) out[i] = std::int16_t(std::clamp(sum_[i], -32768, 32767));
    next_ += std::int64_t(frames);
}

void ChannelMixer::AddVoice(const Voice& voice, std::int64_t from, std::size_t frames) {
    const std::int64_t total = Frames(voice);
    const std::int64_t begin = std::max(from, voice.start);
    const std::int64_t end = std::min(from + std::int64_t(frames), End(voice));
    if (total == 0 || begin >= end) return;
    const std::int16_t* samples = voice.sound->samples.data();
    // Position in the sound, wrapping for loops: with 50 frames, start 100 and begin 260 it is 10.
    std::int64_t frame = (begin - voice.start) % total;
    for (std::int64_t at = begin; at < end; ++at, ++frame) {
        if (frame == total) frame = 0;
        std::int32_t* to = &sum_[std::size_t(at - from) * 2];
        const std::int16_t* in = samples + frame * 2;
        if (at < voice.cut) {
            to[0] += in[0];
            to[1] += in[1];
        } else {
            // Full at the cut itself, down by 1/kFadeFrames a frame after it.
            const std::int32_t gain = std::int32_t(voice.cut + kFadeFrames - at);
            // Integer division: at cut + 1 the sample is scaled by kFadeFrames - 1 over
            // kFadeFrames, rounded toward zero.
            to[0] += in[0] * gain / std::int32_t(kFadeFrames);
            to[1] += in[1] * gain / std::int32_t(kFadeFrames);
        }
    }
}

}  // namespace backend::sdl
