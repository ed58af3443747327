// When a sound server's stream is fed and kept, and where a started sound
// begins among the frames the server already holds: the decisions of the
// sound output, on the steady clock and the output's frame count, without
// the server.
#pragma once

#include <algorithm>
#include <cstdint>

namespace backend::sdl {

// Silence is fed until the start-up period ends, so that a sound server's
// start-up stall falls on the splash. After it nothing is fed while nothing
// plays, and once nothing has played for the idle time the stream may be
// closed: the server then has nothing to do for the program.
class StreamIdleRule {
public:
    StreamIdleRule(std::int64_t feedSilenceUntilNs, std::int64_t idleNs)
        : feedSilenceUntilNs_(feedSilenceUntilNs), idleNs_(idleNs) {}

    // The server asks for frames: whether to give them (silence where
    // nothing sounds). Notes when the silence began.
    bool Answer(bool sounding, std::int64_t nowNs) {
        if (sounding || nowNs < feedSilenceUntilNs_) {
            silentSinceNs_ = -1;
            return true;
        }
        if (silentSinceNs_ < 0) silentSinceNs_ = nowNs;
        return false;
    }
    // A sound was started: the silence is over.
    void Sounded() { silentSinceNs_ = -1; }
    // When the stream may be closed: -1 while something plays or is fed.
    std::int64_t CloseAtNs() const { return silentSinceNs_ < 0 ? -1 : silentSinceNs_ + idleNs_; }
    bool MayClose(std::int64_t nowNs) const { return silentSinceNs_ >= 0 && nowNs >= CloseAtNs(); }

private:
    std::int64_t feedSilenceUntilNs_;
    std::int64_t idleNs_;
    std::int64_t silentSinceNs_ = -1;
};

// The output frame a started sound begins at when `written` frames have gone
// to the server and `queued` of them are not heard yet (negative: not
// known): the first frame not heard yet, `margin` frames later so that the
// server can still replace it once told. Never after `written`: with
// nothing queued the sound begins with the next frame written.
inline std::int64_t CutFrame(std::int64_t written, std::int64_t queued, std::int64_t margin) {
    if (queued < 0) return written;
    return std::clamp(written - queued + margin, std::int64_t(0), written);
}

}  // namespace backend::sdl
