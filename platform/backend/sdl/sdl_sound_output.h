// Where the SDL backend's two channels are heard. With a PulseAudio server
// the backend keeps a stream of its own with it (sdl_pulse_output.h): SDL's
// device can neither replace frames the server already holds nor let the
// server rest cheaply (paused it streams silence; closed and opened again it
// costs a connection and a thread for each sound). Elsewhere SDL's audio
// device plays the mixer, or nothing when no device opens.
#pragma once

#include <memory>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/sdl/sdl_channels.h"

namespace backend::sdl {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Starts `sound` on `channel` (a null sound stops it), replacing what
    // the channel plays.
    virtual void Play(int channel, std::shared_ptr<const SoundBuffer> sound, bool loop) = 0;
    // The audio driver heard through; empty when silent.
    virtual std::string Driver() const = 0;
};

// The PulseAudio server where one answers and SDL_AUDIODRIVER names no other
// driver, else SDL's device. Says in one line when there is no sound at all.
std::unique_ptr<SoundOutput> OpenSoundOutput(ChannelMixer& mixer);

}  // namespace backend::sdl
