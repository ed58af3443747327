/*
 * Exercises the sound path from bytes to device. DecodeWav turns WAV data into 16-bit samples in
 * the device format, or refuses it. LoadSoundFile keeps decoded sounds in a byte-budgeted cache
 * whose total CachedSoundBytes reports, and sndPlaySoundA plays them on channel 0 according to its
 * flags, while TMediaPlayer plays on channel 1. Fake and headless backends replace the device:
 * tests move their clocks by hand or through a synchronous wait, and read back the plays, stops,
 * sleeps and text notices they record. The installed backend outlives a single test, so tests
 * install a fresh one and stop whatever an earlier test left playing.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/backend/headless/headless.h"
#include "platform/backend/sdl/sdl_channels.h"
#include "platform/core/exceptions.h"
#include "platform/media/mediaplayer.h"
#include "platform/media/sound.h"
#include "platform/media/sound_file.h"
#include "tests/platform/media_test_support.h"

using namespace media_test;

namespace {

// expectedMs is frames divided by rate, for example 5513 / 11025 = 500.05 ms, which the 2 ms
// tolerance below accepts.
struct WavCase {
    const char* name;
    unsigned format, bits, channels;
    std::uint32_t rate, frames, expectedMs;
};

TEST(MediaWav, DecodesEveryVariantToDeviceFormatWithItsDuration) {
    const WavCase cases[] = {
        {"pcm8 mono 11025", kWavPcm, 8, 1, 11025, 11025, 1000},
        {"pcm8 stereo 22050", kWavPcm, 8, 2, 22050, 11025, 500},
        {"pcm16 mono 11025", kWavPcm, 16, 1, 11025, 5513, 500},
        {"pcm16 stereo 22050", kWavPcm, 16, 2, 22050, 44100, 2000},
        {"pcm16 stereo 44100", kWavPcm, 16, 2, 44100, 4410, 100},
        {"a-law mono 8000", kWavALaw, 8, 1, 8000, 8000, 1000},
        {"u-law stereo 11025", kWavMuLaw, 8, 2, 11025, 2756, 250},
        {"pcm8 mono at the lowest rate", kWavPcm, 8, 1, 1000, 500, 500},
        {"pcm16 stereo at the highest rate", kWavPcm, 16, 2, 192000, 19200, 100},
    };
    for (const WavCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = MakeWav(c.format, c.bits, c.channels, c.rate, c.frames);
        media::SoundPtr sound = media::DecodeWav(bytes.data(), bytes.size());
        ASSERT_TRUE(sound);
        EXPECT_NEAR(double(sound->DurationMs()), double(c.expectedMs), 2.0);
        // The device samples are stereo, so their count is even whatever channel count the file
        // had.
        EXPECT_EQ(sound->samples.size() % 2, 0u);
        int loudest = 0;
        for (auto s : sound->samples) loudest = std::max(loudest, std::abs(int(s)));
        EXPECT_GT(loudest, 1000) << "the square wave must survive the conversion";
    }
}

TEST(MediaWav, DecodesAdpcmBlockByBlock) {
    // 22 blocks at 11025 Hz: 11000 samples (MS) or 11110 (IMA).
    for (auto [format, ms] : {std::pair{kWavMsAdpcm, 997.7}, std::pair{kWavImaAdpcm, 1007.7}}) {
        SCOPED_TRACE(format);
        // The MS blocks here decode to 500 samples each and the IMA blocks to 505, so 22 blocks
        // give 11000 / 11025 = 997.7 ms and 11110 / 11025 = 1007.7 ms.
        const auto bytes = MakeAdpcmWav(format, 11025, 22);
        media::SoundPtr sound = media::DecodeWav(bytes.data(), bytes.size());
        ASSERT_TRUE(sound);
        EXPECT_NEAR(double(sound->DurationMs()), ms, 2.0);
    }
}

TEST(MediaWav, RejectsWhatIsNoSound) {
    auto good = MakeWavMs(100);
    // Twenty bytes end just before the encoding field at offset 20 of the standard WAV layout,
    // which badFormat patches below.
    std::vector<std::uint8_t> truncatedHeader(good.begin(), good.begin() + 20);
    std::vector<std::uint8_t> notRiff = good;
    notRiff[0] = 'X';
    std::vector<std::uint8_t> badFormat = good;
    badFormat[20] = 0x55;  // an encoding nobody decodes here
    badFormat[21] = 0x55;
    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"empty", {}}, {"truncated header", truncatedHeader}, {"not RIFF", notRiff}, {"unknown encoding", badFormat}};
    for (auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(media::DecodeWav(bytes.data(), bytes.size()));
    }
}

// Writes v little-endian, as WAV size fields are stored, over the four bytes at `at`. b is taken
// by value, so the source stays intact, and at + 4 must lie within it.
std::vector<std::uint8_t> Patched32(std::vector<std::uint8_t> b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    return b;
}

std::vector<std::uint8_t> Joined(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A chunk header whose size field claims `claimed` bytes while only `present` zero bytes follow
// it, used to build chunks that run past the file.
std::vector<std::uint8_t> Chunk(const char* id, std::uint32_t claimed, std::size_t present) {
    std::vector<std::uint8_t> c;
    PutFourCC(c, id);
    Put32(c, claimed);
    c.resize(8 + present, 0);
    return c;
}

// Damaged and hostile files are refused before a decoder allocates what
// their headers claim: a-law at 1 Hz asked for about 1 GB of device samples,
// and the 68-byte file (a header hidden at offset 16 behind a "WAVE" start)
// for a 4 GB data chunk.
TEST(MediaWav, RefusesDamagedStructureAndImpossibleFormats) {
    const auto good = MakeWavMs(100);  // 44-byte header, data from 36
    auto withRiffSize = [&](std::uint32_t size) { return Patched32(good, 4, size); };
    auto hiddenHeader = [] {
        std::vector<std::uint8_t> f;
        PutFourCC(f, "WAVE");
        PutFourCC(f, "JUNK");
        Put32(f, 16);
        Put32(f, 0);
        // The real file is 44 header bytes plus 8 data bytes, so the 16-byte prefix makes 68 in
        // all; its data size at offset 40 is made to claim 0xFFFFFFF0.
        auto real = Patched32(MakeWav(kWavPcm, 8, 1, 8000, 8), 40, 0xFFFFFFF0);
        return Joined(f, real);
    }();
    // Dropping the last 100 bytes leaves the data size field claiming more bytes than remain.
    std::vector<std::uint8_t> cut(good.begin(), good.end() - 100);
    std::vector<std::uint8_t> dataFirst = Patched32(good, 12, 0x61746164);  // "data"
    // The case names give the limits: 1000 to 192000 Hz and one or two channels. In the last row,
    // 400000 frames at 1000 Hz are 400 s, or 400 × 176400 = 70,560,000 device bytes, past 64 MiB
    // (67,108,864).
    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"a-law at 1 Hz", MakeWav(kWavALaw, 8, 1, 1, 980)},
        {"rate below 1000", MakeWav(kWavPcm, 8, 1, 999, 500)},
        {"rate above 192000", MakeWav(kWavPcm, 8, 1, 192001, 500)},
        {"no channels", MakeWav(kWavPcm, 8, 0, 11025, 500)},
        {"three channels", MakeWav(kWavPcm, 8, 3, 11025, 500)},
        {"header at offset 16", hiddenHeader},
        {"data chunk past the file", cut},
        {"RIFF size past the file", withRiffSize(std::uint32_t(good.size()) + 2)},
        {"data before the format", dataFirst},
        {"chunk after the data past the file", Joined(withRiffSize(0x7FFFFFFF), Chunk("LIST", 0x7FFFFFF0, 4))},
        {"over 64 MB on the device", MakeWav(kWavPcm, 8, 1, 1000, 400000)},
    };
    // Pins the prefix length that the comment above the test relies on.
    EXPECT_EQ(hiddenHeader.size(), 68u);
    for (auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(media::DecodeWav(bytes.data(), bytes.size()));
    }
}

TEST(MediaWav, ToleratesAMissingLastPadByteAndBytesPastTheRiffExtent) {
    // An odd data chunk whose RIFF size counts the pad byte that is missing.
    auto odd = MakeWav(kWavPcm, 8, 1, 11025, 1103);
    // 1103 frames of 8-bit mono give an odd data size of 1103 bytes (100.04 ms). The RIFF size is
    // set to cover the whole built file before its last byte is dropped.
    odd = Patched32(odd, 4, std::uint32_t(odd.size() - 8));
    odd.pop_back();
    // A 4-byte LIST chunk and then three stray bytes that lie beyond the unchanged RIFF size.
    const auto trailing = Joined(Joined(MakeWavMs(100), Chunk("LIST", 4, 4)), {1, 2, 3});
    for (const auto& bytes : {odd, trailing}) {
        media::SoundPtr sound = media::DecodeWav(bytes.data(), bytes.size());
        ASSERT_TRUE(sound);
        EXPECT_NEAR(double(sound->DurationMs()), 100.0, 2.0);
    }
}

// The cache of decoded sounds: files of 2 s at 8000 Hz, 8-bit mono, each
// 352,800 bytes once decoded for the device (2 s of 44100 Hz stereo, 16 bit).
class MediaSoundCache : public ::testing::Test {
protected:
    static constexpr std::size_t kBudget = std::size_t(8) << 20;  // what the cache may keep
    // 2 s × 44100 frames × 2 channels × 2 bytes. The 8 MiB budget (8,388,608) holds 23 such sounds
    // (8,114,400) but not 24 (8,467,200).
    static constexpr std::size_t kDecodedBytes = 352800;

    std::string Sound(int n) {
        const std::string file = dir.File("s" + std::to_string(n) + ".wav");
        // Each file is written once per fixture, so a later call for the same n finds the same
        // file unchanged.
        if (!std::filesystem::exists(file)) WriteFile(file, Wav(n));
        return file;
    }
    // Each file's own tone, so that a sound given for another shows.
    static std::vector<std::uint8_t> Wav(int n) {
        auto bytes = MakeWav(kWavPcm, 8, 1, 8000, 16000);
        // Rewrites the data from byte 44 with a pattern that depends on n, kept within 80..176
        // around the 8-bit midpoint 0x80, so files decode to different samples.
        for (std::size_t i = 44; i < bytes.size(); ++i) bytes[i] = std::uint8_t(0x80 + (int(i) * (n + 1)) % 97 - 48);
        return bytes;
    }
    static media::SoundPtr Decoded(int n) {
        const auto bytes = Wav(n);
        return media::DecodeWav(bytes.data(), bytes.size());
    }
    TempDir dir;
};

TEST_F(MediaSoundCache, ManyDistinctSoundsKeepItWithinItsBudgetAndReplaysAreRight) {
    // Confirms the per-sound size that the budget arithmetic assumes; samples are 16-bit, hence
    // the × 2.
    ASSERT_EQ(Decoded(0)->samples.size() * 2, kDecodedBytes);
    // 60 sounds: 21 MB decoded.
    std::vector<media::SoundPtr> first;
    // first holds every pointer, so evicted sounds stay in memory though not in the cache; the
    // budget must hold after each single load.
    for (int n = 0; n < 60; ++n) {
        first.push_back(media::LoadSoundFile(Sound(n)));
        ASSERT_TRUE(first.back());
        ASSERT_LE(media::CachedSoundBytes(), kBudget) << n;
    }
    // The latest are kept: played again, they come from the cache.
    for (int n = 50; n < 60; ++n) EXPECT_EQ(media::LoadSoundFile(Sound(n)), first[std::size_t(n)]) << n;
    // The first were dropped: decoded again, and right.
    for (int n = 0; n < 3; ++n) {
        media::SoundPtr again = media::LoadSoundFile(Sound(n));
        ASSERT_TRUE(again);
        // A new pointer shows that sound n was decoded again. The sample checks show the new
        // decode matches both a direct decode and the first one.
        EXPECT_NE(again, first[std::size_t(n)]) << n;
        EXPECT_EQ(again->samples, Decoded(n)->samples) << n;
        EXPECT_EQ(again->samples, first[std::size_t(n)]->samples) << n;
    }
    EXPECT_LE(media::CachedSoundBytes(), kBudget);
}

TEST_F(MediaSoundCache, TheLeastRecentlyPlayedGoFirst) {
    // Sound 0 is played again after every fourth new sound; sound 1 never.
    const media::SoundPtr zero = media::LoadSoundFile(Sound(0));
    const media::SoundPtr one = media::LoadSoundFile(Sound(1));
    // Zero is reloaded no more than four new sounds after its last use, far below the 23 the
    // budget holds. One is never touched again, so it falls out as 58 newer sounds arrive.
    for (int n = 2; n < 60; ++n) {
        media::LoadSoundFile(Sound(n));
        if (n % 4 == 0) {
            EXPECT_EQ(media::LoadSoundFile(Sound(0)), zero) << n;
        }
    }
    EXPECT_EQ(media::LoadSoundFile(Sound(0)), zero);
    EXPECT_NE(media::LoadSoundFile(Sound(1)), one);
}

TEST_F(MediaSoundCache, ASoundLargerThanTheBudgetIsPlayedButNotKept) {
    std::vector<media::SoundPtr> kept;
    for (int n = 0; n < 5; ++n) kept.push_back(media::LoadSoundFile(Sound(n)));
    const std::size_t before = media::CachedSoundBytes();
    // 60 s: 10.6 MB decoded.
    WriteFile(dir.File("long.wav"), MakeWav(kWavPcm, 8, 1, 8000, 480000));
    media::SoundPtr longSound = media::LoadSoundFile(dir.File("long.wav"));
    ASSERT_TRUE(longSound);
    EXPECT_EQ(longSound->DurationMs(), 60000u);
    // The byte count is unchanged and the five earlier sounds are still hits, so the long sound
    // neither entered the cache nor evicted anything to make room.
    EXPECT_EQ(media::CachedSoundBytes(), before);
    for (int n = 0; n < 5; ++n) EXPECT_EQ(media::LoadSoundFile(Sound(n)), kept[std::size_t(n)]) << "pushed out";
}

// What the device plays is its own: a sound dropped from the cache while it
// plays goes on playing whole.
TEST_F(MediaSoundCache, APlayingSoundSurvivesItsEviction) {
    backend::sdl::ChannelMixer mixer;
    // Only a weak reference is kept here, so once the cache drops the buffer, the mixer's own
    // reference is what keeps it alive.
    const std::weak_ptr<const backend::SoundBuffer> playing = media::LoadSoundFile(Sound(0));
    mixer.Play(0, playing.lock(), false);
    for (int n = 1; n < 60; ++n) media::LoadSoundFile(Sound(n));
    // A different pointer for sound 0 shows the cache did drop it among 59 others.
    EXPECT_NE(media::LoadSoundFile(Sound(0)), playing.lock()) << "still kept: nothing was dropped";
    ASSERT_FALSE(playing.expired());
    const media::SoundPtr expected = Decoded(0);
    std::vector<std::int16_t> out(expected->samples.size());
    // out has one slot per sample, so half its size is the frame count. Mixing the lone channel
    // must reproduce the decoded samples exactly.
    mixer.Mix(out.data(), out.size() / 2);
    EXPECT_EQ(out, expected->samples);
}

// Nothing holds a decoded sound once it neither plays nor is kept: played
// sounds do not pile up however many are played (here on the headless
// backend, which the screen tests and the long runs play on).
TEST_F(MediaSoundCache, ASoundNeitherPlayingNorKeptIsFreed) {
    auto owned = std::make_unique<headless::HeadlessBackend>();
    // sndPlaySoundA plays through whichever backend is installed, so this replaces anything an
    // earlier test left.
    backend::Install(std::move(owned));
    ASSERT_EQ(sndPlaySoundA(Sound(0).c_str(), 3), 1);
    const std::weak_ptr<const backend::SoundBuffer> first = media::LoadSoundFile(Sound(0));
    // Each asynchronous play cuts the previous one, and the cache drops sound 0 among 59 others,
    // so nothing still owns the first buffer.
    for (int n = 1; n < 60; ++n) ASSERT_EQ(sndPlaySoundA(Sound(n).c_str(), 3), 1);
    EXPECT_TRUE(first.expired());
    // Stops the last sound so that no buffer outlives the test on the installed backend.
    sndPlaySoundA(nullptr, 3);
}

class MediaSound : public ::testing::Test {
protected:
    void SetUp() override {
        if (backend::Installed()) sndPlaySoundA(nullptr, 3);  // left over when the suite runs in one process
        // fake points into the installed backend; any test that installs another must refresh it,
        // as the loops below do.
        fake = &InstallFakeBackend();
        WriteFile(dir.File("long.wav"), MakeWavMs(2000));
        WriteFile(dir.File("short.wav"), MakeWavMs(300));
        longWav = dir.File("long.wav");
        shortWav = dir.File("short.wav");
    }
    FakeBackend* fake = nullptr;
    TempDir dir;
    std::string longWav, shortWav;
};

// A second call while (or after) a first sound plays.
struct SecondCallCase {
    const char* name;
    UINT firstFlags;
    std::uint32_t after;       // ms after the first start
    // True makes the second call pass a null name, which stops instead of playing.
    bool secondIsNil;
    UINT secondFlags;
    BOOL expectedResult;
    // Device plays by the end of the case, the first one included.
    std::size_t expectedPlays;
    const char* expectedNotice;  // a notice the second call must give
    // Whether the second call stopped the device exactly once; firstStillPlays is checked only
    // when true.
    bool stopsTheDevice;
    bool firstStillPlays;
};

TEST_F(MediaSound, SecondCallFollowsTheFlagRules) {
    // By the case names, 3 is asynchronous, 11 loops and 0x13 adds no-stop, which drops the call
    // only while something plays. 2500 ms is past the 2000 ms of long.wav, so by then the first
    // has ended and the call goes through.
    const SecondCallCase cases[] = {
        {"async cuts what plays", 3, 500, false, 3, 1, 2, "sound stop ch0 flags=3", true, false},
        {"no-stop is dropped while a sound plays", 3, 500, false, 0x13, 0, 1, "sound drop ch0 flags=19", false, true},
        {"no-stop is dropped while a loop plays", 11, 60000, false, 0x13, 0, 1, "sound drop ch0 flags=19", false, true},
        {"no-stop plays once the first has ended", 3, 2500, false, 0x13, 1, 2, "sound end ch0 flags=3", false, false},
        {"nil with 3 stops", 3, 500, true, 3, 1, 1, "sound stop ch0 flags=3", true, false},
        {"nil with 0 stops a loop", 11, 9000, true, 0, 1, 1, "sound stop ch0 flags=11", true, false},
    };
    for (const SecondCallCase& c : cases) {
        SCOPED_TRACE(c.name);
        sndPlaySoundA(nullptr, 3);  // what the previous case left playing
        // A fresh fake per case, so the plays, stops, sleeps and notices below count this case
        // alone.
        fake = &InstallFakeBackend();
        ASSERT_EQ(sndPlaySoundA(longWav.c_str(), c.firstFlags), 1);
        fake->now += c.after;
        BOOL result = c.secondIsNil ? sndPlaySoundA(nullptr, c.secondFlags) : sndPlaySoundA(shortWav.c_str(), c.secondFlags);
        EXPECT_EQ(result, c.expectedResult);
        EXPECT_EQ(fake->plays.size(), c.expectedPlays);
        // NoticesStarting matches by prefix, so only the kind, channel and flags of the notice are
        // pinned.
        EXPECT_FALSE(fake->NoticesStarting(c.expectedNotice).empty());
        EXPECT_EQ(fake->stops.size(), c.stopsTheDevice ? 1u : 0u);
        if (c.firstStillPlays) {
            EXPECT_TRUE(SoundIsPlaying());
        }
        EXPECT_TRUE(fake->sleeps.empty()) << "an asynchronous call never waits";
    }
}

TEST_F(MediaSound, NoticesGiveChannelFlagsFileLengthAndTheEndsOwnTick) {
    sndPlaySoundA(shortWav.c_str(), 3);
    fake->now += 5000;  // the platform looks long after the end
    EXPECT_FALSE(SoundIsPlaying());
    ASSERT_EQ(fake->notices.size(), 2u);
    // The start notice carries the file's length. The end notice is stamped at start plus 300 ms
    // (1300), not at the later tick at which the end was noticed.
    EXPECT_EQ(fake->notices[0], "sound start ch0 flags=3 file=" + shortWav + " ms=300");
    EXPECT_EQ(fake->notices[1], "sound end ch0 flags=3 file=" + shortWav + " tick=1300");
}

TEST_F(MediaSound, SynchronousSoundHoldsTheCallerForItsLengthAndProcessesNothing) {
    for (UINT flags : {0u, 2u}) {
        SCOPED_TRACE(flags);
        fake = &InstallFakeBackend();
        std::uint32_t start = fake->now;
        // Flags 0 and 2 both play synchronously: the call sleeps once for exactly the 300 ms
        // length and polls nothing, so no other events run meanwhile.
        EXPECT_EQ(sndPlaySoundA(shortWav.c_str(), flags), 1);
        EXPECT_EQ(fake->now - start, 300u);
        EXPECT_EQ(fake->sleeps, std::vector<std::uint32_t>{300});
        EXPECT_EQ(fake->polls, 0);
        EXPECT_FALSE(SoundIsPlaying());
        ASSERT_EQ(fake->notices.size(), 2u);
        EXPECT_EQ(fake->notices[1], "sound end ch0 flags=" + std::to_string(flags) + " file=" + shortWav +
                                        " tick=" + std::to_string(start + 300));
    }
}

TEST_F(MediaSound, LoopPlaysUntilStoppedOrReplaced) {
    // Flags 11 loop the sound: 100 s on, a 300 ms sound still plays.
    ASSERT_EQ(sndPlaySoundA(shortWav.c_str(), 11), 1);
    ASSERT_EQ(fake->plays.size(), 1u);
    EXPECT_TRUE(fake->plays[0].loop);
    fake->now += 100000;
    EXPECT_TRUE(SoundIsPlaying());
    sndPlaySoundA(longWav.c_str(), 3);  // replaced
    ASSERT_EQ(fake->plays.size(), 2u);
    EXPECT_FALSE(fake->plays[1].loop);
    EXPECT_EQ(fake->stops.size(), 1u);
    EXPECT_TRUE(fake->NoticesStarting("sound end").empty()) << "a loop never ends by itself";
}

struct MissingCase {
    UINT flags;
    BOOL expectedResult;
    // defaultPlays means the default sound was played in place of the file; waits means the call
    // slept for it.
    bool defaultPlays;
    bool waits;
};

TEST_F(MediaSound, MissingFileIsSilentOnlyWithNoDefault) {
    // Flags 3, 0x13 and 2 return 0 and play nothing. With 0 the default plays and the call waits
    // for it; with 1 the default plays and the call returns at once.
    const MissingCase cases[] = {
        {3, 0, false, false}, {0x13, 0, false, false}, {2, 0, false, false}, {0, 1, true, true}, {1, 1, true, false}};
    std::string missing = dir.File("nothing.wav");
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.flags);
        fake = &InstallFakeBackend();
        EXPECT_EQ(sndPlaySoundA(missing.c_str(), c.flags), c.expectedResult);
        EXPECT_EQ(fake->plays.size(), c.defaultPlays ? 1u : 0u);
        EXPECT_EQ(!fake->sleeps.empty(), c.waits);
        // Every flag value gives a "missing" notice, whether or not the default plays afterwards.
        EXPECT_FALSE(fake->NoticesStarting("sound missing ch0 flags=" + std::to_string(c.flags)).empty());
        if (c.defaultPlays) {
            std::string start = "sound start ch0 flags=" + std::to_string(c.flags) + " file=(default)";
            EXPECT_FALSE(fake->NoticesStarting(start).empty());
        }
    }
}

TEST_F(MediaSound, MissingFileWithNoDefaultStillCutsWhatPlays) {
    sndPlaySoundA(longWav.c_str(), 3);
    // Even though nothing new is played, the call still stops what channel 0 was playing.
    EXPECT_EQ(sndPlaySoundA(dir.File("nothing.wav").c_str(), 3), 0);
    EXPECT_FALSE(SoundIsPlaying());
    EXPECT_EQ(fake->stops.size(), 1u);
}

TEST_F(MediaSound, FileIsDecodedAtStartAndDecodedAgainWhenItChanges) {
    sndPlaySoundA(longWav.c_str(), 3);
    std::filesystem::remove(longWav);  // the caller deletes the copy while it plays
    // It is still playing after removal, so the sound was decoded when it started and is not read
    // from the file while it plays.
    EXPECT_TRUE(SoundIsPlaying());
    WriteFile(longWav, MakeWavMs(700));
    // A write time an hour ahead makes the modification time differ from the one decoded before,
    // so the next call must decode the new 700 ms file.
    std::filesystem::last_write_time(longWav, std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
    sndPlaySoundA(longWav.c_str(), 3);
    ASSERT_EQ(fake->plays.size(), 2u);
    EXPECT_EQ(fake->plays[1].ms, 700u);
}

TEST(MediaSoundHeadless, LengthsAndEndsAcrossTheClockWrap) {
    TempDir dir;
    WriteFile(dir.File("a.wav"), MakeWavMs(300));
    // The clock starts 256 ms before the 32-bit wrap, so a 300 ms sound ends at tick 44.
    auto owned = std::make_unique<headless::HeadlessBackend>(0xFFFFFF00u);
    headless::HeadlessBackend& device = *owned;
    backend::Install(std::move(owned));
    std::string file = dir.File("a.wav");

    sndPlaySoundA(file.c_str(), 3);
    device.Sleep(290);  // the clock has wrapped; 10 ms are left
    EXPECT_TRUE(SoundIsPlaying());
    device.Sleep(10);
    EXPECT_FALSE(SoundIsPlaying());

    std::uint32_t before = device.Ticks();
    EXPECT_EQ(sndPlaySoundA(file.c_str(), 0), 1);
    // A synchronous play advances the clock by its 300 ms sleep; the uint32 subtraction works
    // modulo 2^32, so the wrap cannot skew it.
    EXPECT_EQ(std::uint32_t(device.Ticks() - before), 300u);

    std::vector<String> texts;
    for (const auto& n : device.Notices()) texts.push_back(n.text);
    // Two plays give a start and an end notice each; texts[1] is the end of the first play.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1], "sound end ch0 flags=3 file=" + file + " tick=44");  // 0xFFFFFF00 + 300, wrapped
    EXPECT_EQ(device.Sounds().size(), 2u);
    EXPECT_EQ(device.Sounds()[0].durationMs, 300u);
}

TEST_F(MediaSound, MediaPlayerPlaysOnItsOwnChannelBesideTheSound) {
    TMediaPlayer player;
    EXPECT_EQ(player.Mode(), mpNotReady);
    sndPlaySoundA(longWav.c_str(), 3);
    player.FileName = shortWav;
    player.Open();
    EXPECT_EQ(player.Mode(), mpStopped);
    player.Play();
    EXPECT_EQ(player.Mode(), mpPlaying);
    ASSERT_EQ(fake->plays.size(), 2u);
    // The player's sound goes to channel 1, leaving channel 0 to sndPlaySoundA.
    EXPECT_EQ(fake->plays[1].channel, 1);
    EXPECT_TRUE(fake->stops.empty()) << "help does not cut the sound";
    EXPECT_TRUE(fake->sleeps.empty()) << "Play returns at once";

    EXPECT_EQ(sndPlaySoundA(shortWav.c_str(), 0x13), 0) << "channel 0 still plays";
    sndPlaySoundA(nullptr, 3);
    EXPECT_EQ(player.Mode(), mpPlaying) << "stopping the sound leaves the help";
    EXPECT_EQ(sndPlaySoundA(shortWav.c_str(), 0x13), 1) << "help alone does not block a no-stop sound";

    fake->now += 301;
    // Mode reads the clock: 301 ms is one past the 300 ms help sound, so the player has stopped
    // and a help end notice exists.
    EXPECT_EQ(player.Mode(), mpStopped);
    EXPECT_FALSE(fake->NoticesStarting("help end ch1 file=" + shortWav).empty());
    EXPECT_FALSE(fake->NoticesStarting("help start ch1 file=" + shortWav + " ms=300").empty());
}

TEST_F(MediaSound, MediaPlayerStopKeepsThePositionAndOpenClosesTheOldDevice) {
    TMediaPlayer player;
    player.FileName = longWav;
    player.Open();
    player.Play();
    fake->now += 500;
    player.Stop();
    EXPECT_EQ(player.Mode(), mpStopped);
    // The stop is recorded on channel 1 at the current tick, 500 ms into the 2000 ms file.
    EXPECT_EQ(fake->stops, (std::vector<std::pair<int, std::uint32_t>>{{1, fake->now}}));
    player.Play();
    ASSERT_EQ(fake->plays.size(), 2u);
    // Play resumes from the kept position, so the remaining 1500 ms is played.
    EXPECT_NEAR(double(fake->plays[1].ms), 1500.0, 1.0);

    player.FileName = shortWav;
    player.Open();  // closes the playing device first
    EXPECT_EQ(fake->stops.size(), 2u);
    EXPECT_EQ(player.Mode(), mpStopped);
    // Both stops, the explicit one and the one in Open, leave a help stop notice.
    EXPECT_EQ(fake->NoticesStarting("help stop ch1").size(), 2u);
}

TEST_F(MediaSound, MediaPlayerIsAComponentOfItsForm) {
    auto* form = new TComponent(nullptr);
    // Created with the form as owner, the player is registered as the form's one component, and
    // freeing the form frees it.
    auto* player = new TMediaPlayer(form);
    EXPECT_EQ(player->Owner(), form);
    EXPECT_EQ(form->ComponentCount(), 1);
    player->FileName = longWav;
    player->Open();
    player->Play();
    form->Free();  // the owner frees the player, which stops its help
    ASSERT_EQ(fake->stops.size(), 1u);
    EXPECT_EQ(fake->stops[0].first, 1);
}

TEST_F(MediaSound, MediaPlayerOpenFailureIsItsOwnError) {
    TMediaPlayer player;
    // A missing file and a directory both make Open fail.
    for (std::string name : {dir.File("nothing.wav"), dir.Path()}) {
        SCOPED_TRACE(name);
        player.FileName = name;
        try {
            player.Open();
            ADD_FAILURE() << "Open must fail";
        } catch (const EMCIDeviceError& e) {
            EXPECT_EQ(std::string(e.what()).find("Cannot open file"), std::string::npos);
        }
        // A failed Open leaves the player not ready, and Play then throws the same error type.
        EXPECT_EQ(player.Mode(), mpNotReady);
        EXPECT_THROW(player.Play(), EMCIDeviceError);
    }
}

}  // namespace
