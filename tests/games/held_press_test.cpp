// Presses that open a screen, met by a second press of another button while
// the first is held (a chord), or by a second press that arrives with the
// first, before its screen is up: one screen opens, never a second over it,
// and leaving it brings back the windows that stood before.
#include <map>
#include <typeindex>

#include "games/UCiToJe.h"
#include "games/UDvojice.h"
#include "games/UKdoPatriObr.h"
#include "games_test_support.h"
#include "shell/UPodklad.h"
#include "simulations/USimulaceModelka.h"

using namespace gametest;

namespace {

TPoint TownPoint(Byte place, int scrollOffset) {
    const TPoint p = TownPlaceTable[place - 1].SamplePoint;
    return {p.X + scrollOffset + 6, p.Y + 6};
}

TPoint PictureGameChoice() { return {545, 215}; }

TForm* Page() { return wndDetailProfese; }

// How the second press comes.
enum class Second {
    Chord,     // another button pressed and released while the left is held
    Together,  // another button pressed at the same moment, before the first is handled
};

struct OpenerCase {
    const char* name;
    // Brings the screen with the press up from the town at `at`; returns
    // when it is idle.
    std::uint64_t (*reach)(headless::Harness& h, std::uint64_t at);
    // Prepares the press (at its time) and gives its point.
    TPoint (*press)();
    // The screen it opens.
    TForm* (*opened)();
    // The button that leaves what the press opened, and the windows shown
    // after that, bottom first.
    TPoint leave;
    std::vector<TForm*> (*leftTo)();
};
void PrintTo(const OpenerCase& c, std::ostream* os) { *os << c.name; }

std::uint64_t StayInTown(headless::Harness&, std::uint64_t at) { return at; }
std::uint64_t ChooseGameAt(headless::Harness& h, std::uint64_t at, int entry) {
    h.Click(at, kGamesX, kBarY);
    h.Click(at + 500, HotAreaCentre(kGamesMenuPlaces[entry - 1]).X, HotAreaCentre(kGamesMenuPlaces[entry - 1]).Y);
    return at + 1700;
}
// Two wrong answers of the picture game, so that the press is the third.
std::uint64_t PictureGameTwoWrong(headless::Harness& h, std::uint64_t at) {
    const std::uint64_t up = ChooseGameAt(h, at, 5);
    for (std::uint64_t k = 0; k < 2; ++k) {
        h.At(up + 600 * k, [] {
            TwndKdoPatriObr& w = *wndKdoPatriObr;
            if (w.ChoiceLabel->Tag == w.TargetSlot) w.BrowseMouseDown(w.DownArrow, mbLeft, 0, 0, 0);
        });
        h.Click(up + 600 * k + 10, PictureGameChoice().X, PictureGameChoice().Y);
    }
    return up + 1300;
}
// Two wrong places of the town game (place 21), so that the press is the third.
std::uint64_t TownGameTwoWrong(headless::Harness& h, std::uint64_t at) {
    const std::uint64_t up = ChooseGameAt(h, at, 1);
    h.At(up - 10, [] {
        while (wndCiToJe->ThingPlace == 21) wndCiToJe->NewThing();
    });
    for (std::uint64_t k = 0; k < 2; ++k) {
        h.At(up + 600 * k, [&h, up, k] {
            const TPoint p = TownPoint(21, wndCiToJe->ScrollOffset);
            h.Click(up + 600 * k + 10, p.X, p.Y);
        });
    }
    return up + 1300;
}
std::uint64_t OpenGamesMenu(headless::Harness& h, std::uint64_t at) {
    h.Click(at, kGamesX, kBarY);
    return at + 600;
}
std::uint64_t OpenSimulationsMenu(headless::Harness& h, std::uint64_t at) {
    h.Click(at, kSimulationsX, kBarY);
    return at + 600;
}
std::uint64_t OpenTownPage(headless::Harness& h, std::uint64_t at) {
    h.Click(at, kKaderX, kKaderY);
    return at + 600;
}

std::vector<TForm*> TownSet() { return {wndPodklad, wndVelamo}; }

const OpenerCase kOpeners[] = {
    {"TownPlace", StayInTown, [] { return TPoint{kKaderX, kKaderY}; }, Page, {kMenuX, kBarY}, TownSet},
    {"TownNamePlate", StayInTown,
     [] {
         // The plate shows once the pointer is over its place.
         wndVelamo->MestoMouseMove(wndVelamo, 0, kKaderX, kKaderY);
         const TXPanel* plate = wndVelamo->NazevPanel;
         return TPoint{plate->Left() + 5, plate->Top() + 5};
     },
     Page, {kMenuX, kBarY}, TownSet},
    {"PictureGameThirdWrong", PictureGameTwoWrong,
     [] {
         TwndKdoPatriObr& w = *wndKdoPatriObr;
         if (w.ChoiceLabel->Tag == w.TargetSlot) w.BrowseMouseDown(w.DownArrow, mbLeft, 0, 0, 0);
         return PictureGameChoice();
     },
     Page, {kBackX, kBarY}, [] { return std::vector<TForm*>{wndPodklad, wndVelamo, wndKdoPatriObr}; }},
    {"TownGameThirdWrong", TownGameTwoWrong, [] { return TownPoint(21, wndCiToJe->ScrollOffset); }, Page,
     {kBackX, kBarY},
     [] { return std::vector<TForm*>{wndPodklad, wndVelamo, wndCiToJe}; }},
    {"GamesMenuEntry", OpenGamesMenu, [] { return HotAreaCentre(kGamesMenuPlaces[3]); },
     []() -> TForm* { return wndDvojice; }, {kMenuX, kBarY}, TownSet},
    {"SimulationsMenuEntry", OpenSimulationsMenu, [] { return HotAreaCentre(kSimulationsMenuPlaces[2]); },
     []() -> TForm* { return wndSimulaceModelka; }, {kMenuX, kBarY}, TownSet},
    {"TownGamesButton", StayInTown, [] { return TPoint{kGamesX, kBarY}; },
     []() -> TForm* { return wndHry; }, {kMenuX, kBarY}, TownSet},
    {"PageMenuButton", OpenTownPage, [] { return TPoint{kMenuX, kBarY}; },
     []() -> TForm* { return wndVelamo; }, {kGamesX, kBarY},
     [] { return std::vector<TForm*>{wndPodklad, wndVelamo, wndHry}; }},
};

// How many forms of each class are alive and not on their way out: two of
// one class are two screens of one kind.
std::map<std::type_index, int> ScreensAlive() {
    std::map<std::type_index, int> count;
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TForm* f = Screen->Forms(i);
        if (f->Releasing()) continue;
        ++count[std::type_index(typeid(*f))];
    }
    return count;
}

class PressThatOpens : public ScreenTest, public ::testing::WithParamInterface<std::tuple<OpenerCase, Second>> {};

TEST_P(PressThatOpens, OpensOneScreenAndLeavingItRestoresTheWindows) {
    const OpenerCase& c = std::get<0>(GetParam());
    const Second second = std::get<1>(GetParam());
    const std::uint64_t t = c.reach(h(), kReady);
    std::size_t visibleBefore = 0;
    h().At(t, [&, this] {
        visibleBefore = h().VisibleForms().size();
        const TPoint p = c.press();
        h().MoveTo(t + 10, p.X, p.Y);
        h().MouseDown(t + 100, p.X, p.Y);
        const std::uint64_t other = second == Second::Chord ? t + 200 : t + 100;
        h().MouseDown(other, p.X, p.Y, mbRight);
        h().MouseUp(other + 50, p.X, p.Y, mbRight);
        h().MouseUp(t + 400, p.X, p.Y);
    });
    h().At(t + 900, [&, this] {
        for (const auto& [type, n] : ScreensAlive()) EXPECT_EQ(n, 1) << "screens of " << type.name();
        EXPECT_LE(h().VisibleForms().size(), visibleBefore + 1);
        ASSERT_NE(c.opened(), nullptr);
        EXPECT_EQ(h().ActiveForm(), c.opened());
        EXPECT_EQ(h().VisibleForms().back(), c.opened());
        h().Click(t + 1000, c.leave.X, c.leave.Y);
    });
    h().At(t + 2000, [&, this] {
        EXPECT_EQ(h().VisibleForms(), c.leftTo());
        EXPECT_EQ(h().ActiveForm(), c.leftTo().back());
        for (const auto& [type, n] : ScreensAlive()) EXPECT_EQ(n, 1) << "screens of " << type.name();
        Application->Terminate();
    });
    RunProgram();
}

INSTANTIATE_TEST_SUITE_P(Presses, PressThatOpens,
                         ::testing::Combine(::testing::ValuesIn(kOpeners),
                                            ::testing::Values(Second::Chord, Second::Together)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Second::Chord ? "_Chord" : "_Together");
                         });

// The chord on a town place, then the page's menu button, over and over:
// only the backdrop and the town remain each time.
TEST_F(ScreenTest, ChordOnATownPlaceThenMenuRepeatedLeavesTheTownAlone) {
    std::uint64_t t = kReady;
    int forms = 0;
    h().At(t, [&forms] { forms = Screen->FormCount(); });
    for (int round = 0; round < 20; ++round, t += 1500) {
        h().MoveTo(t, kKaderX, kKaderY);
        h().MouseDown(t + 10, kKaderX, kKaderY);
        h().MouseDown(t + 100, kKaderX, kKaderY, mbRight);
        h().MouseUp(t + 150, kKaderX, kKaderY, mbRight);
        h().MouseUp(t + 300, kKaderX, kKaderY);
        h().Click(t + 600, kMenuX, kBarY);
        h().At(t + 1400, [this, round, &forms] {
            EXPECT_EQ(h().VisibleForms(), TownSet()) << "round " << round;
            EXPECT_EQ(Screen->FormCount(), forms) << "round " << round;
        });
    }
    EndAt(t);
    RunProgram();
}

}  // namespace
