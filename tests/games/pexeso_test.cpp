// The memory card game on the real program: opened from the games menu,
// played by clicks, the computer's turn with the pointer hidden, the pauses
// that hold the game, the modes, and the end through the message window.
#include "games/UPexeso.h"
#include "games_test_support.h"

using namespace gametest;

namespace {

constexpr int kModeX = 600, kModeY = 449;

TPoint CellCorner(TPoint p) { return {29 + 80 * (p.X - 1), 10 + 80 * (p.Y - 1)}; }
TPoint CellCentre(TPoint p) { return {CellCorner(p).X + 40, CellCorner(p).Y + 40}; }

TStav& CardAt(TPoint p) { return wndPexeso->Board.Card(p); }

// The card with the same pair as the one at p.
TPoint Partner(TPoint p) {
    for (int c = 1; c <= PexesoColumns; ++c)
        for (int r = 1; r <= PexesoRows; ++r)
            if (TPoint q{c, r}; !(q == p) && CardAt(q).PairId == CardAt(p).PairId) return q;
    return {};
}

// The two cards of a pair still face down, the first picture's first.
std::pair<TPoint, TPoint> FaceDownPair() {
    for (int c = 1; c <= PexesoColumns; ++c)
        for (int r = 1; r <= PexesoRows; ++r)
            if (TPoint p{c, r}; CardAt(p).CardState == csFaceDown && CardAt(p).FirstOfPair) return {p, Partner(p)};
    return {};
}

// Two face-down cards of different pairs.
std::pair<TPoint, TPoint> FaceDownMiss() {
    const TPoint a = FaceDownPair().first;
    for (int c = 1; c <= PexesoColumns; ++c)
        for (int r = 1; r <= PexesoRows; ++r)
            if (TPoint p{c, r}; CardAt(p).CardState == csFaceDown && CardAt(p).PairId != CardAt(a).PairId)
                return {a, p};
    return {};
}

std::string PexesoPath(const std::string& name) { return kAppDir + "hry/pexeso/" + name; }

const TPoint kModeButton{kModeX, kModeY};

class Pexeso : public TimelineTest {
protected:
    // The timeline starts once the screen is up.
    Pexeso() { OpenGame(10); }

    // A click on the cell that `cell` names when the click comes.
    void ClickCell(const TPoint& cell, std::uint64_t gap) {
        Click([&cell] { return CellCentre(cell); }, gap);
    }
    // The player misses: two face-down cards of different pairs, the second
    // 300 ms after the first; the computer's turn starts 2 s after that.
    void Miss(std::pair<TPoint, TPoint>& cards, std::uint64_t gap) {
        After(gap, [&cards] { cards = FaceDownMiss(); });
        ClickCell(cards.first, 0);
        ClickCell(cards.second, 300);
    }
    // The player turns a pair still face down.
    void TakePair(std::pair<TPoint, TPoint>& cards, std::uint64_t gap) {
        After(gap, [&cards] { cards = FaceDownPair(); });
        ClickCell(cards.first, 0);
        ClickCell(cards.second, 300);
    }
    // The board shows the picture at the cell.
    bool CellShows(TPoint cell, const std::string& picture) {
        return ScreenShows(h(), *LoadPicture(picture), 0, 0, CellCorner(cell).X, CellCorner(cell).Y, 80, 80);
    }
    bool ScoresShow(int player, int computer) {
        auto p = LoadPicture(PexesoPath("cisla/" + std::to_string(player) + ".bmp"));
        auto c = LoadPicture(PexesoPath("cisla/" + std::to_string(computer) + ".bmp"));
        return ScreenShows(h(), *p, 0, 0, 542, 210, p->Width(), p->Height()) &&
               ScreenShows(h(), *c, 0, 0, 591, 210, c->Width(), c->Height());
    }
    bool AllBacks() {
        for (int c = 1; c <= PexesoColumns; ++c)
            for (int r = 1; r <= PexesoRows; ++r)
                if (!CellShows({c, r}, PexesoPath("karta.bmp"))) return false;
        return true;
    }
    // Every pair but the last `left` taken, with these scores (what the
    // pairs taken would have scored).
    static void TakeAllBut(int left, Byte player, Byte computer) {
        for (int c = 1; c <= PexesoColumns; ++c)
            for (int r = 1; r <= PexesoRows; ++r)
                if (CardAt({c, r}).PairId <= PexesoPairs - left) CardAt({c, r}).CardState = csTaken;
        wndPexeso->Board.PlayerScore = player;
        wndPexeso->Board.ComputerScore = computer;
        wndPexeso->DrawScores();
    }
};

TEST_F(Pexeso, MenuEntryTenOpensANewlyDealtBoardFaceDown) {
    After(0, [this] {
        ASSERT_NE(wndPexeso, nullptr);
        EXPECT_EQ(h().ActiveForm(), wndPexeso);
        EXPECT_EQ(wndPexeso->Caption(), "Velamo - Hry: Pexeso");
        EXPECT_FALSE(wndHry->Showing());
        EXPECT_TRUE(AllBacks());
        EXPECT_TRUE(ScoresShow(0, 0));
        auto mode = LoadPicture(PexesoPath("pex_A.bmp"));
        EXPECT_TRUE(ScreenShows(h(), *mode, 0, 0, 560, 418, 80, 62));
        EXPECT_EQ(wndPexeso->ModeButton->Tag, 1);
    });
    Run();
}

struct ModeCase {
    const char* name;
    int modeClicks;
    const char* secondFolder;  // the second picture of a pair
    const char* modeNormal;    // what the mode button shows
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class PexesoModes : public Pexeso, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(PexesoModes, APairShowsTheModesTwoPicturesAndScores) {
    const ModeCase& m = GetParam();
    for (int i = 0; i < m.modeClicks; ++i) Click(kModeButton);
    Move(TPoint{300, 200});
    After(100, [this, &m] {
        EXPECT_TRUE(ScreenShows(h(), *LoadPicture(PexesoPath(m.modeNormal)), 0, 0, 560, 418, 80, 62));
    });
    std::pair<TPoint, TPoint> pair;
    TakePair(pair, 100);
    After(100, [this, &m, &pair] {
        const std::string n = std::to_string(wndPexeso->Board.PictureNumbers[CardAt(pair.first).PairId]);
        EXPECT_TRUE(CellShows(pair.first, PexesoPath("postav/" + n + ".bmp")));
        EXPECT_TRUE(CellShows(pair.second, PexesoPath(std::string(m.secondFolder) + n + ".bmp")));
        EXPECT_TRUE(ScoresShow(1, 0));
        EXPECT_EQ(SoundStarts("spravne.wav").size(), 1u);
    });
    After(2000, [this, &pair] {
        // Taken: the background shows again; the player goes on.
        for (const TPoint cell : {pair.first, pair.second}) {
            EXPECT_TRUE(ScreenShows(h(), *wndPexeso->CleanBuffer, CellCorner(cell).X, CellCorner(cell).Y,
                                    CellCorner(cell).X, CellCorner(cell).Y, 80, 80));
        }
        EXPECT_FALSE(wndPexeso->ComputerBusy);
        EXPECT_TRUE(h().PointerVisible());
    });
    Run();
}

const ModeCase kModes[] = {
    {"EqualPictures", 0, "postav/", "pex_A.bmp"},
    {"PersonAndThing", 1, "veci/", "pex_B.bmp"},
    {"BackToEqualPictures", 2, "postav/", "pex_A.bmp"},
};
INSTANTIATE_TEST_SUITE_P(Both, PexesoModes, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pexeso, ModeSwitchDuringATryDealsANewBoardInTheOtherModeWithBothScoresCleared) {
    std::pair<TPoint, TPoint> pair;
    TakePair(pair, 100);  // 1 : 0, the pause for 2 s
    decltype(wndPexeso->Board.PictureNumbers) before;
    TPoint first;
    After(2200, [&] {
        before = wndPexeso->Board.PictureNumbers;
        first = FaceDownPair().first;
    });
    ClickCell(first, 100);
    Click(kModeButton, 300);
    After(100, [&] {
        EXPECT_EQ(wndPexeso->ModeButton->Tag, 2);
        EXPECT_FALSE(wndPexeso->Board.FirstTurned);
        EXPECT_EQ(wndPexeso->Board.PlayerScore, 0);
        EXPECT_TRUE(ScoresShow(0, 0));
        EXPECT_TRUE(AllBacks());
        // Dealt anew: the same fifteen pictures in the same order are a
        // chance of about one in 10^23.
        EXPECT_NE(wndPexeso->Board.PictureNumbers, before);
    });
    Run();
}

// The pauses' lengths: a miss stays face up for two seconds before both
// cards turn back and the computer plays; the computer's first card stays
// two seconds before its second one (a mate's "right" or a card's sound).
TEST_F(Pexeso, MissStaysTwoSecondsAndTheComputersFirstCardTwoSeconds) {
    std::pair<TPoint, TPoint> miss;
    Miss(miss, 100);
    const std::uint64_t second = Now();
    After(1990, [&] {
        EXPECT_EQ(SoundStarts("karta.wav").size(), 2u);
        EXPECT_FALSE(CellShows(miss.first, PexesoPath("karta.bmp")));
        EXPECT_FALSE(CellShows(miss.second, PexesoPath("karta.bmp")));
        EXPECT_FALSE(wndPexeso->ComputerBusy);
    });
    After(20, [&] {
        EXPECT_TRUE(CellShows(miss.first, PexesoPath("karta.bmp")));
        EXPECT_TRUE(CellShows(miss.second, PexesoPath("karta.bmp")));
        EXPECT_TRUE(wndPexeso->ComputerBusy);
        // The backs' sound and the computer's first card.
        EXPECT_EQ(SoundStarts("karta.wav").size(), 4u);
    });
    After(1980, [this] { EXPECT_EQ(SoundStarts("karta.wav").size() + SoundStarts("spravne.wav").size(), 4u); });
    After(20, [this, second] {
        const auto cards = SoundStarts("karta.wav");
        const auto rights = SoundStarts("spravne.wav");
        ASSERT_EQ(cards.size() + rights.size(), 5u);
        const std::uint64_t at = rights.empty() ? cards.back().at : rights.back().at;
        EXPECT_GE(at, second + 4000);
        EXPECT_LT(at, second + 4010);
    });
    Run();
}

// What can happen while the computer plays: the pointer is hidden, the
// leaving buttons wait, and every way out shows the pointer again.
enum class TWayOut { TurnEnds, GamesButton, ExitButton, Deactivation, ScreenClosed };
struct WayOutCase {
    const char* name;
    TWayOut way;
};
void PrintTo(const WayOutCase& c, std::ostream* os) { *os << c.name; }

class PexesoComputerTurn : public Pexeso, public ::testing::WithParamInterface<WayOutCase> {
protected:
    void ExpectPointer(int count) {
        EXPECT_EQ(h().ShowCursorCount(), count);
        EXPECT_EQ(h().PointerVisible(), count == 0);
    }
};

TEST_P(PexesoComputerTurn, PointerComesBackByEveryWayOut) {
    const TWayOut way = GetParam().way;
    const TPoint leavingButton{way == TWayOut::GamesButton ? kGamesX : kExitX, kBarY};
    std::pair<TPoint, TPoint> miss;
    Miss(miss, 100);
    // The computer's turn starts 2 s after the second card; its first card
    // shows half a second later.
    After(2490, [this] {
        EXPECT_TRUE(wndPexeso->ComputerBusy);
        ExpectPointer(-1);
    });
    const std::uint64_t turnShown = Now() + 10;
    switch (way) {
        case TWayOut::TurnEnds: break;
        case TWayOut::GamesButton:
        case TWayOut::ExitButton:
            Click(leavingButton, 10);
            After(200, [this] {
                // They wait for the turn: nothing left, nothing asked.
                EXPECT_EQ(h().ActiveForm(), wndPexeso);
                EXPECT_FALSE(wndHry->Showing());
                EXPECT_FALSE(wndKonec->Showing());
                ExpectPointer(-1);
            });
            break;
        case TWayOut::Deactivation:
            Do(10, [this](std::uint64_t at) { h().FocusLost(at); });
            After(100, [this] { ExpectPointer(0); });
            Do(200, [this](std::uint64_t at) { h().FocusGained(at); });
            After(100, [this] {
                ASSERT_TRUE(wndPexeso->ComputerBusy);
                ExpectPointer(-1);
            });
            break;
        case TWayOut::ScreenClosed:
            After(10, [] { wndPexeso->Close(); });
            After(100, [this] {
                // Alive until its turn's pause returns.
                ASSERT_NE(wndPexeso, nullptr);
                EXPECT_TRUE(wndPexeso->Closed());
                ExpectPointer(0);
            });
            break;
    }
    WaitUntil([] { return !wndPexeso || !wndPexeso->ComputerBusy; });
    After(0, [this] { ExpectPointer(0); });
    switch (way) {
        case TWayOut::ScreenClosed:
            After(100, [this, turnShown] {
                EXPECT_EQ(wndPexeso, nullptr);
                // Nothing of the turn ran after the close.
                for (const char* sound : {"karta.wav", "spravne.wav"})
                    for (const auto& n : SoundStarts(sound)) EXPECT_LT(n.at, turnShown) << sound;
                ExpectPointer(0);
            });
            break;
        case TWayOut::GamesButton:
        case TWayOut::ExitButton:
            // After the turn they work.
            Click(leavingButton, 100);
            After(500, [this, way] {
                if (way == TWayOut::GamesButton) {
                    EXPECT_EQ(wndPexeso, nullptr);
                    EXPECT_EQ(h().ActiveForm(), wndHry);
                } else {
                    EXPECT_TRUE(wndKonec->Showing());
                }
                ExpectPointer(0);
            });
            break;
        default: break;
    }
    Run();
}

const WayOutCase kWaysOut[] = {
    {"TurnEnds", TWayOut::TurnEnds},         {"GamesButtonWaits", TWayOut::GamesButton},
    {"ExitButtonWaits", TWayOut::ExitButton}, {"Deactivation", TWayOut::Deactivation},
    {"ScreenClosed", TWayOut::ScreenClosed},
};
INSTANTIATE_TEST_SUITE_P(WaysOut, PexesoComputerTurn, ::testing::ValuesIn(kWaysOut),
                         [](const auto& info) { return std::string(info.param.name); });

// Presses during a pause: no card turns, the mode stays, no new game is
// dealt (the message window's way in included), nothing leaves.
enum class TPauseKind { AfterAPair, AfterAMiss, ComputersTurn, BeforeTheGameOverMessage };
struct PauseCase {
    const char* name;
    TPauseKind kind;
};
void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class PexesoPauses : public Pexeso, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PexesoPauses, HoldCardsModeNewGameAndTheLeavingButtons) {
    const TPauseKind kind = GetParam().kind;
    // The presses come inside the player's two seconds after the second
    // card, or the computer's turn half a second in, or the second before
    // the game-over message.
    std::uint64_t pressesAfter = 500;
    std::pair<TPoint, TPoint> cards;
    switch (kind) {
        case TPauseKind::AfterAPair: TakePair(cards, 100); break;
        case TPauseKind::AfterAMiss: Miss(cards, 100); break;
        case TPauseKind::ComputersTurn:
            Miss(cards, 100);
            pressesAfter = 2500;
            break;
        case TPauseKind::BeforeTheGameOverMessage:
            After(100, [] { TakeAllBut(1, 7, 7); });
            TakePair(cards, 0);
            pressesAfter = 2500;
            break;
    }
    decltype(wndPexeso->Board.PictureNumbers) dealt;
    TPoint card;  // one of the missed cards, or none after the last pair
    std::size_t sounds = 0;
    After(pressesAfter - 50, [&] {
        dealt = wndPexeso->Board.PictureNumbers;
        card = FaceDownPair().first;
        sounds = SoundStarts("karta.wav").size();
    });
    Click(kModeButton, 50);
    After(100, [&] {
        if (card.X != 0) h().Click(h().Now(), CellCentre(card).X, CellCentre(card).Y);
    });
    After(100, [] { wndPexeso->StartNewRound(); });
    Click(TPoint{kMenuX, kBarY}, 100);
    After(100, [&] {
        EXPECT_EQ(wndPexeso->ModeButton->Tag, 1);
        EXPECT_EQ(wndPexeso->Board.PictureNumbers, dealt);
        if (card.X != 0) {
            EXPECT_NE(CardAt(card).CardState, csFaceUp);
        }
        EXPECT_EQ(SoundStarts("karta.wav").size(), sounds);
        EXPECT_EQ(h().ActiveForm(), wndPexeso);
    });
    Run();
}

const PauseCase kPauses[] = {
    {"AfterAPair", TPauseKind::AfterAPair},
    {"AfterAMiss", TPauseKind::AfterAMiss},
    {"ComputersTurn", TPauseKind::ComputersTurn},
    {"BeforeTheGameOverMessage", TPauseKind::BeforeTheGameOverMessage},
};
INSTANTIATE_TEST_SUITE_P(Pauses, PexesoPauses, ::testing::ValuesIn(kPauses),
                         [](const auto& info) { return std::string(info.param.name); });

// The end of a game: who won, the winner's picture under the dimmed message,
// the message's sound, and its two buttons.
struct EndCase {
    const char* name;
    bool computerTakesLast;  // from its memory; else the child takes the last pair
    Byte player, computer;   // at the end
    const char* message;
    const char* winner;
    TPoint winnerAt;
    bool yes;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class PexesoEnd : public Pexeso, public ::testing::WithParamInterface<EndCase> {};

TEST_P(PexesoEnd, MessageOverTheWinnerThenItsButton) {
    const EndCase& e = GetParam();
    std::pair<TPoint, TPoint> pressed;
    After(0, [&] {
        if (e.computerTakesLast) {
            // Two pairs left, one card of each remembered in slots 3 and 4;
            // the child misses with the other two.
            TakeAllBut(2, e.player, Byte(e.computer - 2));
            TPexesoBoard& board = wndPexeso->Board;
            const auto [p1, p2] = FaceDownPair();
            const TPoint q1 = FaceDownMiss().second;
            const TPoint q2 = Partner(q1);
            for (int slot : {2, 3}) {
                const TPoint kept = slot == 2 ? p2 : q2;
                CardAt(kept).Position = kept;
                board.Memory[std::size_t(slot)] = &CardAt(kept);
            }
            pressed = {p1, q1};
        } else {
            TakeAllBut(1, Byte(e.player - 1), e.computer);
            pressed = FaceDownPair();
        }
    });
    ClickCell(pressed.first, 100);
    ClickCell(pressed.second, 300);
    WaitUntil([] { return wndHlaska->Showing(); });
    After(0, [&] {
        EXPECT_TRUE(MessageShown("Pexeso"));
        EXPECT_EQ(wndPexeso->Board.PlayerScore, e.player);
        EXPECT_EQ(wndPexeso->Board.ComputerScore, e.computer);
        EXPECT_EQ(e.player + e.computer, PexesoPairs);
        EXPECT_EQ(SoundStarts(std::string(e.message) + ".wav").size(), 1u);
        auto winner = LoadPicture(PexesoPath(e.winner));
        const int dx = winner->Width() / 2, dy = winner->Height() / 2;
        EXPECT_EQ(wndHlaska->Buffer->Pixels().Get(e.winnerAt.X + dx, e.winnerAt.Y + dy),
                  Dimmed(winner->Pixels().Get(dx, dy)));
        auto message = LoadPicture(PexesoPath(std::string(e.message) + ".bmp"));
        EXPECT_EQ(wndHlaska->Buffer->Pixels().Get(320, 240),
                  message->Pixels().Get(message->Width() / 2, message->Height() / 2));
        EXPECT_FALSE(wndPexeso->ComputerBusy || wndPexeso->PlayerBusy);
        EXPECT_EQ(h().ShowCursorCount(), 0);
    });
    Click(TPoint{e.yes ? 241 : 398, 282}, 100);
    After(500, [&] {
        EXPECT_FALSE(wndHlaska->Showing());
        if (e.yes) {
            ASSERT_NE(wndPexeso, nullptr);
            EXPECT_EQ(h().ActiveForm(), wndPexeso);
            EXPECT_TRUE(ScoresShow(0, 0));
            EXPECT_TRUE(AllBacks());
            EXPECT_FALSE(wndPexeso->Board.AllTaken());
        } else {
            EXPECT_EQ(wndPexeso, nullptr);
            EXPECT_EQ(h().ActiveForm(), wndHry);
        }
    });
    Run();
}

const EndCase kEnds[] = {
    {"ChildTakesTheLastPairAndWinsThenPlaysAgain", false, 8, 7, "hlaska1", "hrac.bmp", {534, 83}, true},
    {"ComputerTakesBothRememberedPairsAtOnceAndWinsThenTheChildLeaves", true, 6, 9, "hlaska2", "pocitac.bmp",
     {561, 312}, false},
};
INSTANTIATE_TEST_SUITE_P(Ends, PexesoEnd, ::testing::ValuesIn(kEnds),
                         [](const auto& info) { return std::string(info.param.name); });

// The cursor shows what a press would turn; presses on anything else do
// nothing, and the right button turns a card like the left.
TEST_F(Pexeso, CursorAndPressesOnlyForFaceDownCards) {
    std::pair<TPoint, TPoint> taken, up;
    TakePair(taken, 100);
    After(2200, [&] { up = FaceDownPair(); });
    ClickCell(up.first, 100);  // face up, its partner still down
    struct Point {
        const char* name;
        TWhere at;
        TCursor cursor;
    };
    const Point points[] = {
        {"face down", [&] { return CellCentre(up.second); }, HandCursor},
        {"face up", [&] { return CellCentre(up.first); }, ArrowCursor},
        {"taken", [&] { return CellCentre(taken.first); }, ArrowCursor},
        {"right of the board", TPoint{509, 200}, ArrowCursor},
        {"left of the board", TPoint{28, 200}, ArrowCursor},
        {"above the board", TPoint{100, 9}, ArrowCursor},
    };
    for (const Point& p : points) {
        Move(p.at, 600);
        After(20, [this, &p] { EXPECT_TRUE(CursorIs(p.cursor)) << p.name; });
        if (p.cursor == ArrowCursor) Click(p.at, 20);  // turns nothing
    }
    PressHere([&] { return CellCentre(up.second); }, mbRight);
    After(100, [&] {
        EXPECT_EQ(SoundStarts("karta.wav").size(), 2u);  // the two tries' first cards
        EXPECT_EQ(CardAt(up.first).CardState, csTaken);
        EXPECT_EQ(wndPexeso->Board.PlayerScore, 2);
    });
    Run();
}

// A card back that cannot be read ends the program with the fatal message;
// the half-made screen is never shown.
class PexesoWithoutCardBack : public Pexeso {
protected:
    PexesoWithoutCardBack() : tree_({"hry"}) {
        LinkAllBut(kAppDir + "hry", tree_.Folder().Path("hry"), "pexeso");
        LinkAllBut(kAppDir + "hry/pexeso", tree_.Folder().Path("hry/pexeso"), "karta.bmp");
        InvalidatePathCache();
        UseAppFolder(tree_.Dir());
    }
    static void LinkAllBut(const std::string& from, const std::string& to, const std::string& leftOut) {
        fs::create_directories(to);
        for (const auto& entry : fs::directory_iterator(from)) {
            const std::string name = entry.path().filename().string();
            if (name != leftOut) fs::create_symlink(entry.path(), to + "/" + name);
        }
    }
    TreeCopy tree_;
};

TEST_F(PexesoWithoutCardBack, EndsTheProgramWithTheFatalMessageAndNeverShowsTheScreen) {
    RunProgram();
    ASSERT_EQ(h().MessageBoxes().size(), 1u);
    EXPECT_EQ(h().MessageBoxes()[0].text, "Nelze načíst vyžadovaný soubor. Aplikace bude ukončena.");
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(wndPexeso == nullptr || !wndPexeso->Showing());
}

}  // namespace
