#include "platform/backend/sdl/sdl_sound_output.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/backend/sdl/sdl_pulse_output.h"
#include "platform/backend/sdl/sdl_sound_device.h"

namespace backend::sdl {

namespace {

// SDL's sound device, playing what the mixer mixes; silent when no device
// could be opened. It is opened once, as the backend starts, and kept open
// for the whole run: a sound server may take the first second or so of a
// new stream at once and then ask for nothing for up to two seconds, so a
// sound started then is late. Opened at the start, that time falls on the
// silent splash. After it the callback waits while nothing plays: no buffers
// of silence go to the device, and the next sound starts with the next
// buffer.
class SdlDeviceOutput final : public SoundOutput {
public:
    explicit SdlDeviceOutput(ChannelMixer& mixer) : mixer_(mixer) {
        QuietenSoundLibrary();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            SaySoundIsOff();
            return;
        }
        SDL_AudioSpec want{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        // 512 frames are 11.6 ms: a sound started by a click reaches the
        // device within one buffer.
        want.samples = 512;
        want.callback = &SdlDeviceOutput::Fill;
        want.userdata = &mixer;
        // No obtained spec: SDL converts to whatever the device takes.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (device_ == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            SaySoundIsOff();
            return;
        }
        SDL_PauseAudioDevice(device_, 0);
        const auto steadyFrom = (std::chrono::steady_clock::now() + kSteadyStart).time_since_epoch();
        mixer.WaitWhileSilent(std::chrono::duration_cast<std::chrono::nanoseconds>(steadyFrom).count());
    }
    SdlDeviceOutput(const SdlDeviceOutput&) = delete;
    SdlDeviceOutput& operator=(const SdlDeviceOutput&) = delete;
    ~SdlDeviceOutput() override {
        if (device_ == 0) return;
        mixer_.Release();
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void Play(int channel, std::shared_ptr<const SoundBuffer> sound, bool loop) override {
        // The sounds the mixer is done with are let go here, outside its lock.
        ChannelMixer::Sounds done = mixer_.Play(channel, std::move(sound), loop);
    }
    std::string Driver() const override { return device_ != 0 ? SDL_GetCurrentAudioDriver() : ""; }

private:
    // The sound server's start-up, fed a steady stream of silence.
    static constexpr std::chrono::seconds kSteadyStart{3};

    static void Fill(void* mixer, Uint8* stream, int len) {
        static_cast<ChannelMixer*>(mixer)->Mix(reinterpret_cast<std::int16_t*>(stream),
                                               std::size_t(len) / (2 * sizeof(std::int16_t)));
    }

    ChannelMixer& mixer_;
    SDL_AudioDeviceID device_ = 0;
};

// SDL_AUDIODRIVER, when set, names the one driver to use.
bool PulseAudioAllowed() {
    const char* named = std::getenv("SDL_AUDIODRIVER");
    if (!named || !*named) return true;
    const std::string driver = named;
    return driver == "pulseaudio" || driver == "pulse";
}

}  // namespace

std::unique_ptr<SoundOutput> OpenSoundOutput(ChannelMixer& mixer) {
    if (PulseAudioAllowed()) {
        if (auto pulse = ConnectPulseOutput(mixer)) return pulse;
    }
    return std::make_unique<SdlDeviceOutput>(mixer);
}

}  // namespace backend::sdl
