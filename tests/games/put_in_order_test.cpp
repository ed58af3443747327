// Put in order as a child plays it, in both modes: the deal from the mode's
// list with no thing 1..8 in its own slot, carrying with the pointer hidden
// and every way out of it, giving right and wrong, the fifth person and the
// new round, the third mistake and the message window's answers.
#include <map>
#include <utility>

#include "games/GameCodeLists.h"
#include "games/UPoradek.h"
#include "games_test_support.h"

using namespace gametest;

namespace {

constexpr TPoint kEmptyPlace{320, 380};  // on the form, outside every label

class PutInOrder : public TimelineTest {
protected:
    // Entry 2 (tools) or 3 (caps); the timeline starts once the first round
    // is dealt.
    void Open(int mode) { OpenGame(2 + mode); }
    TwndPoradek& w() { return *wndPoradek; }
    static TPoint SlotCentre(int k) { return {51 + 60 * (k - 1) + 28, 283 + 28}; }
    static TPoint PersonCentre(int i) { return {39 + 110 * (i - 1) + 60, 62 + 97}; }
    int SlotOf(int thing) {
        for (int k = 1; k <= 9; ++k)
            if (w().SlotItem[k] == thing) return k;
        return 0;
    }
    // Picks up thing `thing` (its slot found when the click comes).
    void PickUp(int thing, std::uint64_t gap = 600) {
        Click([this, thing] { return SlotCentre(SlotOf(thing)); }, gap);
    }
    void Give(int person, std::uint64_t gap = 600) { Click(PersonCentre(person), gap); }
    // The carried picture's opaque pixels on the screen with the pointer at p.
    bool CarriedShownAt(TPoint p) {
        const TBitmap& carried = *w().ItemBitmaps[std::size_t(w().CarriedItem)][2];
        for (int y = 0; y < carried.Height(); ++y)
            for (int x = 0; x < carried.Width(); ++x) {
                const TColor c = carried.Pixels().Get(x, y);
                if (c != clFuchsia && h().Pixel(p.X - 28 + x, p.Y - 28 + y) != c) return false;
            }
        return true;
    }
    bool ScreenIsBuffer() { return ScreenShows(h(), *w().Buffer, 0, 0, 0, 0, 640, 480); }
    bool PointerBalanced() { return h().ShowCursorCount() == 0 && h().PointerVisible(); }
};

struct ModeCase {
    const char* name;
    int mode;
    std::span<const char* const> codes;
    const char* persons;
    const char* things;
    const char* help;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

const ModeCase kModes[] = {
    {"Tools", 0, PoradekToolCodes, "post_n", "nastr", "polda"},
    {"Caps", 1, PoradekCapCodes, "post_c", "cepice", "popel"},
};

class PutInOrderModes : public PutInOrder, public ::testing::WithParamInterface<ModeCase> {};

// Which code of the mode's list a picture was loaded from.
class CodeFinder {
public:
    CodeFinder(const ModeCase& c, const char* folder) {
        for (const char* code : c.codes)
            pixels_[code] = LoadPicture(kAppDir + "hry/poradek/" + folder + "/" + code + "1.bmp")->Pixels().pixels;
    }
    std::string operator()(const TBitmap& b) const {
        for (const auto& [code, pixels] : pixels_)
            if (pixels == b.Pixels().pixels) return code;
        return "?";
    }

private:
    std::map<std::string, std::vector<std::uint8_t>> pixels_;
};

TEST_P(PutInOrderModes, EntryDealsNineProfessionsOfTheModesListAndNoThingOneToEightInItsOwnSlot) {
    const ModeCase& c = GetParam();
    Open(c.mode);
    After(150, [this, &c] {
        ASSERT_NE(wndPoradek, nullptr);
        EXPECT_EQ(w().Mode, c.mode);
        EXPECT_EQ(w().HelpFile, c.help);
        EXPECT_EQ(w().Caption(), "Velamo - Hry: Dej to do pořádku");
        EXPECT_EQ(h().ActiveForm(), wndPoradek);
        EXPECT_FALSE(wndHry->Showing());
        EXPECT_TRUE(ScreenIsBuffer());

        const CodeFinder thingCode(c, c.things), personCode(c, c.persons);
        std::set<std::string> seen;
        bool lastSlotHeldItsOwn = false;
        for (int round = 0; round < 100; ++round) {
            if (round > 0) w().NewRound();
            std::set<std::string> inRound;
            std::set<int> things;
            for (int i = 1; i <= 9; ++i) {
                const std::string code = thingCode(*w().ItemBitmaps[i][1]);
                ASSERT_NE(code, "?") << "thing " << i << " is from no code of the list";
                inRound.insert(code);
                if (i <= 5) {
                    EXPECT_EQ(personCode(*w().PersonBitmaps[i][1]), code) << "person " << i;
                }
                things.insert(w().SlotItem[i]);
                if (i <= 8) {
                    EXPECT_NE(w().SlotItem[i], i) << "slot " << i;
                }
            }
            lastSlotHeldItsOwn = lastSlotHeldItsOwn || w().SlotItem[9] == 9;
            EXPECT_EQ(inRound.size(), 9u);                             // nine different professions
            EXPECT_EQ(things, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));  // each thing in one slot
            seen.insert(inRound.begin(), inRound.end());
        }
        EXPECT_EQ(seen.size(), c.codes.size());
        EXPECT_TRUE(lastSlotHeldItsOwn);
    });
    Run();
}

INSTANTIATE_TEST_SUITE_P(Entries, PutInOrderModes, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PutInOrder, ThingFollowsThePointerHiddenAndADropPutsItBackWithThePointer) {
    Open(0);
    Give(1, 150);  // nothing carried: nothing happens
    PickUp(1);
    Move(TPoint{300, 200}, 200);  // over a person's label
    After(10, [this] {
        EXPECT_TRUE(w().Carrying);
        EXPECT_EQ(w().CarriedItem, 1);
        EXPECT_EQ(h().ShowCursorCount(), -1);
        EXPECT_FALSE(h().PointerVisible());
        EXPECT_TRUE(CarriedShownAt({300, 200}));
        EXPECT_EQ(w().CarrySnapshot->Pixels().pixels, w().Buffer->Pixels().pixels);  // Buffer untouched
    });
    Move(TPoint{330, 390}, 90);  // over the form
    After(10, [this] { EXPECT_TRUE(CarriedShownAt({330, 390})); });
    Move(TPoint{kGamesX, kBarY}, 10);  // over a bar button that leaves
    After(10, [this] { EXPECT_TRUE(CarriedShownAt({kGamesX, kBarY})); });
    Click(kEmptyPlace, 70);
    After(100, [this] {
        EXPECT_FALSE(w().Carrying);
        EXPECT_TRUE(PointerBalanced());
        EXPECT_TRUE(ScreenIsBuffer());
        EXPECT_EQ(w().SlotLabels[SlotOf(1)]->Cursor(), HandCursor);  // still there to take
    });
    PickUp(1);
    After(100, [this] { EXPECT_TRUE(w().Carrying); });
    Run();
    EXPECT_TRUE(SoundStarts("sound\\spravne.wav").empty());
    EXPECT_TRUE(SoundStarts("sound\\spatne.wav").empty());
}

// After every carried move the window shows the screen as it stands with the
// carried thing over it at the pointer and nothing else: the thing's last
// place shows the screen again, whether the move overlaps it or jumps away,
// runs over persons, slots or the bar's buttons (whose hover pictures the
// carried frame covers), or pushes the thing past the window's edges; also
// after a wrong give has repainted the screen without the thing.
TEST_F(PutInOrder, EveryCarriedMoveShowsTheScreenAndTheThingAtThePointerOnly) {
    struct Move {
        TPoint to;
        bool thingFollows;  // not over the help button
    };
    const Move moves[] = {
        {{300, 200}, true},           {{305, 203}, true},           {{290, 230}, true},
        {{330, 390}, true},           {{kMenuX, kBarY}, true},      {{kMenuX + 4, kBarY - 2}, true},
        {{kGamesX, kBarY}, true},     {{kSimulationsX, kBarY}, true}, {{kExitX, kBarY + 3}, true},
        {{5, 4}, true},               {{636, 476}, true},           {{kHelpX, kBarY}, false},
        {{100, 300}, true},           {{51 + 60 * 4 + 28, 283 + 28}, true}, {{600, 20}, true},
    };
    auto expectCarriedFrame = [this](TPoint p, const char* when) {
        ASSERT_TRUE(w().Carrying) << when;
        TBitmap expected;
        expected.Assign(w().Buffer.get());
        expected.Canvas()->Draw(p.X - 28, p.Y - 28, w().ItemBitmaps[std::size_t(w().CarriedItem)][2].get());
        EXPECT_TRUE(ScreenShows(h(), expected, 0, 0, 0, 0, 640, 480)) << when << " at " << p.X << ", " << p.Y;
    };
    Open(0);
    PickUp(3, 150);
    std::uint64_t gap = 200;  // the first once the pick-up's click is over
    for (const Move& m : moves) {
        TimelineTest::Move(m.to, std::exchange(gap, 50));
        if (m.thingFollows) After(10, [=] { expectCarriedFrame(m.to, "moved"); });
    }
    Give(1, 50);  // wrong: the screen repainted after the pause
    const TPoint after{200, 150};
    TimelineTest::Move(after, 700);
    After(10, [=] { expectCarriedFrame(after, "after the wrong give"); });
    TimelineTest::Move(TPoint{after.X + 30, after.Y + 10}, 50);
    After(10, [=] { expectCarriedFrame({after.X + 30, after.Y + 10}, "after the wrong give"); });
    Run();
}

TEST_F(PutInOrder, WrongPersonKeepsTheThingCarriedAndTheRightOneIsServed) {
    Open(0);
    PickUp(2, 150);
    Give(3);
    After(100, [this] {
        EXPECT_EQ(w().Mistakes, 1);
        EXPECT_TRUE(w().Carrying);
        EXPECT_FALSE(h().PointerVisible());
    });
    int slot = 0;  // where thing 2 lay
    After(490, [&] { slot = SlotOf(2); });
    Give(2, 10);
    After(100, [&] {
        EXPECT_FALSE(w().Carrying);
        EXPECT_TRUE(PointerBalanced());
        EXPECT_FALSE(w().PersonLabels[2]->Enabled());
        EXPECT_EQ(w().SlotLabels[slot]->Cursor(), ArrowCursor);
        EXPECT_TRUE(ScreenIsBuffer());
        const TPoint p = w().SlotPoints[slot];
        EXPECT_TRUE(ScreenShows(h(), *w().EmptySlotBitmap, 0, 0, p.X, p.Y, 56, 56));
        // The served picture over the person's place.
        const TBitmap& served = *w().PersonBitmaps[2][2];
        const TControl* person = w().PersonLabels[2];
        for (int y = 0; y < served.Height(); ++y)
            for (int x = 0; x < served.Width(); ++x) {
                if (served.Pixels().Get(x, y) == clFuchsia) continue;
                ASSERT_EQ(h().Pixel(person->Left() + x, person->Top() + y), served.Pixels().Get(x, y));
            }
    });
    // The given-away slot and the served person take nothing more.
    Click([&] { return SlotCentre(slot); }, 100);
    After(100, [this] { EXPECT_FALSE(w().Carrying); });
    Run();
    EXPECT_EQ(SoundStarts("sound\\spatne.wav").size(), 1u);
    EXPECT_EQ(SoundStarts("sound\\spravne.wav").size(), 1u);
}

TEST_F(PutInOrder, FifthPersonServedStartsANewRoundASecondLater) {
    Open(1);
    for (int person = 1; person <= 5; ++person) {
        PickUp(person, person == 1 ? 150 : 300);
        Give(person, 300);
    }
    // The fifth is served as its press is released, 50 ms after it.
    After(50 + 900, [this] {
        EXPECT_TRUE(w().AllServed());
        EXPECT_TRUE(PointerBalanced());
    });
    After(200, [this] {
        EXPECT_FALSE(w().AllServed());
        for (int i = 1; i <= 5; ++i) EXPECT_TRUE(w().PersonLabels[i]->Enabled()) << i;
        for (int k = 1; k <= 9; ++k) EXPECT_EQ(w().SlotLabels[k]->Cursor(), HandCursor) << k;
        EXPECT_EQ(w().Mistakes, 0);
        EXPECT_TRUE(ScreenIsBuffer());
    });
    Run();
    EXPECT_EQ(SoundStarts("sound\\spravne.wav").size(), 5u);
}

TEST_F(PutInOrder, ThirdMistakeOfTheRoundShowsTheMessageAfterItsPauseWithThePointerBack) {
    Open(0);
    PickUp(1, 150);
    Give(2);  // 1
    Give(3);  // 2
    Give(1);  // right
    PickUp(2);
    After(500, [this] { EXPECT_FALSE(MessageShown("Poradek")); });
    Give(4, 100);  // 3: the message after 500 ms
    After(400, [this] {
        EXPECT_FALSE(MessageShown("Poradek"));
        EXPECT_FALSE(h().PointerVisible());
    });
    After(200, [this] {
        ASSERT_TRUE(MessageShown("Poradek"));
        EXPECT_TRUE(PointerBalanced());
        EXPECT_FALSE(w().Carrying);
        auto picture = LoadPicture(kAppDir + "hry/poradek/hlaska.bmp");
        EXPECT_EQ(wndHlaska->MessageBitmap->Pixels().pixels, picture->Pixels().pixels);
    });
    Run();
    EXPECT_EQ(SoundStarts("hry\\poradek\\hlaska.wav").size(), 1u);
}

// Presses judged during the pauses of earlier ones: the message once.
TEST_F(PutInOrder, MistakesJudgedDuringThePausesShowTheMessageOnce) {
    Open(0);
    PickUp(1, 150);
    for (int k = 0; k < 4; ++k) Give(2 + k, k == 0 ? 600 : 100);
    After(1100, [this] {
        EXPECT_TRUE(MessageShown("Poradek"));
        EXPECT_TRUE(PointerBalanced());
    });
    Run();
    EXPECT_EQ(SoundStarts("sound\\spatne.wav").size(), 4u);
    EXPECT_EQ(SoundStarts("hry\\poradek\\hlaska.wav").size(), 1u);
}

TEST_F(PutInOrder, ThingTakenUpWhileTheNextRoundWaitsIsPutDownByIt) {
    Open(0);
    for (int person = 1; person <= 5; ++person) {
        PickUp(person, person == 1 ? 150 : 300);
        Give(person, 300);
    }
    PickUp(6, 300);  // a thing of nobody, during the second before the new round
    After(100, [this] { EXPECT_TRUE(w().Carrying); });
    // The fifth was released 50 ms after its press, 400 ms before this
    // check: the new round comes 550 ms after it.
    After(700, [this] {
        EXPECT_FALSE(w().AllServed());
        EXPECT_FALSE(w().Carrying);
        EXPECT_TRUE(PointerBalanced());
    });
    Run();
}

// Every way out of carrying shows the pointer again.
enum class TWayOut {
    Drop,
    RightPerson,
    ExitQuestion,
    MenuButton,
    GamesButton,
    SimulationsButton,
    Deactivation,
    ScreenClosed
};
struct WayOutCase {
    const char* name;
    TWayOut way;
    bool screenStays;
};
void PrintTo(const WayOutCase& c, std::ostream* os) { *os << c.name; }

const WayOutCase kWaysOut[] = {
    {"Drop", TWayOut::Drop, true},
    {"RightPerson", TWayOut::RightPerson, true},
    // The exit question, answered no: back on the screen, nothing carried.
    {"ExitQuestion", TWayOut::ExitQuestion, true},
    {"MenuButton", TWayOut::MenuButton, false},
    {"GamesButton", TWayOut::GamesButton, false},
    {"SimulationsButton", TWayOut::SimulationsButton, false},
    {"Deactivation", TWayOut::Deactivation, true},
    {"ScreenClosed", TWayOut::ScreenClosed, false},
};

class PutInOrderWaysOut : public PutInOrder, public ::testing::WithParamInterface<WayOutCase> {};

TEST_P(PutInOrderWaysOut, ShowThePointerAgain) {
    const WayOutCase& c = GetParam();
    Open(0);
    PickUp(1, 150);
    After(300, [this] { EXPECT_EQ(h().ShowCursorCount(), -1); });
    switch (c.way) {
        case TWayOut::Drop: Click(kEmptyPlace, 200); break;
        case TWayOut::RightPerson: Give(1, 200); break;
        case TWayOut::ExitQuestion:
            Click(TPoint{kExitX, kBarY}, 200);
            After(200, [this] {
                EXPECT_TRUE(wndKonec->Showing());
                EXPECT_EQ(h().ShowCursorCount(), 0);
            });
            Click(TPoint{458, 286}, 200);
            break;
        case TWayOut::MenuButton: Click(TPoint{kMenuX, kBarY}, 200); break;
        case TWayOut::GamesButton: Click(TPoint{kGamesX, kBarY}, 200); break;
        case TWayOut::SimulationsButton: Click(TPoint{kSimulationsX, kBarY}, 200); break;
        case TWayOut::Deactivation:
            Do(200, [this](std::uint64_t at) { h().FocusLost(at); });
            Do(500, [this](std::uint64_t at) { h().FocusGained(at); });
            break;
        case TWayOut::ScreenClosed: After(200, [] { wndPoradek->Close(); }); break;
    }
    After(2000, [this, &c] {
        EXPECT_TRUE(PointerBalanced());
        if (c.screenStays) {
            ASSERT_NE(wndPoradek, nullptr);
            EXPECT_FALSE(w().Carrying);
            EXPECT_EQ(h().ActiveForm(), wndPoradek);
        } else {
            EXPECT_EQ(wndPoradek, nullptr);
        }
    });
    Run();
}

INSTANTIATE_TEST_SUITE_P(Carrying, PutInOrderWaysOut, ::testing::ValuesIn(kWaysOut),
                         [](const auto& info) { return std::string(info.param.name); });

// The message window at the third mistake: yes deals a new round below it
// and hides, no leaves for the games menu.
class PutInOrderMessage : public PutInOrder, public ::testing::WithParamInterface<bool> {};

TEST_P(PutInOrderMessage, YesDealsANewRoundAndNoLeavesForTheGamesMenu) {
    const bool yes = GetParam();
    Open(1);
    PickUp(1, 150);
    for (int k = 0; k < 3; ++k) Give(2 + k);
    // The third press's release, then the pause of 500 ms.
    After(50 + 500 + 10, [this] { ASSERT_TRUE(MessageShown("Poradek")); });
    Click(TPoint{yes ? 241 : 398, 282}, 100);
    After(50 + 100 + 10, [this, yes] {
        EXPECT_FALSE(wndHlaska->Showing());
        if (yes) {
            ASSERT_NE(wndPoradek, nullptr);
            EXPECT_EQ(h().ActiveForm(), wndPoradek);
            EXPECT_EQ(w().Mode, 1);
            EXPECT_EQ(w().Mistakes, 0);
            for (int i = 1; i <= 5; ++i) EXPECT_TRUE(w().PersonLabels[i]->Enabled()) << i;
            EXPECT_TRUE(ScreenIsBuffer());
        } else {
            EXPECT_EQ(wndPoradek, nullptr);
            EXPECT_TRUE(wndHry->Showing());
            EXPECT_EQ(h().ActiveForm(), wndHry);
        }
        EXPECT_TRUE(PointerBalanced());
    });
    Run();
}

INSTANTIATE_TEST_SUITE_P(Buttons, PutInOrderMessage, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Yes" : "No"); });

}  // namespace
