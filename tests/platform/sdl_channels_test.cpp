#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <vector>

#include "platform/backend/sdl/sdl_channels.h"

using backend::SoundBuffer;
using backend::sdl::ChannelMixer;

namespace {

// A stereo sound whose left and right samples are given frame by frame.
std::shared_ptr<const SoundBuffer> Sound(std::vector<std::int16_t> interleaved) {
    auto s = std::make_shared<SoundBuffer>();
    s->samples = std::move(interleaved);
    return s;
}

std::vector<std::int16_t> Mixed(ChannelMixer& mixer, std::size_t frames) {
    std::vector<std::int16_t> out(frames * 2, 12345);  // garbage that must be overwritten
    mixer.Mix(out.data(), frames);
    return out;
}

using Samples = std::vector<std::int16_t>;

}  // namespace

TEST(SdlChannels, OneSoundPlaysOnceThenSilence) {
    ChannelMixer mixer;
    mixer.Play(0, Sound({1, -1, 2, -2, 3, -3}), false);
    EXPECT_EQ(Mixed(mixer, 5), (Samples{1, -1, 2, -2, 3, -3, 0, 0, 0, 0}));
    EXPECT_FALSE(mixer.Playing(0));
    EXPECT_EQ(Mixed(mixer, 2), (Samples{0, 0, 0, 0}));
}

TEST(SdlChannels, PositionCarriesAcrossBuffers) {
    ChannelMixer mixer;
    mixer.Play(1, Sound({1, 1, 2, 2, 3, 3, 4, 4}), false);
    EXPECT_EQ(Mixed(mixer, 3), (Samples{1, 1, 2, 2, 3, 3}));
    EXPECT_TRUE(mixer.Playing(1));
    EXPECT_EQ(Mixed(mixer, 2), (Samples{4, 4, 0, 0}));
}

TEST(SdlChannels, LoopWrapsWithinAndAcrossBuffers) {
    ChannelMixer mixer;
    mixer.Play(0, Sound({1, 1, 2, 2}), true);
    EXPECT_EQ(Mixed(mixer, 5), (Samples{1, 1, 2, 2, 1, 1, 2, 2, 1, 1}));
    EXPECT_EQ(Mixed(mixer, 2), (Samples{2, 2, 1, 1}));
    EXPECT_TRUE(mixer.Playing(0));
}

TEST(SdlChannels, EmptyOrMissingSoundsAreSilent) {
    ChannelMixer mixer;
    mixer.Play(0, Sound({}), true);  // an empty loop must not hang the callback
    mixer.Play(1, nullptr, true);
    EXPECT_EQ(Mixed(mixer, 2), (Samples{0, 0, 0, 0}));
    EXPECT_FALSE(mixer.Playing(0));
    EXPECT_FALSE(mixer.Playing(1));
}

TEST(SdlChannels, ChannelsAddAndClipTo16Bits) {
    ChannelMixer mixer;
    mixer.Play(0, Sound({30000, -30000, 100, -100, 32767, -32768}), false);
    mixer.Play(1, Sound({10000, -10000, 23, 200, 1, -1}), false);
    EXPECT_EQ(Mixed(mixer, 3), (Samples{32767, -32768, 123, 100, 32767, -32768}));
}

TEST(SdlChannels, PlayAndStopAffectOnlyTheirChannel) {
    ChannelMixer mixer;
    mixer.Play(0, Sound({5, 5, 6, 6}), false);
    mixer.Play(1, Sound({100, 100, 100, 100, 100, 100, 100, 100}), true);
    EXPECT_EQ(Mixed(mixer, 2), (Samples{105, 105, 106, 106}));
    // The replacing sound starts at its beginning; the other channel goes on.
    mixer.Play(0, Sound({1, 1, 2, 2}), false);
    EXPECT_EQ(Mixed(mixer, 3), (Samples{101, 101, 102, 102, 100, 100}));
    mixer.Stop(1);
    EXPECT_FALSE(mixer.Playing(1));
    EXPECT_EQ(Mixed(mixer, 1), (Samples{100, 100})) << "a stopped sound fades out";
}

// A cut sound fades out linearly over 132 frames (3 ms at 44.1 kHz) from the
// frame it is cut at: that frame at full strength, then 1/132 less a frame.
// A constant old sound of 1320 shows the gain: 1320, 1310, ..., 10, 0.
TEST(SdlChannels, ACutSoundFadesOutOver132Frames) {
    struct Case {
        const char* name;
        bool replaced;  // by a constant 7; else stopped
        bool looped;
    };
    for (const Case& c : {Case{"replaced", true, false}, Case{"stopped", false, false},
                          Case{"a looped sound replaced", true, true}}) {
        SCOPED_TRACE(c.name);
        ChannelMixer mixer;
        // The looped sound is 5 frames long: its fade goes on over its wraps.
        mixer.Play(0, Sound(Samples(c.looped ? 10 : 2000, 1320)), c.looped);
        Mixed(mixer, 3);
        if (c.replaced)
            mixer.Play(0, Sound(Samples(2000, 7)), false);
        else
            mixer.Stop(0);
        const Samples out = Mixed(mixer, 140);
        const int rest = c.replaced ? 7 : 0;
        EXPECT_EQ(out[0], 1320 + rest) << "the cut frame itself is not lowered";
        EXPECT_EQ(out[2], 1310 + rest);
        EXPECT_EQ(out[2 * 66], 660 + rest);
        EXPECT_EQ(out[2 * 131], 10 + rest);
        EXPECT_EQ(out[2 * 132], rest) << "the fade ends 132 frames after the cut";
        for (std::size_t i = 2; i < out.size(); ++i) {
            EXPECT_LE(std::abs(out[i] - out[i - 2]), 10) << "a step at frame " << i / 2;
        }
        EXPECT_EQ(out[2 * 139 + 1], rest);
    }
}

// Cuts that follow each other within a fade: every cut sound fades from its
// own cut, none stops dead.
TEST(SdlChannels, CutsWithinAFadeNeverStep) {
    ChannelMixer mixer;
    mixer.Play(0, Sound(Samples(2000, 13200)), false);
    Mixed(mixer, 1);
    mixer.Play(0, Sound(Samples(2000, -6600)), false);
    Samples out = Mixed(mixer, 40);
    mixer.Play(0, Sound(Samples(2000, 3000)), false);
    const Samples more = Mixed(mixer, 300);
    out.insert(out.end(), more.begin(), more.end());
    // The first fade: 13200 down by 100 a frame; the second: -6600 up by 50.
    EXPECT_EQ(out[0], 13200 - 6600);
    EXPECT_EQ(out[2 * 40], 13200 - 100 * 40 - 6600 + 3000);
    EXPECT_EQ(out[2 * 41], 13200 - 100 * 41 - 6600 + 50 + 3000);
    // Less the third sound's own start, no frame differs from the one before
    // by more than the first fade's 100 (the second's 50 goes the other way).
    auto fading = [&out](std::size_t frame) { return out[2 * frame] - (frame >= 40 ? 3000 : 0); };
    int largest = 0;
    for (std::size_t frame = 1; frame < out.size() / 2; ++frame)
        largest = std::max(largest, std::abs(fading(frame) - fading(frame - 1)));
    EXPECT_EQ(largest, 100);
    EXPECT_EQ(out.back(), 3000);
}

TEST(SdlChannels, ASoundThatHasEndedIsNotCutAgain) {
    ChannelMixer mixer;
    mixer.Play(0, Sound({900, 900}), false);
    Mixed(mixer, 4);
    mixer.Play(0, Sound({5, 5, 5, 5}), false);
    EXPECT_EQ(Mixed(mixer, 3), (Samples{5, 5, 5, 5, 0, 0}));
}

// A sound server may hold mixed frames nobody has heard yet: a sound started
// among them, and the frames from there mixed again, replaces what it holds.
TEST(SdlChannels, ASoundStartedAmongMixedFramesIsMixedAgainFromThere) {
    ChannelMixer mixer;
    mixer.Play(0, Sound(Samples(2000, 1320)), false);
    mixer.Play(1, Sound({1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8}), true);
    const Samples first = Mixed(mixer, 8);
    EXPECT_EQ(mixer.NextFrame(), 8);

    mixer.Play(0, Sound(Samples(2000, 20000)), false, 5);
    EXPECT_EQ(mixer.NextFrame(), 8) << "placing a sound mixes nothing";
    mixer.Rewind(5);
    EXPECT_EQ(mixer.NextFrame(), 5);
    const Samples again = Mixed(mixer, 5);
    // From frame 5: the old sound at full strength, then 1310, 1300, ...; the
    // new one from its start; channel 1's loop where it was (6, 7, 8, 1, 2).
    EXPECT_EQ(again, (Samples{1320 + 20000 + 6, 1320 + 20000 + 6, 1310 + 20000 + 7, 1310 + 20000 + 7,
                              1300 + 20000 + 8, 1300 + 20000 + 8, 1290 + 20000 + 1, 1290 + 20000 + 1,
                              1280 + 20000 + 2, 1280 + 20000 + 2}));
    EXPECT_EQ(mixer.NextFrame(), 10);
    EXPECT_EQ(first[2 * 4], 1320 + 5) << "frames before the start were mixed as before";
}

TEST(SdlChannels, RewindingGoesNoFurtherBackThanTheLastCutNorForward) {
    ChannelMixer mixer;
    mixer.Play(0, Sound(Samples(200, 10)), false);
    Mixed(mixer, 20);
    mixer.Play(0, Sound(Samples(200, 20)), false, 12);
    mixer.Rewind(3);
    EXPECT_EQ(mixer.NextFrame(), 12);
    mixer.Rewind(30);
    EXPECT_EQ(mixer.NextFrame(), 12);
    // A later start placed before the last cut is placed at it, where it
    // supersedes the second sound; the first fades from there.
    mixer.Play(0, Sound(Samples(200, 30)), false, 4);
    EXPECT_EQ(Mixed(mixer, 2), (Samples{10 + 30, 10 + 30, 9 + 30, 9 + 30}));
}

// A start among mixed frames supersedes a start later than it on the same
// channel: that sound was never heard, so it neither plays nor fades.
TEST(SdlChannels, AnEarlierStartDropsALaterUnheardOne) {
    ChannelMixer mixer;
    mixer.Play(0, Sound(Samples(200, 1)), false);
    Mixed(mixer, 10);
    mixer.Play(0, Sound(Samples(200, 100)), false, 10);
    mixer.Play(0, Sound(Samples(200, 20)), false, 10);
    EXPECT_EQ(Mixed(mixer, 1), (Samples{21, 21}));
}

TEST(SdlChannels, SoundsAreGivenBackOnceTheirFadeIsOver) {
    ChannelMixer mixer;
    auto first = Sound(Samples(2000, 3));
    auto second = Sound(Samples(2000, 4));
    EXPECT_TRUE(mixer.Play(0, first, false).empty());
    Mixed(mixer, 10);
    EXPECT_TRUE(mixer.Play(0, second, false).empty()) << "the first still fades";
    Mixed(mixer, 131);
    EXPECT_TRUE(mixer.Play(1, Sound({1, 1}), false).empty()) << "one frame of the fade is left";
    Mixed(mixer, 1);
    const ChannelMixer::Sounds done = mixer.Play(1, nullptr, false);
    ASSERT_EQ(done.size(), 2u) << "the first sound and channel 1's, both over";
    EXPECT_TRUE(done[0] == first || done[1] == first);
    EXPECT_TRUE(mixer.Playing(0));
}

TEST(SdlChannels, ChannelsOutsideTheTwoAreIgnored) {
    ChannelMixer mixer;
    auto s = Sound({7, 7});
    EXPECT_EQ(mixer.Play(2, s, false), ChannelMixer::Sounds{s});
    EXPECT_EQ(mixer.Play(-1, s, true), ChannelMixer::Sounds{s});
    EXPECT_FALSE(mixer.Playing(2));
    EXPECT_EQ(Mixed(mixer, 1), (Samples{0, 0}));
}

TEST(SdlChannels, FirstMixOfEachNewSoundIsStamped) {
    ChannelMixer mixer;
    EXPECT_EQ(mixer.FirstMixedNs(), 0);
    Mixed(mixer, 4);
    EXPECT_EQ(mixer.FirstMixedNs(), 0) << "silence is not a sound reaching the device";

    mixer.Play(0, Sound(Samples(64, 1)), false);
    EXPECT_EQ(mixer.FirstMixedNs(), 0) << "stamped when mixed, not when started";
    Mixed(mixer, 4);
    const std::int64_t first = mixer.FirstMixedNs();
    EXPECT_GT(first, 0);
    Mixed(mixer, 4);
    EXPECT_EQ(mixer.FirstMixedNs(), first) << "the same sound going on is not new";

    mixer.Play(1, Sound(Samples(64, 1)), false);
    Mixed(mixer, 4);
    EXPECT_GE(mixer.FirstMixedNs(), first);
    EXPECT_NE(mixer.FirstMixedNs(), first);
}

// The audio thread's wait while nothing plays: Mix called from another
// thread, as the device's callback is.
namespace {
using namespace std::chrono_literals;

std::int64_t SteadyNs(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

std::future<Samples> MixOnAnotherThread(ChannelMixer& mixer, std::size_t frames) {
    return std::async(std::launch::async, [&mixer, frames] { return Mixed(mixer, frames); });
}
}  // namespace

TEST(SdlChannels, SilentMixWaitsForTheNextSoundOnceWaitingIsOn) {
    ChannelMixer mixer;
    mixer.WaitWhileSilent(0);
    std::future<Samples> mixed = MixOnAnotherThread(mixer, 3);
    EXPECT_EQ(mixed.wait_for(100ms), std::future_status::timeout) << "nothing plays: no buffer of silence";
    mixer.Play(1, Sound({4, 4, 5, 5}), false);
    ASSERT_EQ(mixed.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(mixed.get(), (Samples{4, 4, 5, 5, 0, 0}));
}

TEST(SdlChannels, MixGoesOnWithoutWaitingWhileASoundPlaysOrBeforeTheStart) {
    struct Case {
        const char* name;
        bool looped;
        std::int64_t waitFromNs;  // steady-clock time waiting starts
    };
    const std::int64_t later = SteadyNs(std::chrono::steady_clock::now() + 1h);
    for (const Case& c : {Case{"a loop at its end wraps on", true, 0}, Case{"before the start, silence", false, later}}) {
        SCOPED_TRACE(c.name);
        ChannelMixer mixer;
        mixer.WaitWhileSilent(c.waitFromNs);
        if (c.looped) {
            mixer.Play(0, Sound({1, 1, 2, 2}), true);
            Mixed(mixer, 2);  // exactly to the loop's end
        }
        std::future<Samples> mixed = MixOnAnotherThread(mixer, 2);
        ASSERT_EQ(mixed.wait_for(5s), std::future_status::ready);
        EXPECT_EQ(mixed.get(), c.looped ? (Samples{1, 1, 2, 2}) : (Samples{0, 0, 0, 0}));
    }
}

TEST(SdlChannels, ReleaseEndsTheWaitAndEveryLaterOne) {
    ChannelMixer mixer;
    mixer.WaitWhileSilent(0);
    std::future<Samples> mixed = MixOnAnotherThread(mixer, 2);
    EXPECT_EQ(mixed.wait_for(50ms), std::future_status::timeout);
    mixer.Release();
    ASSERT_EQ(mixed.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(mixed.get(), (Samples{0, 0, 0, 0}));
    std::future<Samples> again = MixOnAnotherThread(mixer, 1);
    ASSERT_EQ(again.wait_for(5s), std::future_status::ready) << "a closing device is never kept waiting";
}
