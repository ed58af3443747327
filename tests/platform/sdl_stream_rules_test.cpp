// The sound output's decisions about a sound server's stream: when it is
// fed and when it may be closed, on a clock the test sets; where a started sound
// begins among the frames the server holds.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/backend/sdl/sdl_stream_rules.h"

using backend::sdl::CutFrame;
using backend::sdl::StreamIdleRule;

namespace {
// Nanoseconds in a millisecond: the rule takes and returns times in nanoseconds, so every time in
// this file is written as milliseconds times kMs.
constexpr std::int64_t kMs = 1'000'000;
}  // namespace

TEST(SdlStreamIdleRule, SilenceIsFedOnlyInTheStartUpPeriod) {
    // A start-up period of 3000 ms and an idle limit of 1000 ms; the start-up is counted from time
    // 0.
    StreamIdleRule rule(3000 * kMs, 1000 * kMs);
    EXPECT_TRUE(rule.Answer(false, 0));
    EXPECT_TRUE(rule.Answer(false, 2999 * kMs));
    EXPECT_EQ(rule.CloseAtNs(), -1) << "the stream is fed through the start-up period";
    // At exactly 3000 ms the start-up is over, so silence is no longer fed.
    EXPECT_FALSE(rule.Answer(false, 3000 * kMs));
    EXPECT_TRUE(rule.Answer(true, 3100 * kMs)) << "a playing sound is always fed";
}

// Each step either reports the stream (Answer) or marks a sound started (Sounded), then checks
// when the stream may close: for example, silence first reported at 5000 ms gives 5000 + 1000 =
// 6000, and a later silent report at 5400 keeps 6000.
TEST(SdlStreamIdleRule, TheStreamIsClosedAfterASecondOfSilence) {
    struct Step {
        const char* what;
        std::int64_t atMs;
        enum { Silent, Sounding, Started } event;
        std::int64_t closeAtMs;  // -1: not to be closed
    };
    const Step steps[] = {
        {"silent after the start-up", 5000, Step::Silent, 6000},
        {"still silent: the silence counts from its start", 5400, Step::Silent, 6000},
        {"a sound started", 5500, Step::Started, -1},
        {"fed while it plays", 5600, Step::Sounding, -1},
        {"silent again", 7000, Step::Silent, 8000},
        {"played again", 7999, Step::Sounding, -1},
        {"silent once more", 8500, Step::Silent, 9500},
    };
    StreamIdleRule rule(3000 * kMs, 1000 * kMs);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const std::int64_t now = step.atMs * kMs;
        if (step.event == Step::Started)
            rule.Sounded();
        else
            EXPECT_EQ(rule.Answer(step.event == Step::Sounding, now), step.event == Step::Sounding);
        EXPECT_EQ(rule.CloseAtNs(), step.closeAtMs < 0 ? -1 : step.closeAtMs * kMs);
        if (step.closeAtMs >= 0) {
            // MayClose is false one millisecond before the close time and true from it on.
            EXPECT_FALSE(rule.MayClose((step.closeAtMs - 1) * kMs));
            EXPECT_TRUE(rule.MayClose(step.closeAtMs * kMs));
        } else {
            // While the stream is fed or a sound has just started, it may not close even 10
            // seconds later.
            EXPECT_FALSE(rule.MayClose(now + 10'000 * kMs));
        }
    }
}

// 88 frames of margin are 2 ms at 44.1 kHz.
TEST(SdlCutFrame, ASoundBeginsJustAfterTheFrameHeardNow) {
    struct Case {
        const char* name;
        std::int64_t written, queued, expected;
    };
    for (const Case& c : {Case{"a queue of 300 frames", 1000, 300, 788},
                          Case{"a queue shorter than the margin", 1000, 50, 1000},
                          Case{"nothing queued", 1000, 0, 1000},
                          Case{"the server has not said", 1000, -1, 1000},
                          Case{"more queued than written", 100, 500, 0}}) {
        SCOPED_TRACE(c.name);
        // CutFrame gives written − queued + margin, capped at written and floored at 0: 1000 − 300
        // + 88 = 788; 1000 − 50 + 88 = 1038 is capped to 1000; an unknown queue (−1) gives
        // written; 100 − 500 + 88 = −312 becomes 0.
        EXPECT_EQ(CutFrame(c.written, c.queued, 88), c.expected);
    }
}
