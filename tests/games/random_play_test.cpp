// A child let loose on every screen of the program for a few virtual
// minutes per seed (random_play.h): what must always hold is checked all the
// time, and the child finds the way back to the town at the end.
#include "games_test_support.h"
#include "random_play.h"

using namespace gametest;

namespace {

class RandomPlay : public ScreenTest, public ::testing::WithParamInterface<unsigned> {
protected:
    // The best-times table writes into a data folder of the test's own.
    RandomPlay() { setenv("XDG_DATA_HOME", data_.Path("").c_str(), 1); }

private:
    TempFolder data_;
};

TEST_P(RandomPlay, EveryScreenForFiveMinutes) {
    randomplay::RandomChild child(h(), GetParam());
    child.Play(kReady, kReady + 5 * 60 * 1000);
    RunProgram();
    for (const std::string& fault : child.Faults()) ADD_FAILURE() << fault;
    EXPECT_TRUE(child.CameHome());
    RecordProperty("actions", child.Actions());
    RecordProperty("screens_seen", int(child.ScreensSeen().size()));
    RecordProperty("longest_wait_ms", std::to_string(child.LongestWaitMs()));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlay, ::testing::Range(1u, 9u));

}  // namespace
