// The program started in-process on the headless backend: single instance,
// the video module check, the display switch, the application's exception
// handler, the splash and failures of start-up itself.
#include "shell/UKonec.h"
#include "shell/UPodklad.h"
#include "shell/Velamo.h"
#include "shell_test_support.h"

using namespace shelltest;

namespace {

// Expected text of the stop message that follows a failed load of a required file; the three
// handler cases and the missing splash compare against it exactly.
const String kFileError = "Nelze načíst vyžadovaný soubor. Aplikace bude ukončena.";
// Expected text of the notice shown when the display cannot take the program's mode; the
// comparison is exact, so the "\n\r" order inside it matters.
const String kDisplayRefused =
    "Grafická karta neumožňuje okamžité přepnutí rozlišení monitoru.\n\rBude uchováno aktuální rozlišení";

// The mode the display is in before the run, and the mode every restore must return to; it is
// described as "1024x768x32" in change lists.
const sys::DisplayMode kDesktop{1024, 768, 32, 60};
// The mode the program switches to on activation, described as "640x480x16" in change lists.
const sys::DisplayMode kProgramMode{640, 480, 16, 60};

// Each display change recorded by the system layer, described and in order, so that a whole switch
// and restore sequence compares as one vector.
std::vector<String> ChangeList() {
    std::vector<String> out;
    for (const sys::DisplayChange& c : sys::DisplayChanges()) out.push_back(sys::DescribeMode(c.mode));
    return out;
}

class ShellStartup : public ShellTest {
protected:
    // Offers an 8-bit mode and kProgramMode, so the switch can succeed; the refusal test
    // reconfigures with the 8-bit mode only.
    ShellStartup() { sys::ConfigureDisplay({{640, 480, 8, 60}, kProgramMode}, kDesktop); }

    // Runs the program; the time it ended at.
    std::uint64_t RunProgram() {
        // Runs the whole program in-process until it returns; the harness clock then tells when
        // the run ended, for example 12100 for a timer failure.
        exitCode_ = VelamoMain();
        return h().Now();
    }
    // Stays -1 unless RunProgram has run, a value that no check expects.
    int exitCode_ = -1;
};

TEST_F(ShellStartup, SecondInstanceEndsAtOnceWithoutWindowOrMessage) {
    // The mutex held before the run stands for an instance already running; the program must
    // return 0 at time 0, with no form, message or display change.
    CreateMutexA(nullptr, FALSE, "Velamo2005");  // the first instance
    EXPECT_EQ(RunProgram(), 0u);
    EXPECT_EQ(exitCode_, 0);
    EXPECT_EQ(Screen->FormCount(), 0);
    EXPECT_TRUE(h().MessageBoxes().empty());
    EXPECT_TRUE(sys::DisplayChanges().empty());
}

TEST_F(ShellStartup, MissingVideoModuleStopsBeforeAnythingIsShown) {
    TempFolder system;
    // Only one of the two modules is present, so the check fails, and the message still names
    // both.
    system.Write("avifil32.so", "present");  // only one of the two
    // ShellTest's destructor resets the module folder to "", so this override does not reach later
    // tests.
    sys::SetModuleFolderForTests(system.Path(""));
    RunProgram();
    EXPECT_EQ(exitCode_, 1);
    ASSERT_EQ(h().MessageBoxes().size(), 1u);
    EXPECT_EQ(h().MessageBoxes()[0].text,
              "Aplikace vyžaduje přítomnost knihoven \"AVIFIL32.DLL\" a \"MSVFW32.DLL\".");
    EXPECT_EQ(h().MessageBoxes()[0].caption, "Velamo");
    EXPECT_EQ(h().MessageBoxes()[0].flags, UINT(MB_ICONSTOP));
    EXPECT_EQ(Screen->FormCount(), 0);
    EXPECT_TRUE(sys::DisplayChanges().empty());
}

TEST_F(ShellStartup, RefusedDisplayModeIsReportedOnceInTheRun) {
    // Only the 8-bit mode is offered, so the switch to kProgramMode is refused.
    sys::ConfigureDisplay({{640, 480, 8, 60}}, kDesktop);
    // Focus is lost at 12000 and 14000 and regained at 13000 and 15000; each regain could try the
    // switch again, yet only one message may appear in the whole run.
    for (std::uint64_t t : {12000, 14000}) {
        h().FocusLost(t);
        h().FocusGained(t + 1000);
    }
    h().At(16000, [] { Application->Terminate(); });
    RunProgram();
    ASSERT_EQ(h().MessageBoxes().size(), 1u);
    EXPECT_EQ(h().MessageBoxes()[0].text, kDisplayRefused);
    EXPECT_EQ(h().MessageBoxes()[0].caption, "Velamo");
    EXPECT_EQ(h().MessageBoxes()[0].flags, UINT(MB_ICONINFORMATION));
    // The single message comes in the first 100 ms, during start-up, not on a later activation.
    EXPECT_LT(h().MessageBoxes()[0].at, 100u);
    EXPECT_EQ(sys::CurrentDisplayMode(), kDesktop);
}

TEST_F(ShellStartup, ActivationSwitchesAndDeactivationRestoresEachTime) {
    // Expected trace: switch at start-up, restore at 12000, switch at 13000, restore at 14000,
    // switch at 15000, restore when the program ends after Terminate at 16000, which gives six
    // alternating entries.
    for (std::uint64_t t : {12000, 14000}) {
        h().FocusLost(t);
        h().FocusGained(t + 1000);
    }
    h().At(16000, [] { Application->Terminate(); });
    RunProgram();
    EXPECT_EQ(ChangeList(), (std::vector<String>{"640x480x16", "1024x768x32", "640x480x16", "1024x768x32",
                                                 "640x480x16", "1024x768x32"}));
    EXPECT_TRUE(h().MessageBoxes().empty());
}

// A form of the running program whose timer (every 100 ms) or click runs
// `failure` the first time.
struct FailingForm {
    // One lambda serves both the timer and the click; runs counts every entry and runsCompleted
    // only those that got past the failure. The lambda captures this, so the FailingForm must
    // outlive the form's events, as a local of the test body across RunProgram does.
    void Install(std::function<void()> failure) {
        form = new TForm(nullptr);
        form->SetBorderStyle(bsNone);
        auto run = [this, failure](TObject*) {
            ++runs;
            // Only the first run calls failure, so a handler that keeps working shows
            // runsCompleted == runs - 1.
            if (runs == 1) failure();
            ++runsCompleted;
        };
        timer = new TTimer(form);
        // Installed at 12000 with a 100 ms interval, the first tick, and so the timer failure,
        // comes at 12100.
        timer->SetInterval(100);
        timer->OnTimer = run;
        form->OnClick = run;
    }
    TForm* form = nullptr;
    TTimer* timer = nullptr;
    int runs = 0;
    int runsCompleted = 0;
};

struct FileFailureCase {
    const char* name;
    // A click case disables the timer and shows the form, so that only the click runs the failure.
    bool byClick;  // else by a timer
    std::function<void()> failure;
};

// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const FileFailureCase& c, std::ostream* os) { *os << c.name; }

class ShellFileFailure : public ShellStartup, public ::testing::WithParamInterface<FileFailureCase> {};

TEST_P(ShellFileFailure, ShowsTheStopMessageAndEndsWithTheDisplayRestored) {
    const FileFailureCase& c = GetParam();
    FailingForm failing;
    h().At(12000, [&] {
        failing.Install(c.failure);
        if (c.byClick) {
            // The form must be showing for the click at (300, 300) to reach it.
            failing.timer->SetEnabled(false);
            failing.form->Show();
        }
    });
    // The press at 12100 is the same time as the timer cases' first tick.
    if (c.byClick) h().Click(12100, 300, 300);
    const std::uint64_t end = RunProgram();
    // The program ends at the failure itself: at the tick at 12100, or when the click completes,
    // kClickHoldMs after its press.
    EXPECT_EQ(end, c.byClick ? 12100u + headless::Harness::kClickHoldMs : 12100u);
    ASSERT_EQ(h().MessageBoxes().size(), 1u);
    EXPECT_EQ(h().MessageBoxes()[0].text, kFileError);
    EXPECT_EQ(h().MessageBoxes()[0].caption, "Velamo");
    EXPECT_EQ(h().MessageBoxes()[0].flags, UINT(MB_ICONSTOP));
    // No run got past its failure, and no later run took place before the end.
    EXPECT_EQ(failing.runsCompleted, 0);
    EXPECT_EQ(sys::CurrentDisplayMode(), kDesktop);
    // The last recorded change is the restore to the desktop mode.
    EXPECT_EQ(ChangeList().back(), "1024x768x32");
}

// The middle case loads nothing; it throws only an Exception whose text names a file that cannot
// be opened, and the same stop message is still expected. The last lambda names each instance by
// its name field.
INSTANTIATE_TEST_SUITE_P(
    Handlers, ShellFileFailure,
    ::testing::Values(
        FileFailureCase{"TimerPictureLoad", false, [] { TBitmap().LoadFromFile(AppDir + "hl_obr\\missing.bmp"); }},
        FileFailureCase{"TimerTextInMessage", false,
                        [] { throw Exception("while reading: Cannot open file x.dat"); }},
        FileFailureCase{"ClickPictureLoad", true, [] { TBitmap().LoadFromFile(AppDir + "missing.bmp"); }}),
    [](const auto& info) { return String(info.param.name); });

// Silent for the child; one line of the notice log for developers.
TEST_F(ShellStartup, OtherExceptionsOnlyLeaveTheirHandlerAndAreNamedInTheNoticeLog) {
    headless::ExpectDroppedExceptions();
    FailingForm failing;
    // The text is not an integer, so StrToInt throws the EConvertError named in the expected log
    // line.
    h().At(12000, [&] { failing.Install([] { StrToInt("zwei"); }); });
    h().At(12500, [] { Application->Terminate(); });
    RunProgram();
    EXPECT_TRUE(h().MessageBoxes().empty());
    // Ticks at 12100, 12200, 12300 and 12400 come before Terminate at 12500, hence at least 4
    // runs.
    EXPECT_GE(failing.runs, 4);  // the program and the timer went on
    EXPECT_EQ(failing.runsCompleted, failing.runs - 1);
    // The handler ran several times, yet exactly one notice names the drop.
    EXPECT_EQ(Notices({"exception dropped"}).size(), 1u);
    EXPECT_EQ(headless::DroppedExceptions(),
              std::vector<String>{"exception dropped: EConvertError: 'zwei' is not a valid integer value; in TForm"});
}

TEST_F(ShellStartup, MissingSplashPictureStopsTheProgramWithTheDisplayRestored) {
    TempFolder tree;
    // Only these two pictures are copied, so loading the splash picture fails during start-up.
    for (const char* f : {"hl_obr/ano.bmp", "hl_obr/ne.bmp"}) tree.CopyFromTree(f);
    UseAppFolder(tree.Dir());
    RunProgram();
    ASSERT_EQ(h().MessageBoxes().size(), 1u);
    EXPECT_EQ(h().MessageBoxes()[0].text, kFileError);
    // One switch at start-up, then one restore when the failure ends the run.
    EXPECT_EQ(ChangeList(), (std::vector<String>{"640x480x16", "1024x768x32"}));
    // The splash window was either never created or is not showing.
    EXPECT_TRUE(wndKonec == nullptr || !wndKonec->Visible());
}

TEST_F(ShellStartup, SplashShowsUntilItsEleventhTick) {
    auto splash = LoadPicture(kAppDir + "hl_obr/splash.bmp");
    bool shownBefore = false, hiddenAfter = false, pictureShown = false;
    h().At(5000, [&] { pictureShown = ScreenShows(h(), *splash, 0, 0, 0, 0, 640, 480); });
    // The two checks sit one millisecond either side of 11000.
    h().At(10990, [&] { shownBefore = wndKonec->Visible(); });
    h().At(11001, [&] { hiddenAfter = !wndKonec->Visible() && !wndKonec->Timer->Enabled(); });
    h().At(11500, [] { Application->Terminate(); });
    RunProgram();
    EXPECT_TRUE(pictureShown);
    EXPECT_TRUE(shownBefore);
    EXPECT_TRUE(hiddenAfter);
    // An empty fileEnd matches every sound started on the effects channel, so no sound at all
    // started during the splash.
    EXPECT_TRUE(SoundStarts("").empty());
}

// At 100 ms the start-up still pauses in the splash's show, and the focus
// step finds it gone; at 3000 ms the message loop runs.
class ShellSplashClick : public ShellStartup, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(ShellSplashClick, HidesItAtOnceWithoutAnimationOrSound) {
    const std::uint64_t at = GetParam();
    h().Click(at, 320, 240);
    bool hidden = false;
    // Checked one millisecond after the click's release.
    h().At(at + headless::Harness::kClickHoldMs + 1, [&] { hidden = !wndKonec->Visible(); });
    h().At(6000, [] { Application->Terminate(); });
    RunProgram();
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(wndKonec->Timer->Enabled());
    EXPECT_FALSE(wndKonec->SplashMode);
    EXPECT_TRUE(SoundStarts("").empty());
    // After the click the splash is no longer the active form.
    EXPECT_NE(Screen->ActiveForm(), wndKonec);
}

INSTANTIATE_TEST_SUITE_P(Times, ShellSplashClick, ::testing::Values(100, 3000));

TEST_F(ShellStartup, RunningProgramHasItsTitleCursorsAndBlackBackdrop) {
    bool black = false, cursorsLoaded = false, title = false;
    h().At(12000, [&] {
        // The backdrop lies under every screen: black, disabled, filling the display.
        auto forms = h().VisibleForms();
        // The 640 by 480 size matches kProgramMode, the mode set on activation.
        black = !forms.empty() && forms.front() == wndPodklad && wndPodklad->Color() == clBlack &&
                !wndPodklad->Enabled() && wndPodklad->Width() == 640 && wndPodklad->Height() == 480;
        cursorsLoaded = Screen->Cursors(1)->hasImage && Screen->Cursors(2)->hasImage && Screen->Cursors(3)->hasImage;
        title = Application->Title() == "Velamo";
        // Ends the run from inside the check, so the checks above all read one moment.
        Application->Terminate();
    });
    RunProgram();
    EXPECT_TRUE(black);
    EXPECT_TRUE(cursorsLoaded);
    EXPECT_TRUE(title);
}

}  // namespace
