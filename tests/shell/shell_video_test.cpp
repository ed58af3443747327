// The scripted video on a screen: holds counted from before each frame, the
// sound after the first entry, frames that cannot be given, stopping on
// deactivation, the temporary sound file, malformed scripts and a target
// closed during the video.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "platform/media/video.h"
#include "platform/media_avi_writer.h"
#include "platform/media_test_support.h"
#include "platform/sys/windows.h"
#include "shell/Velamo.h"
#include "shell_test_support.h"

using namespace shelltest;

namespace {

// The frames' colours (0, 1, 2), as the screen shows them.
const TColor kFrame[] = {RGBColor(250, 0, 0), RGBColor(0, 250, 0), RGBColor(0, 0, 250)};
// Matches the "20,30" position line that SetEntries writes; Shown samples 5 pixels inside it.
constexpr int kX = 20, kY = 30;  // the script's drawing position

std::vector<std::uint8_t> ThreeFrameAvi() {
    media_test::AviSpec spec;
    spec.width = 16;
    spec.height = 12;
    spec.bitCount = 24;
    for (TColor c : kFrame) {
        // Packs the colour as 0xRRGGBB; for example, RGBColor(250, 0, 0) becomes 250 << 16, which
        // is 0xFA0000.
        const std::uint32_t rgb = std::uint32_t(GetRValue(c)) << 16 | std::uint32_t(GetGValue(c)) << 8 |
                                  std::uint32_t(GetBValue(c));
        // Each of the three 16x12 frames is one solid colour of kFrame, in that order, so frame N
        // shows kFrame[N].
        spec.frames.push_back({media_test::EncodeRgbFrame(media_test::MakePicture(16, 12, rgb), 24)});
    }
    return media_test::WriteAvi(spec);
}

class ShellVideo : public ShellTest {
protected:
    ShellVideo() {
        // The files live in folder_, and UseAppFolder below makes AppDir point there, so that
        // Play's AppDir + name finds them.
        folder_.Write("anim.avi", ThreeFrameAvi());
        folder_.Write("anim.wav", media_test::MakeWavMs(2000));
        // The explicit length of 16 keeps the embedded zero bytes, which conversion from the
        // literal alone would cut off at the first zero.
        folder_.Write("bad.avi", std::string("RIFF\x10\0\0\0AVI LIST", 16));
        UseAppFolder(folder_.Dir());
        target_ = new TTestScreen(nullptr);
        target_->BindGlobal(target_);
        target_->Show();
        // Lets the target paint its Buffer before any check reads the screen.
        h().RunFor(10);
    }
    // changer_ is created only by the deactivation test; deleting the null pointer in the other
    // tests does nothing.
    ~ShellVideo() override { delete changer_; }

    void SetScript(std::vector<String> lines) {
        script_.Clear();
        for (const String& l : lines) script_.Add(l);
    }
    void SetEntries(const std::vector<String>& entries) {
        // Four lines precede the entries; each entry "NxM" shows frame N and holds it M ms, as the
        // 600 ms for 200 + 300 + 100 shows.
        std::vector<String> lines = {"anim", "20,30", "8", "-"};
        lines.insert(lines.end(), entries.begin(), entries.end());
        SetScript(lines);
    }
    // Plays the script; how long it took.
    std::uint64_t Play(const String& avi = "anim.avi", const String& wav = "anim.wav") {
        // t0_ lets tests compare notice times with the start of this play.
        t0_ = h().Now();
        PlayAviScript(&script_, AppDir + avi, target_, AppDir + wav);
        return h().Now() - t0_;
    }
    // Checks at times counted from the start of the next Play.
    void At(std::uint64_t offset, std::function<void()> check) { h().At(h().Now() + offset, std::move(check)); }
    TColor Shown() { return h().Pixel(kX + 5, kY + 5); }
    // The video's sound is played from the copy wavfil.wav in the program folder, so its start
    // notice ends with that name.
    std::vector<headless::TimedNotice> VideoSoundStarts() { return SoundStarts("wavfil.wav"); }
    ::testing::AssertionResult CleanedUp() {
        if (AviPlaying) return ::testing::AssertionFailure() << "still playing";
        if (h().ShowCursorCount() != 0 || !h().PointerVisible())
            return ::testing::AssertionFailure() << "pointer count " << h().ShowCursorCount();
        if (folder_.Exists("wavfil.wav")) return ::testing::AssertionFailure() << "wavfil.wav left behind";
        return ::testing::AssertionSuccess();
    }

    TempFolder folder_;
    TTestScreen* target_;
    TStringList script_;
    std::uint64_t t0_ = 0;
    TScrResChanger* changer_ = nullptr;
};

TEST_F(ShellVideo, EachFrameHoldsItsTimeAndTheSoundFollowsTheFirstEntry) {
    SetEntries({"0x200", "2x300", "1x100"});
    struct Seen {
        TColor colour;
        bool playing, pointerHidden, soundCopied;
    };
    std::vector<Seen> seen;
    const std::string wav = folder_.Path("anim.wav");
    // Frame 0 holds from 0 to 200, frame 2 from 200 to 500 and frame 1 from 500 to 600, so the
    // checks at 100, 250 and 550 see frames 0, 2 and 1.
    for (std::uint64_t t : {100, 250, 550}) {
        At(t, [&] {
            seen.push_back({Shown(), AviPlaying, !h().PointerVisible(),
                            folder_.Exists("wavfil.wav") &&
                                ReadFile(folder_.Path("wavfil.wav")) == ReadFile(wav)});
        });
    }
    EXPECT_EQ(Play(), 600u);
    ASSERT_EQ(seen.size(), 3u);
    const TColor order[] = {kFrame[0], kFrame[2], kFrame[1]};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].colour, order[i]);
        EXPECT_TRUE(seen[i].playing && seen[i].pointerHidden && seen[i].soundCopied);
    }
    auto sound = VideoSoundStarts();
    ASSERT_EQ(sound.size(), 1u);
    // The sound starts when the first entry's hold of 200 ms is over.
    EXPECT_EQ(sound[0].at, t0_ + 200);
    EXPECT_NE(sound[0].text.find("flags=3"), String::npos);
    EXPECT_TRUE(CleanedUp());
    // The frames went to the window only: a repaint shows the screen again.
    target_->Repaint();
    h().RunFor(10);
    EXPECT_EQ(Shown(), PatternColour(kX + 5, kY + 5));
}

TEST_F(ShellVideo, FrameThatCannotBeGivenIsSkippedWithoutItsHold) {
    struct Case {
        const char* name;
        std::vector<String> entries;
        std::uint64_t duration;
        bool soundStarts;
    };
    // Frame 99 does not exist in a three-frame file. Without its hold, "first" takes 300 ms and
    // starts no sound; "middle" takes 200 + 100 ms, with the sound after the first entry.
    const Case cases[] = {
        {"first", {"99x500", "1x300"}, 300, false},
        {"middle", {"0x200", "99x500", "2x100"}, 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Notices pile up across the cases, so only the increase is compared.
        const std::size_t before = VideoSoundStarts().size();
        SetEntries(c.entries);
        EXPECT_EQ(Play(), c.duration);
        EXPECT_EQ(VideoSoundStarts().size() - before, c.soundStarts ? 1u : 0u);
        EXPECT_TRUE(CleanedUp());
        PlaySoundFile("");
    }
}

TEST_F(ShellVideo, DeactivationStopsTheVideoAtTheNextEntryAndSilencesIt) {
    changer_ = new TScrResChanger();
    // Deactivation runs the display restore, as the program's own handler does.
    Application->OnDeactivate = [this](TObject* s) { changer_->RestoreDisplayMode(s); };
    SetEntries({"0x200", "1x300", "2x100"});
    // Focus is lost at 300, during frame 1's hold from 200 to 500; the video stops at 500, the
    // next entry, and its sound stops there too.
    h().FocusLost(h().Now() + 300);
    EXPECT_EQ(Play(), 500u);
    EXPECT_EQ(Shown(), kFrame[1]);  // the third frame never came
    auto stops = Notices({"sound stop ch0", "wavfil.wav"});
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].at, t0_ + 500);
    EXPECT_TRUE(CleanedUp());
}

TEST_F(ShellVideo, SecondStartDuringAVideoIsIgnored) {
    SetEntries({"0x200", "1x300"});
    std::uint64_t innerTook = 1;
    std::size_t noticesBefore = 0, noticesAfter = 0;
    At(100, [&] {
        TStringList other;
        // Placed at 0,0 with a 1000 ms hold, so the second script, had it played, would show at
        // (5, 5) and lengthen the run.
        for (const char* l : {"anim", "0,0", "", "", "2x1000"}) other.Add(l);
        noticesBefore = h().Notices().size();
        const std::uint64_t start = h().Now();
        PlayAviScript(&other, AppDir + "anim.avi", target_, AppDir + "anim.wav");
        innerTook = h().Now() - start;
        noticesAfter = h().Notices().size();
    });
    // The outer script still takes its own 200 + 300 ms.
    EXPECT_EQ(Play(), 500u);
    EXPECT_EQ(innerTook, 0u);
    EXPECT_EQ(noticesAfter, noticesBefore);
    EXPECT_EQ(h().Pixel(5, 5), PatternColour(5, 5));  // nothing drawn at the other script's place
}

TEST_F(ShellVideo, MissingFilesAndEmptyScripts) {
    struct Case {
        const char* name;
        std::vector<String> entries;
        const char* avi;
        const char* wav;
        std::uint64_t duration;
        TColor shown;  // at the end; clNone: the screen's own picture
    };
    const Case cases[] = {
        {"four lines", {}, "anim.avi", "anim.wav", 0, clNone},
        {"missing video", {"0x200", "1x300"}, "none.avi", "anim.wav", 0, clNone},
        {"unreadable video", {"0x200", "1x300"}, "bad.avi", "anim.wav", 0, clNone},
        {"missing sound", {"0x200", "1x300"}, "anim.avi", "none.wav", 500, kFrame[1]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case can leave frame pixels on the window; the repaint starts each case from the
        // screen's own picture.
        target_->Repaint();
        const std::size_t before = h().Notices().size();
        SetEntries(c.entries);
        bool copied = false;
        At(100, [&] { copied = folder_.Exists("wavfil.wav"); });
        // Scripts with no entries, or whose video is missing or unreadable, return at once; with
        // the sound missing, the frames still play their 500 ms and frame 1 stays shown.
        EXPECT_EQ(Play(c.avi, c.wav), c.duration);
        EXPECT_EQ(Shown(), c.shown == clNone ? PatternColour(kX + 5, kY + 5) : c.shown);
        EXPECT_TRUE(CleanedUp());
        // Fails only if the missing-sound case made a copy from a file that does not exist.
        EXPECT_FALSE(copied && String(c.wav) == "none.wav");
        for (std::size_t i = before; i < h().Notices().size(); ++i)
            EXPECT_EQ(h().Notices()[i].text.find("sound start"), String::npos) << h().Notices()[i].text;
    }
}

TEST_F(ShellVideo, ReadOnlyLeftoverTemporarySoundIsReplacedThenDeleted) {
    folder_.Write("wavfil.wav", "an old copy");
    // The leftover copy is made read-only, yet during the play it must hold anim.wav's bytes, and
    // it must be gone afterwards.
    ASSERT_TRUE(SetFileAttributesA((AppDir + "wavfil.wav").c_str(), FILE_ATTRIBUTE_READONLY));
    SetEntries({"0x200"});
    std::string during;
    At(100, [&] { during = ReadFile(folder_.Path("wavfil.wav")); });
    Play();
    EXPECT_EQ(during, ReadFile(folder_.Path("anim.wav")));
    EXPECT_TRUE(CleanedUp());
}

// Runs `check` where the file modes hold: in a child process of an
// unprivileged user when this one may write anywhere (root). Its answer.
bool WhereFileModesHold(const std::function<bool()>& check) {
    // Without root, the file modes already hold in this process.
    if (geteuid() != 0) return check();
    const pid_t child = fork();
    if (child == 0) {
        // Exit code 2 if the user cannot be dropped, so the parent reads false.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        // Only the exit code carries the answer out of the child; its gtest checks would not reach
        // the parent, which is why check returns a bool.
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Only a normal exit with code 0 counts as true.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(ShellVideo, ReadOnlyProgramFolderPlaysTheAnimationsOwnSoundNeverAStaleCopy) {
    const auto stale = media_test::MakeWavMs(5000);  // left by a run that was killed
    folder_.Write("wavfil.wav", stale);
    // The folder is made read-only, so no copy can be written there; the video must play anim.wav
    // itself, not the stale 5000 ms copy.
    chmod(folder_.Path("").c_str(), 0555);
    SetEntries({"0x200", "1x300"});
    const bool played = WhereFileModesHold([&] {
        const std::uint64_t took = Play();
        const auto own = SoundStarts("anim.wav");
        const bool ok = took == 500 && Shown() == kFrame[1] && own.size() == 1 && own[0].at == t0_ + 200 &&
                        VideoSoundStarts().empty() && !AviPlaying && h().PointerVisible();
        if (!ok) std::fprintf(stderr, "took %llu, own sound %zu\n", (unsigned long long)took, own.size());
        return ok;
    });
    // Writable again, so that TempFolder's destructor can remove the folder.
    chmod(folder_.Path("").c_str(), 0700);
    EXPECT_TRUE(played);
    // The stale copy is neither replaced nor deleted.
    EXPECT_EQ(ReadFile(folder_.Path("wavfil.wav")), std::string(stale.begin(), stale.end()));
}

TEST_F(ShellVideo, MalformedScriptEndsWithEverythingRestored) {
    struct Case {
        const char* name;
        std::vector<String> lines;
    };
    const Case cases[] = {
        {"entry without x", {"anim", "20,30", "", "", "0x200", "3-100"}},
        {"entry not a number", {"anim", "20,30", "", "", "ax200"}},
        {"position without comma", {"anim", "20;30", "", "", "0x200"}},
        {"one line", {"anim"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetScript(c.lines);
        // Each malformed script throws an Exception out of Play, yet CleanedUp must hold after it.
        EXPECT_THROW(Play(), Exception);
        EXPECT_TRUE(CleanedUp());
    }
    // Nothing is left stuck: the next video plays.
    SetEntries({"0x200"});
    EXPECT_EQ(Play(), 200u);
    EXPECT_EQ(Shown(), kFrame[0]);
}

TEST_F(ShellVideo, TargetReleasedDuringAHoldStaysAliveUntilTheVideoReturns) {
    // caFree makes Close free the form instead of only hiding it.
    target_->OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
    SetEntries({"0x200", "1x300", "2x100"});
    bool aliveAfterClose = false;
    // Closed at 250, during frame 1's hold from 200 to 500.
    At(250, [&] { target_->Close(); });
    At(300, [&] { aliveAfterClose = target_ != nullptr; });
    // Closed is off the screen: the video ends at its next entry.
    EXPECT_EQ(Play(), 500u);
    EXPECT_TRUE(aliveAfterClose);
    EXPECT_NE(target_, nullptr);
    EXPECT_TRUE(CleanedUp());
    // The free happens only once the message loop runs after Play has returned.
    h().RunFor(10);
    EXPECT_EQ(target_, nullptr);  // freed once the video has returned
}

TEST_F(ShellVideo, TargetHiddenDuringAHoldEndsTheVideoAtTheNextEntry) {
    SetEntries({"0x200", "1x300", "2x100"});
    // Without an OnClose handler, Close only hides the target, and the video still ends at its
    // next entry, at 500.
    At(250, [&] { target_->Close(); });
    EXPECT_EQ(Play(), 500u);
    EXPECT_FALSE(target_->Visible());
    EXPECT_TRUE(CleanedUp());
}

}  // namespace
