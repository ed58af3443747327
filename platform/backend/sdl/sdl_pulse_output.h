// The SDL backend's own stream with a PulseAudio server. No SDL here.
//
// The server is fed what the mixer mixes when it asks. While nothing plays,
// nothing is fed, and after a second of it the stream is closed, so that the
// server has nothing to do for the program; the next sound opens a new one.
// A sound started while the server still holds frames
// nobody has heard is written over them, from a little after the frame now
// heard: it is heard within a few milliseconds, the sound it replaces fading
// out from there. Silence is fed for the first seconds, so that the server's
// start-up stall falls on the splash.
#pragma once

#include <memory>

#include "platform/backend/sdl/sdl_sound_output.h"

namespace backend::sdl {

// Null when no server answers (or the program was built without
// PulseAudio's client library).
std::unique_ptr<SoundOutput> ConnectPulseOutput(ChannelMixer& mixer);

}  // namespace backend::sdl
