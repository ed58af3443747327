// The profession detail page: which profession a number opens, the two
// button sets, back, print through the print library, the exit snapshot and
// deactivation.
#include "town_test_support.h"

using namespace towntest;

namespace {

// Builds the String from CurrentDetailCode's Chars and Length together, so the comparison with a
// case's code covers exactly the stored length and needs no terminator in the stored characters.
String CodeShown() { return String(CurrentDetailCode.Chars, CurrentDetailCode.Length); }

constexpr std::uint64_t kOpen = kReady;
// Every check that needs the page on screen waits until kShown. The pause tests act earlier, for
// example with a click at kOpen + 20.
constexpr std::uint64_t kShown = kOpen + 200;  // the first page is in

// A profession number paired with the code its page must show. The code names both the picture,
// detaily/<code>.bmp, and the spoken text, detaily\zvuky\<code>.wav.
struct NumberCase {
    Byte number;
    const char* code;  // "" when nothing is shown
};
// Prints only the number, cast to int, so gtest names a failing case by its number rather than by
// the whole struct.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << int(c.number); }


class DetailNumber : public ProgramTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(DetailNumber, OpensThePictureAndSectionOfItsProfession) {
    const NumberCase c = GetParam();
    OpenPageAt(kOpen, c.number);
    h().At(kShown, [&] {
        ASSERT_NE(wndDetailProfese, nullptr);
        // An empty code (its first character is the terminator) means the number opens nothing.
        // The page object exists but stays hidden, the town window stays active, and lbNazev keeps
        // its own name as its caption, so nothing was loaded into it.
        if (!*c.code) {
            EXPECT_FALSE(wndDetailProfese->Showing());
            EXPECT_EQ(h().ActiveForm(), wndVelamo);
            EXPECT_EQ(wndDetailProfese->lbNazev->Caption(), "lbNazev");
        } else {
            EXPECT_TRUE(wndDetailProfese->Showing());
            EXPECT_EQ(CodeShown(), c.code);
            EXPECT_EQ(wndDetailProfese->lbNazev->Caption(), SectionName(c.code));
            EXPECT_FALSE(wndDetailProfese->Pages.empty());
            // The picture beside the text, where no control lies.
            auto picture = LoadPicture(kAppDir + "detaily/" + c.code + ".bmp");
            EXPECT_TRUE(ScreenShows(h(), *picture, 20, 20, 20, 20, 360, 380));
        }
        // Ends the run so RunProgram returns and the sound checks below can read what was played.
        Application->Terminate();
    });
    RunProgram();
    const std::string spoken = std::string("detaily\\zvuky\\") + c.code + ".wav";
    // A shown page starts its description exactly once. A number that shows nothing starts no
    // description at all.
    EXPECT_EQ(SoundStarts(spoken).size(), *c.code ? 1u : 0u);
}

// 4 and 43 must open traktor and namor; 0 and 44 must open nothing. The name generator makes the
// number the test's name, for example Numbers/DetailNumber.44.
INSTANTIATE_TEST_SUITE_P(Numbers, DetailNumber,
                         ::testing::Values(NumberCase{4, "traktor"}, NumberCase{43, "namor"}, NumberCase{0, ""},
                                           NumberCase{44, ""}),
                         [](const auto& info) { return std::to_string(info.param.number); });

class DetailButtons : public ProgramTest, public ::testing::WithParamInterface<bool> {};

// The third argument of OpenPageAt chooses the set: true gives the town's full bar, false gives
// only Back and Print.
TEST_P(DetailButtons, TheTownsFullBarOrTheGamesBackAndPrintOverTheBarPicture) {
    const bool withNavigation = GetParam();
    OpenPageAt(kOpen, 4, withNavigation);
    h().At(kShown, [&] {
        TwndDetailProfese* page = wndDetailProfese;
        for (TBarButton b : {TBarButton::Exit, TBarButton::Games, TBarButton::Simulations, TBarButton::Menu})
            EXPECT_EQ(page->BarButton(b)->Visible(), withNavigation);
        // Back is the only bar button whose visibility is the opposite of the four navigation
        // buttons. Print is shown in both sets.
        EXPECT_EQ(page->BarButton(TBarButton::Back)->Visible(), !withNavigation);
        EXPECT_TRUE(page->BarButton(TBarButton::Print)->Visible());
        auto bar = LoadPicture(kAppDir + (withNavigation ? "detaily/traktor.bmp" : "detaily/lista.bmp"));
        // The arguments give source x, source y, destination x, destination y, width and height,
        // so screen rows 421 to 479 (421 + 59 = 480) must show rows 421 onward of traktor.bmp with
        // navigation, or the top rows of lista.bmp without it.
        EXPECT_TRUE(ScreenShows(h(), *bar, 0, withNavigation ? 421 : 0, 0, 421, 640, 59));
        Application->Terminate();
    });
    RunProgram();
}

INSTANTIATE_TEST_SUITE_P(Sets, DetailButtons, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "FromTheTown" : "FromAGame"; });

class DetailBack : public ProgramTest, public ::testing::WithParamInterface<bool> {};
class DetailBackDuringThePause : public ProgramTest {};

TEST_P(DetailBack, ClosesThePageAndStartsTheGamesNextRoundOnlyWhenAskedTo) {
    const bool returnToGame = GetParam();
    int rounds = 0;
    SetReturnAction("KdoPatriObr", [&] { ++rounds; });
    OpenPageAt(kOpen, 4, false);
    // Set one tick after opening, once the page exists and well before the Back click at kShown.
    // In the false case ReturnTo is left as opened.
    h().At(kOpen + 1, [&] {
        if (returnToGame) wndDetailProfese->ReturnTo = "KdoPatriObr";
    });
    // The point 597,450 on the bar is where both back tests press Back.
    h().Click(kShown, 597, 450);
    h().At(kShown + 300, [&] {
        // After Back the page is freed and the global pointer is reset, not merely hidden.
        EXPECT_EQ(wndDetailProfese, nullptr);  // freed
        EXPECT_EQ(h().ActiveForm(), wndVelamo);
        Application->Terminate();
    });
    RunProgram();
    SetReturnAction("KdoPatriObr", nullptr);
    // The return action runs once only when ReturnTo named it, and never when it did not.
    EXPECT_EQ(rounds, returnToGame ? 1 : 0);
}

// Back is pressed before kShown, while the first page is still in its pause. The page must still
// end freed, with the town active, by kOpen + 300.
TEST_F(DetailBackDuringThePause, ClosedDuringItsFirstPagesPauseThePageLivesUntilItIsDone) {
    OpenPageAt(kOpen, 4, false);
    h().Click(kOpen + 20, 597, 450);  // released at +70, inside the pause
    h().At(kOpen + 300, [&] {
        EXPECT_EQ(wndDetailProfese, nullptr);
        EXPECT_EQ(h().ActiveForm(), wndVelamo);
        Application->Terminate();
    });
    RunProgram();
}

INSTANTIATE_TEST_SUITE_P(Opened, DetailBack, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "ByThePictureGame" : "ByTheTownGame"; });

// The data tree with the print library replaced by a test library (or left
// out when `library` is empty).
class DetailPrint : public ProgramTest {
protected:
    // Copies the data tree without Tisk.so, then, when a library is named, copies that test
    // library in under the name Tisk.so. The path cache is invalidated before the app folder
    // switches to the copy.
    void UseLibrary(const std::string& library) {
        tree_ = std::make_unique<TreeCopy>(std::set<std::string>{"Tisk.so"});
        if (!library.empty())
            fs::copy_file(std::string(VELAMO_DETAIL_TESTLIB_DIR) + "/" + library, tree_->Folder().Path("Tisk.so"));
        InvalidatePathCache();
        UseAppFolder(tree_->Dir());
    }
    // Keeps, in their order, only the notices that begin with "test print library" or "message
    // box"; rfind at position 0 is a prefix test. const_cast is needed because h() is called from
    // this const member.
    std::vector<String> LibraryNotices() const {
        std::vector<String> out;
        for (const String& n : const_cast<DetailPrint*>(this)->h().NoticeTexts())
            if (n.rfind("test print library", 0) == 0 || n.rfind("message box", 0) == 0) out.push_back(n);
        return out;
    }
    // Prints twice at 392,449, 700 apart. At kShown + 1000 the page must still be shown and
    // active, whatever the library did.
    void PrintTwice() {
        OpenPageAt(kOpen, 4);
        h().Click(kShown, 392, 449);
        h().Click(kShown + 700, 392, 449);
        h().At(kShown + 1000, [] {
            EXPECT_TRUE(wndDetailProfese && wndDetailProfese->Showing());
            EXPECT_EQ(h_active(), wndDetailProfese);
            Application->Terminate();
        });
        RunProgram();
    }
    static TForm* h_active() { return Screen->ActiveForm(); }
    // Holds the tree copy for the whole test, so the app folder stays valid while the program
    // runs.
    std::unique_ptr<TreeCopy> tree_;
};

TEST_F(DetailPrint, WithoutTheLibraryTheMessageAndThePageUnchanged) {
    UseLibrary("");
    PrintTwice();
    const String box = "message box: Velamo: Nebyla nalezena tisková knihovna \"Tisk.dll\".";
    // Each of the two prints gives the same message box and nothing else from the library.
    EXPECT_EQ(LibraryNotices(), (std::vector<String>{box, box}));
    ASSERT_EQ(h().MessageBoxes().size(), 2u);
    // The message box is shown with the error icon only.
    EXPECT_EQ(h().MessageBoxes()[0].flags, UINT(MB_ICONERROR));
}

// Each print loads, calls and unloads the library on its own. The three notices repeat in full for
// the second print instead of loading once.
TEST_F(DetailPrint, EachPrintLoadsCallsAndUnloadsTheLibrary) {
    UseLibrary("TiskPrints.so");
    PrintTwice();
    const std::vector<String> once = {"test print library loaded", "test print library Profese traktor",
                                      "test print library unloaded"};
    std::vector<String> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(LibraryNotices(), twice);
}

struct LibraryCase {
    const char* library;
    std::vector<String> notices;
};
void PrintTo(const LibraryCase& c, std::ostream* os) { *os << c.library; }


class DetailPrintFailure : public DetailPrint, public ::testing::WithParamInterface<LibraryCase> {};

TEST_P(DetailPrintFailure, AFailingPrintOrAMissingExportStillUnloadsWithoutAMessage) {
    UseLibrary(GetParam().library);
    // The library's failure reaches the program's handler, which drops it.
    const bool throws = GetParam().library == std::string("TiskThrows.so");
    // Must be declared before the run, so the two runtime_error exceptions thrown through the
    // handler are expected rather than failing the test.
    if (throws) headless::ExpectDroppedExceptions();
    PrintTwice();
    // One dropped std::runtime_error for each print when the library throws; none for the library
    // without the export.
    const std::vector<std::string> dropped = throws ? std::vector<std::string>(2, "std::runtime_error")
                                                    : std::vector<std::string>{};
    EXPECT_EQ(DroppedClasses(), dropped);
    std::vector<String> twice = GetParam().notices;
    twice.insert(twice.end(), GetParam().notices.begin(), GetParam().notices.end());
    // Both failures still end with "unloaded" on each print. The missing export shows as "loaded"
    // straight followed by "unloaded", with no call notice between.
    EXPECT_EQ(LibraryNotices(), twice);
}

// substr(4, 6) skips the "Tisk" prefix: "TiskThrows.so" gives "Throws" and "TiskNoExport.so" gives
// "NoExpo".
INSTANTIATE_TEST_SUITE_P(
    Libraries, DetailPrintFailure,
    ::testing::Values(LibraryCase{"TiskThrows.so",
                                  {"test print library loaded", "test print library Profese traktor",
                                   "test print library unloaded"}},
                      LibraryCase{"TiskNoExport.so", {"test print library loaded", "test print library unloaded"}}),
    [](const auto& info) { return std::string(info.param.library).substr(4, 6); });

class DetailExit : public ProgramTest {};

TEST_F(DetailExit, SnapshotShowsThePictureTheNameAndTheTextPageOnScreen) {
    OpenPageAt(kOpen, 4);
    Surface before;
    // The screen as the page shows it before the exit question, with the name and the first text
    // page drawn over the picture.
    h().At(kShown, [&] { before = h().ScreenSurface(); });
    h().Click(kShown + 10, 470, 450);
    h().At(kShown + 400, [&] {
        ASSERT_TRUE(wndKonec->Showing());
        EXPECT_TRUE(wndDetailProfese->Showing());
        auto picture = LoadPicture(kAppDir + "detaily/traktor.bmp");
        auto question = LoadPicture(kAppDir + "hl_obr/exit.bmp");
        // The question picture is centred on the 640x480 screen, so its left edge is (640 - width)
        // / 2.
        const TRect q = Bounds((640 - question->Width()) / 2, (480 - question->Height()) / 2, question->Width(),
                               question->Height());
        const Surface& snap = wndKonec->Buffer->Pixels();
        // Name covers x 416–632 and y 24–48; the text page covers x 407–630 and y 52–385. Only
        // there must the snapshot come from the earlier screen rather than from the bare picture.
        const TRect name = Bounds(416, 24, 217, 25), text = Bounds(407, 52, 224, 334);
        int drawnByControls = 0;
        for (int y = 0; y < 421; ++y)
            for (int x = 0; x < 640; ++x) {
                // The question's fuchsia pixels count as see-through, so the page must show
                // through them. The check is skipped only where the question really draws.
                if (q.Contains(x, y) && question->Pixels().Get(x - q.Left, y - q.Top) != clFuchsia) continue;
                const bool fromScreen = name.Contains(x, y) || text.Contains(x, y);
                const TColor want = Dimmed(fromScreen ? before.Get(x, y) : picture->Pixels().Get(x, y));
                ASSERT_EQ(snap.Get(x, y), want) << x << ", " << y;
                // Counts pixels where the controls drew something other than the picture beneath.
                // This proves the name and the text page came from the screen and not from the
                // picture.
                if (fromScreen && before.Get(x, y) != picture->Pixels().Get(x, y)) ++drawnByControls;
            }
        // The name and the text page really are there, not only the picture.
        EXPECT_GT(drawnByControls, 200);
        Application->Terminate();
    });
    RunProgram();
    // The page's deactivation stops its description before the question's
    // sound starts, so that sound is heard.
    EXPECT_EQ(SoundStarts("sound\\exit.wav").size(), 1u);
    // No stop of channel 0 was noted together with exit.wav, so the question's sound was not cut
    // off.
    EXPECT_TRUE(Notices({"sound stop ch0", "exit.wav"}).empty());
    // The description is stopped once, by the page's deactivation.
    EXPECT_EQ(Notices({"sound stop ch0", "zvuky\\traktor.wav"}).size(), 1u);
}

class DetailDeactivate : public ProgramTest {};

TEST_F(DetailDeactivate, LeavingThePageStopsTheSpokenDescription) {
    OpenPageAt(kOpen, 4);
    // The stop must come from leaving the page, so it may not be noted before the click at kShown.
    h().Click(kShown, 150, 450);  // menu: the town, then the page closes
    h().At(kShown + 300, [&] {
        EXPECT_EQ(wndDetailProfese, nullptr);
        EXPECT_EQ(h().ActiveForm(), wndVelamo);
        Application->Terminate();
    });
    RunProgram();
    auto stops = Notices({"sound stop ch0", "detaily\\zvuky\\traktor.wav"});
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_GE(stops[0].at, kShown);
}

TEST_F(DetailDeactivate, OpeningOverAScreenThatStopsSoundsKeepsTheDescriptionAndShowsItsFirstPage) {
    // A game below stops every sound when it is deactivated.
    TTestScreen* game = nullptr;
    // Shown at kOpen - 100, so this screen is the active one when the page opens and gets
    // deactivated by it.
    h().At(kOpen - 100, [&] {
        game = new TTestScreen(nullptr);
        game->OnDeactivate = [](TObject*) { PlaySoundFile(""); };
        game->Show();
    });
    OpenPageAt(kOpen, 4, false);
    h().At(kOpen + 1, [&] {
        // Shown, with its first text page in, during the first page's pause.
        ASSERT_TRUE(wndDetailProfese->Showing());
        // By kOpen + 1 Popis no longer holds "Popis" and already holds the start of the first
        // page's text, even though the first page's pause has not ended.
        EXPECT_EQ(wndDetailProfese->Popis->Text().find("Popis"), String::npos);
        EXPECT_NE(wndDetailProfese->Popis->Text().find(wndDetailProfese->Pages[0].Text.substr(0, 10)),
                  String::npos);
    });
    h().At(kShown, [] { Application->Terminate(); });
    RunProgram();
    EXPECT_EQ(SoundStarts("detaily\\zvuky\\traktor.wav").size(), 1u);
    // The screen below was deactivated by the page, yet the description was started once and never
    // stopped.
    EXPECT_TRUE(Notices({"sound stop ch0", "traktor.wav"}).empty());
}

}  // namespace

namespace {

class DetailPicture : public ProgramTest {};

TEST_F(DetailPicture, AClickOnThePicturePlaysTheAnimationOnThePage) {
    OpenPageAt(kOpen, 4);
    Surface before;
    h().At(kShown, [&] { before = h().ScreenSurface(); });
    // The point 200,200 lies on the picture, away from the text and its controls.
    h().Click(kShown + 10, 200, 200);
    bool changed = false;
    h().At(kShown + 500, [&] {
        // A frame of the animation is on the page's window at the script's place.
        const Surface& now = h().ScreenSurface();
        // Looks for any changed pixel in x 136–255 and y 170–259; both loops stop at the first
        // change found.
        for (int y = 170; y < 260 && !changed; ++y)
            for (int x = 136; x < 256 && !changed; ++x) changed = now.Get(x, y) != before.Get(x, y);
    });
    // Lets the animation play on until kShown + 3000 before the run ends, so its sound start is
    // noted.
    EndAt(kShown + 3000);
    RunProgram();
    EXPECT_TRUE(changed);
    EXPECT_EQ(SoundStarts("wavfil.wav").size(), 1u);  // the animation's sound, copied there
}

TEST_F(DetailPicture, TheTextTakesNoFocusItGoesOnToTheHiddenField) {
    OpenPageAt(kOpen, 4);
    // A click on the text at 500,200 must leave the focus on edKurzor, not on the text.
    h().Click(kShown, 500, 200);
    h().At(kShown + 200, [] {
        EXPECT_EQ(wndDetailProfese->ActiveControl(), wndDetailProfese->edKurzor);
        Application->Terminate();
    });
    RunProgram();
}

TEST_F(DetailPicture, TheHiddenFieldKeepsNothingTypedHoweverLong) {
    // A key held on the page for a long time, and one long text: the hidden
    // field shows nothing and must not grow with them.
    OpenPageAt(kOpen, 4);
    h().Click(kShown, 500, 200);
    // 200 typings 30 apart, from kShown + 100 to kShown + 6070 (100 + 199 × 30). Then one
    // 20000-character text follows at kShown + 7000.
    for (int i = 0; i < 200; ++i) h().Type(kShown + 100 + std::uint64_t(i) * 30, "ř");
    h().Type(kShown + 7000, String(20000, 'W'));
    h().At(kShown + 7100, [] {
        EXPECT_EQ(wndDetailProfese->ActiveControl(), wndDetailProfese->edKurzor);
        // Whatever was typed, edKurzor stays empty.
        EXPECT_EQ(wndDetailProfese->edKurzor->Text().size(), 0u);
        Application->Terminate();
    });
    RunProgram();
}

}  // namespace
