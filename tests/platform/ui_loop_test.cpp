// The message loop: nested waits, deferred freeing, the exception guard and
// the report of what it drops, Terminate, timers, the clock's wrap, the modal message box.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backend/headless/harness.h"

namespace {

using Log = std::vector<std::string>;

// The program's pumping wait, as it is written over the platform.
void Delay(DWORD ms) {
    // A zero wait returns without pumping any messages.
    if (ms == 0) return;
    // The end tick is summed in DWORD arithmetic, so near the top of the clock it wraps below the
    // current tick. From 0xFFFFFF00, a wait of 0x105 gives an end of 0x5, and the wrap test
    // expects such a wait to end at once.
    Application->WaitUntil(GetTickCount() + ms);
}

// Gives a form a clickable area: a label owned and parented by the form, with auto-size off so
// that it keeps exactly r. The label is returned so callers can set its Name.
TLabel* ClickArea(TForm* f, TRect r, TNotifyEvent onClick) {
    auto* l = new TLabel(f);
    l->SetParent(f);
    l->SetAutoSize(false);
    l->SetBoundsRect(r);
    l->OnClick = std::move(onClick);
    return l;
}

// A program-style global that tests bind with BindGlobal. They then expect it to be set to nullptr
// once the bound form is destroyed, which is how they tell whether a form still exists.
TForm* gPage = nullptr;

TEST(UiLoop, AFormClosedDuringItsOwnWaitIsFreedOnlyAfterThatHandlerReturns) {
    Log log;
    headless::Harness h;
    auto* page = new TForm(nullptr);
    page->BindGlobal(gPage);
    page->OnClose = [&](TObject*, TCloseAction& action) {
        log.push_back("close");
        action = caFree;
    };
    page->OnDestroy = [&](TObject*) { log.push_back("destroy"); };
    // Clicking here at 10 starts a 1000 ms pumping wait, so the later click and the At callback
    // both run nested inside this handler.
    ClickArea(page, Bounds(0, 0, 100, 100), [&](TObject*) {
        log.push_back("wait begins");
        Delay(1000);
        log.push_back(std::string("wait ends, page ") + (gPage ? "alive" : "gone"));
    });
    // The click at 300 lands inside the first area's wait. Close runs OnClose, which picks caFree,
    // but the page must not go away while the waiting handler is still on the stack.
    ClickArea(page, Bounds(200, 0, 100, 100), [&](TObject*) { gPage->Close(); });
    page->Show();
    h.Click(10, 50, 50);
    h.Click(300, 250, 50);
    h.At(600, [&] { log.push_back(std::string("mid-wait, page ") + (gPage ? "alive" : "gone")); });
    h.RunFor(2000);
    // The destroy comes only after "wait ends", so caFree inside a running handler is deferred
    // until that handler returns.
    EXPECT_EQ(log, (Log{"wait begins", "close", "mid-wait, page alive", "wait ends, page alive", "destroy"}));
    EXPECT_EQ(gPage, nullptr);
    EXPECT_TRUE(h.VisibleForms().empty());
}

TEST(UiLoop, ReleaseWaitsForMessagesAlreadyQueuedForTheForm) {
    Log log;
    headless::Harness h;
    auto* table = new TForm(nullptr);
    table->BindGlobal(gPage);
    table->OnDestroy = [&](TObject*) { log.push_back("destroy"); };
    // Posted before Release, this message is delivered before the deferred free.
    Application->Post(table, [&] { log.push_back("queued before"); });
    table->Release();
    // Posted after Release, this message is discarded together with the form instead of being
    // delivered.
    Application->Post(table, [&] { log.push_back("queued after"); });
    h.RunFor(10);
    EXPECT_EQ(log, (Log{"queued before", "destroy"}));  // what came after is dropped with it
    EXPECT_EQ(gPage, nullptr);
}

// A form freed at once while one of its handlers runs would have that
// handler return into freed memory: under the harness the process ends
// there, naming the form, whether the handler is the form's own, a
// control's, a timer's, or one paused in a wait while another form's
// handler frees it.
TEST(UiLoopDeathTest, AFormFreedAtOnceWhileItsHandlerRunsEndsTheProcessNamingIt) {
    // Each case runs a script against a shown page named "Page", and every case must end the
    // process with the same message.
    struct Case {
        const char* name;
        std::function<void(headless::Harness&, TForm*)> script;
    };
    const Case cases[] = {
        {"Free in a control's click",
         [](headless::Harness& h, TForm* page) {
             // The click handler belongs to a label that page owns, so freeing page here frees the
             // handler's own owner.
             ClickArea(page, Bounds(0, 0, 100, 100), [page](TObject*) { page->Free(); });
             h.Click(10, 50, 50);
         }},
        {"delete in the form's own show",
         [](headless::Harness&, TForm* page) {
             page->Hide();
             // The form is hidden first so that Show runs OnShow again, and this time the handler
             // deletes its own form.
             page->OnShow = [page](TObject*) { delete page; };
             page->Show();
         }},
        {"Free in a timer's tick",
         [](headless::Harness&, TForm* page) {
             auto* timer = new TTimer(page);
             timer->SetInterval(100);
             // No click is needed: the timer is owned by page and fires at 100 during RunFor, and
             // its handler frees the page.
             timer->OnTimer = [page](TObject*) { page->Free(); };
         }},
        {"Free from another form while the page's handler waits",
         [](headless::Harness& h, TForm* page) {
             // The page's handler waits until about 1010. The other form's click at 300 runs
             // inside that wait and frees the page while the page's handler is still paused.
             ClickArea(page, Bounds(0, 0, 100, 100), [](TObject*) { Delay(1000); });
             auto* other = new TForm(nullptr);
             other->SetBounds(200, 0, 100, 100);
             ClickArea(other, Bounds(0, 0, 100, 100), [page](TObject*) { page->Free(); });
             other->Show();
             h.Click(10, 50, 50);
             h.Click(300, 250, 50);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT_DEATH runs the block in a child process. The expected text is a regular
        // expression, so its parentheses are escaped, and the non-ASCII caption must appear in the
        // message unchanged.
        EXPECT_DEATH(
            {
                headless::Harness h;
                auto* page = new TForm(nullptr);
                page->Name = "Page";
                page->SetCaption("Stránka");
                page->Show();
                c.script(h, page);
                h.RunFor(2000);
            },
            "the form TForm \"Page\" \\(caption \"Stránka\"\\) is being freed at once while 1 of its handlers run");
    }
}

// The ways that wait free the same forms without a fault once the handler
// has returned.
TEST(UiLoop, ReleaseAndCloseWithCaFreeInsideTheFormsOwnHandlerFreeItAfterwards) {
    // Both deferred routes are checked: Release, and Close with OnClose answering caFree.
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "Close with caFree" : "Release");
        headless::Harness h;
        auto* page = new TForm(nullptr);
        page->BindGlobal(gPage);
        page->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
        ClickArea(page, Bounds(0, 0, 100, 100), [page, close](TObject*) {
            if (close) page->Close();
            else page->Release();
            // A wait after the request lets the loop run while the handler is still active. The
            // check after it proves the form was not freed during that wait.
            Delay(100);
            EXPECT_EQ(gPage, page) << "freed while its handler ran";
        });
        page->Show();
        h.Click(10, 50, 50);
        h.RunFor(1000);
        // After RunFor, once the handler has returned, the deferred free has run and cleared the
        // global.
        EXPECT_EQ(gPage, nullptr);
    }
}

TEST(UiLoop, AnExceptionInsideANestedWaitLeavesOnlyTheInnerHandler) {
    Log log;
    headless::Harness h;
    auto* form = new TForm(nullptr);
    // The sender is the control whose handler threw, which is why the log names "inner" and
    // "plain" and not the form.
    Application->OnException = [&](TObject* sender, Exception& e) {
        log.push_back("handled " + e.Message + " from " + static_cast<TComponent*>(sender)->Name);
    };
    ClickArea(form, Bounds(0, 0, 100, 100), [&](TObject*) {
        log.push_back("outer begins");
        Delay(1000);
        log.push_back("outer ends");
    })->Name = "outer";
    ClickArea(form, Bounds(200, 0, 100, 100), [&](TObject*) {
        log.push_back("inner");
        throw Exception("Cannot open file x.bmp");
    })->Name = "inner";
    ClickArea(form, Bounds(400, 0, 100, 100), [&](TObject*) {
        // A std::runtime_error also reaches OnException, as an Exception carrying its what() text.
        throw std::runtime_error("plain failure");
    })->Name = "plain";
    form->Show();
    // The outer handler waits from 10 until about 1010. The clicks at 200 and 400 run inside that
    // wait, and each exception is handled there without unwinding the outer handler, so "outer
    // ends" comes last.
    h.Click(10, 50, 50);
    h.Click(200, 250, 50);
    h.Click(400, 450, 50);
    h.RunFor(2000);
    EXPECT_EQ(log, (Log{"outer begins", "inner", "handled Cannot open file x.bmp from inner",
                        "handled plain failure from plain", "outer ends"}));

    // Without a handler the exception is dropped and the loop goes on.
    headless::ExpectDroppedExceptions();
    Application->OnException = nullptr;
    h.Click(3000, 250, 50);
    h.RunFor(2000);
    // With no handler the inner click's exception is dropped, and "handled" is never logged.
    EXPECT_EQ(log.back(), "inner");
    // The dropped line names the class of the form that owns the control, not the control's name.
    EXPECT_EQ(headless::DroppedExceptions(),
              (std::vector<String>{"exception dropped: Exception: Cannot open file x.bmp; in TForm"}));
}

// A form of its own class, so that the line names it.
struct TShopForm : TForm {
    // Because it is declared in the anonymous namespace, its name is reported as "(anonymous
    // namespace)::TShopForm".
    TShopForm() : TForm(nullptr) {}
};

struct DroppedCase {
    const char* name;
    bool withHandler;  // a handler that throws in turn; else none
    std::function<void()> failure;
    // The exact notice-log line expected for the failure.
    String line;
};
void PrintTo(const DroppedCase& c, std::ostream* os) { *os << c.name; }

class UiLoopDropped : public ::testing::TestWithParam<DroppedCase> {};

// An exception that no handler answers is named, with the form of the
// handler it left, in one line of the notice log, and on standard error only
// when VELAMO_SHOW_EXCEPTIONS is set.
TEST_P(UiLoopDropped, IsNamedInOneLineOfTheNoticeLogAndOnStandardErrorWhenAsked) {
    const DroppedCase& c = GetParam();
    headless::ExpectDroppedExceptions();
    // Each case runs twice: with the variable set to the empty string, which must print nothing,
    // and with "1", which must print the line.
    for (const char* show : {"", "1"}) {
        setenv("VELAMO_SHOW_EXCEPTIONS", show, 1);
        headless::Harness h;
        auto* form = new TShopForm();
        // An OnException that throws in turn; the reported line then names this second exception,
        // not the first.
        if (c.withHandler) Application->OnException = [](TObject*, Exception&) { throw EListError("in the handler"); };
        ClickArea(form, Bounds(0, 0, 100, 100), [&](TObject*) { c.failure(); });
        form->Show();
        h.Click(10, 50, 50);
        ::testing::internal::CaptureStderr();
        h.RunFor(1000);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(h.NoticeTexts(), (std::vector<String>{c.line}));
        // Standard error gets the notice line with a "Velamo: " prefix and a newline. The notice
        // log itself flattens the newline inside the EConvertError message to a space, and a
        // thrown int is reported as "int: unknown exception".
        EXPECT_EQ(err, *show ? "Velamo: " + c.line + "\n" : "") << "VELAMO_SHOW_EXCEPTIONS=" << show;
        // The handler is cleared so that no handler set in this round is still installed when the
        // next round begins.
        Application->OnException = nullptr;
    }
    // The variable is removed so that later tests run without it.
    unsetenv("VELAMO_SHOW_EXCEPTIONS");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiLoopDropped,
    ::testing::Values(
        DroppedCase{"OwnClass", false, [] { throw EConvertError("'x' is not\na valid integer value"); },
                    "exception dropped: EConvertError: 'x' is not a valid integer value; "
                    "in (anonymous namespace)::TShopForm"},
        DroppedCase{"StandardClass", false, [] { throw std::out_of_range("index 3"); },
                    "exception dropped: std::out_of_range: index 3; in (anonymous namespace)::TShopForm"},
        DroppedCase{"NoClassOfTheLibraries", false, [] { throw 42; },
                    "exception dropped: int: unknown exception; in (anonymous namespace)::TShopForm"},
        DroppedCase{"ThrownByTheHandler", true, [] { throw EConvertError("first"); },
                    "exception dropped: EListError: in the handler; in (anonymous namespace)::TShopForm"}),
    [](const auto& info) { return std::string(info.param.name); });

// Run only by the test below, in a process of its own.
TEST(UiLoop, DISABLED_DropsAnExceptionWithoutSayingSo) {
    // This drops an exception without ExpectDroppedExceptions, which the harness must turn into a
    // test failure.
    headless::Harness h;
    auto* form = new TForm(nullptr);
    ClickArea(form, Bounds(0, 0, 100, 100), [](TObject*) { throw EConvertError("unannounced"); });
    form->Show();
    h.Click(10, 50, 50);
    h.RunFor(1000);
}

TEST(UiLoop, ATestInWhichAHandlerDroppedAnExceptionUnannouncedFails) {
    // The test binary re-runs itself through /proc/<pid>/exe (Linux only), with the disabled test
    // unlocked and selected on its own. 2>&1 merges its stderr into the piped output.
    const std::string command = "/proc/" + std::to_string(getpid()) +
                                "/exe --gtest_also_run_disabled_tests "
                                "--gtest_filter=UiLoop.DISABLED_DropsAnExceptionWithoutSayingSo 2>&1";
    FILE* run = popen(command.c_str(), "r");
    ASSERT_NE(run, nullptr);
    std::string out;
    char buf[4096];
    // fread is called until it returns 0, so the whole output of the child is collected.
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, run)) > 0;) out.append(buf, n);
    // pclose returns the child's exit status; a nonzero status means the child run failed.
    const int status = pclose(run);
    EXPECT_NE(status, 0) << out;
    EXPECT_NE(out.find("exception dropped: EConvertError: unannounced; in TForm"), std::string::npos) << out;
    EXPECT_NE(out.find("[  FAILED  ] UiLoop.DISABLED_DropsAnExceptionWithoutSayingSo"), std::string::npos) << out;
}

TEST(UiLoop, AnExceptionInOnCreateStillLeavesTheForm) {
    struct TTable : TForm {
        // OnCreate is installed in the constructor and DoCreate is called explicitly, so the
        // throwing handler runs while construction is still under way.
        explicit TTable(Log& log) : TForm(nullptr) {
            OnCreate = [&log](TObject*) {
                log.push_back("create");
                throw EConvertError("'x' is not a valid integer value");
            };
            DoCreate();
        }
    };
    Log log;
    headless::Harness h;
    Application->OnException = [&](TObject*, Exception& e) { log.push_back(e.Message); };
    auto* table = new TTable(log);
    // The exception is routed to OnException, and the constructor still completes, so the form can
    // then be shown.
    EXPECT_EQ(log, (Log{"create", "'x' is not a valid integer value"}));
    table->Show();
    EXPECT_EQ(h.VisibleForms(), (std::vector<TForm*>{table}));
}

TEST(UiLoop, TerminateInsideANestedWaitEndsRunOnceBackInTheMainLoop) {
    Log log;
    headless::Harness h;
    auto* form = new TForm(nullptr);
    ClickArea(form, Bounds(0, 0, 100, 100), [&](TObject*) {
        log.push_back("wait begins");
        // This wait would last 100 s, but it ends at 1000 when the timer calls Terminate.
        Delay(100000);
        log.push_back("wait ends at " + std::to_string(h.Now()));
    });
    auto* credits = new TTimer(form);
    credits->SetInterval(1000);
    credits->OnTimer = [&](TObject*) {
        log.push_back("terminate");
        Application->Terminate();
        // After Terminate, pumping returns at once. That ends the nested Delay, and then Run
        // leaves the main loop.
        Application->ProcessMessages();  // returns at once now
    };
    form->Show();
    h.Click(10, 50, 50);
    Application->Run();
    EXPECT_EQ(log, (Log{"wait begins", "terminate", "wait ends at 1000"}));
}

struct TimerCase {
    const char* name;
    int interval;
    // Changes made at given times: set the interval, or enable/disable.
    std::vector<std::pair<std::uint64_t, std::function<void(TTimer*)>>> changes;
    std::vector<std::uint64_t> fires;  // within the first 1000 ms
};

void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.name; }

class UiLoopTimers : public ::testing::TestWithParam<TimerCase> {};

TEST_P(UiLoopTimers, FireTimes) {
    const TimerCase& c = GetParam();
    headless::Harness h;
    auto* form = new TForm(nullptr);
    auto* timer = new TTimer(form);
    timer->SetInterval(c.interval);
    std::vector<std::uint64_t> fires;
    timer->OnTimer = [&](TObject*) { fires.push_back(h.Now()); };
    // Each change is scheduled with At, with its function copied into the callback. In
    // "changed_interval_counts_afresh", the interval set to 200 at 450 restarts counting from 450,
    // giving 650 and 850.
    for (const auto& [at, change] : c.changes) h.At(at, [timer, fn = change] { fn(timer); });
    h.RunFor(1000);
    EXPECT_EQ(fires, c.fires);
    // A timer that no case changes must still be enabled after the run, including those with an
    // interval of zero or below that never fire.
    EXPECT_TRUE(timer->Enabled() || !c.changes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiLoopTimers,
    ::testing::Values(
        TimerCase{"every_interval", 300, {}, {300, 600, 900}},
        TimerCase{"zero_never_fires", 0, {}, {}},
        TimerCase{"negative_never_fires", -200, {}, {}},
        TimerCase{"changed_interval_counts_afresh", 300, {{450, [](TTimer* t) { t->SetInterval(200); }}},
                  {300, 650, 850}},
        TimerCase{"same_interval_does_not_restart", 300, {{450, [](TTimer* t) { t->SetInterval(300); }}},
                  {300, 600, 900}},
        TimerCase{"re_enabled_counts_afresh", 300,
                  {{400, [](TTimer* t) { t->SetEnabled(false); }}, {500, [](TTimer* t) { t->SetEnabled(true); }}},
                  {300, 800}},
        TimerCase{"zero_then_positive", 0, {{100, [](TTimer* t) { t->SetInterval(400); }}}, {500, 900}}));

TEST(UiLoop, AtMostOneTickIsPendingAfterALongHandler) {
    headless::Harness h;
    auto* form = new TForm(nullptr);
    auto* timer = new TTimer(form);
    timer->SetInterval(100);
    std::vector<std::uint64_t> fires;
    timer->OnTimer = [&](TObject*) {
        fires.push_back(h.Now());
        // ::Sleep advances the clock by 350 ms without processing messages. The ticks due at 200,
        // 300 and 400 collapse into one pending tick, fired at 450, and counting then continues
        // from there, giving 550.
        if (fires.size() == 1) ::Sleep(350);  // processes nothing meanwhile
    };
    h.RunFor(600);
    EXPECT_EQ(fires, (std::vector<std::uint64_t>{100, 450, 550}));
}

TEST(UiLoop, TheClockWrapsPast2To32) {
    headless::Harness::Options o;
    // The start is 256 ticks below the 32-bit limit, so the clock wraps early in the run.
    o.startTick = 0xFFFFFF00u;
    headless::Harness h(o);
    EXPECT_EQ(GetTickCount(), 0xFFFFFF00u);

    // A wait whose end tick wraps ends at once, as the program's Delay does.
    Delay(0x105);
    // Delay(0x105) computes 0xFFFFFF00 + 0x105, which wraps to 0x5. That end is already behind the
    // clock, so no time passes.
    EXPECT_EQ(h.Now(), 0u);

    auto* form = new TForm(nullptr);
    auto* timer = new TTimer(form);
    timer->SetInterval(100);
    std::vector<DWORD> ticks;
    timer->OnTimer = [&](TObject*) { ticks.push_back(GetTickCount()); };
    h.RunFor(350);
    // Adding 100, 200 and 300 to 0xFFFFFF00 gives 0xFFFFFF64, 0xFFFFFFC8 and 0x1_0000_002C; the
    // last one truncates to 0x2C.
    EXPECT_EQ(ticks, (std::vector<DWORD>{0xFFFFFF64u, 0xFFFFFFC8u, 0x0000002Cu}));

    // Past the wrap, waits count normally again.
    std::uint64_t before = h.Now();
    // The timer is stopped so that nothing else runs during the measured wait.
    timer->SetEnabled(false);
    // By now the clock reads 0x5E, far from the wrap, so the end tick is plain and the wait takes
    // exactly 100 ms.
    Delay(100);
    EXPECT_EQ(h.Now(), before + 100);
}

TEST(UiLoop, WaitsEndOnVirtualTimeOrWhenAHandlerEndsThem) {
    headless::Harness h;
    DWORD start = GetTickCount();
    Application->WaitUntil(start + 250);
    // Waits advance virtual time exactly to their end, with no overshoot.
    EXPECT_EQ(GetTickCount() - start, 250u);

    // A loop that only polls the clock still ends.
    DWORD end = GetTickCount() + 20;
    while (end > GetTickCount()) Application->ProcessMessages();
    // This loop ends only because ProcessMessages advances virtual time when it has nothing to do.
    EXPECT_GE(GetTickCount(), end);

    // A wait with a condition ends when a handler changes it.
    bool memorising = true;
    auto* form = new TForm(nullptr);
    auto* timer = new TTimer(form);
    timer->SetInterval(700);
    timer->OnTimer = [&](TObject*) { memorising = false; };
    std::uint64_t before = h.Now();
    // The predicate ends the wait early: the timer clears the flag at 700, long before the 90000
    // ms limit.
    Application->WaitUntil(GetTickCount() + 90000, [&] { return !memorising; });
    EXPECT_EQ(h.Now() - before, 700u);
}

TEST(UiLoop, TheMessageBoxIsAnsweredAtOnceByDefaultAndNoticed) {
    headless::Harness h;
    // By default the box is answered IDOK without any input, and it is still recorded with its
    // caption and flags.
    EXPECT_EQ(Application->MessageBox("Nelze načíst vyžadovaný soubor.", "Velamo", MB_ICONSTOP), IDOK);
    ASSERT_EQ(h.MessageBoxes().size(), 1u);
    EXPECT_EQ(h.MessageBoxes()[0].caption, "Velamo");
    EXPECT_EQ(h.MessageBoxes()[0].flags, MB_ICONSTOP);
    // Each box also leaves a notice line of the form "message box: <caption>: <text>".
    EXPECT_EQ(h.NoticeTexts(), (std::vector<String>{"message box: Velamo: Nelze načíst vyžadovaný soubor."}));
}

struct BoxAnswer {
    const char* name;
    std::function<void(headless::Harness&, TForm* box, std::uint64_t at)> answer;
};

void PrintTo(const BoxAnswer& c, std::ostream* os) { *os << c.name; }

class UiLoopMessageBox : public ::testing::TestWithParam<BoxAnswer> {};

TEST_P(UiLoopMessageBox, IsModalOverActiveFormsAndClosedByItsAnswer) {
    Log log;
    headless::Harness::Options o;
    o.answerMessageBoxesAtOnce = false;
    headless::Harness h(o);
    auto* page = new TForm(nullptr);
    page->SetColor(clWhite);
    page->OnDeactivate = [&](TObject*) { log.push_back("page deactivated"); };
    int ticks = 0;
    auto* timer = new TTimer(page);
    timer->SetInterval(100);
    timer->OnTimer = [&](TObject*) { ++ticks; };
    ClickArea(page, Bounds(0, 0, 100, 100), [&](TObject*) {
        log.push_back("box opens");
        // The call blocks inside the click handler until the box is answered. Timers keep firing
        // meanwhile, which the check at 200 observes.
        int r = Application->MessageBox("Grafická karta neumožňuje\n\rokamžité přepnutí", "Velamo",
                                        MB_ICONINFORMATION);
        log.push_back("box answered " + std::to_string(r) + " at " + std::to_string(h.Now()));
    });
    page->Show();
    h.Click(10, 50, 50);
    h.At(200, [&] {
        std::vector<TForm*> forms = h.VisibleForms();
        ASSERT_EQ(forms.size(), 2u);
        TForm* box = forms.back();
        // The box is the last visible form, yet the page stays the active form and receives no
        // OnDeactivate.
        EXPECT_EQ(h.ActiveForm(), page);
        EXPECT_EQ(h.Pixel(box->Left() + 3, box->Top() + 5), clNavy);  // its caption bar
        EXPECT_EQ(h.Pixel(5, 200), clWhite);  // the page stays seen beside it
        log.push_back("ticks go on: " + std::string(ticks >= 1 ? "yes" : "no"));
        // A click on the page under the modal box is refused, so "box opens" is not logged a
        // second time.
        h.Click(300, 50, 50);  // on the page below: refused
        GetParam().answer(h, box, 600);
    });
    h.RunFor(2000);
    // Every answering route in the parameter list, including Escape, gives the result 1.
    EXPECT_EQ(log, (Log{"box opens", "ticks go on: yes", "box answered 1 at 600"}));
    EXPECT_EQ(h.VisibleForms(), (std::vector<TForm*>{page}));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, UiLoopMessageBox,
    ::testing::Values(BoxAnswer{"Enter", [](headless::Harness& h, TForm*, std::uint64_t at) { h.Key(at, VK_RETURN); }},
                      BoxAnswer{"Space", [](headless::Harness& h, TForm*, std::uint64_t at) { h.Key(at, VK_SPACE); }},
                      BoxAnswer{"Escape",
                                [](headless::Harness& h, TForm*, std::uint64_t at) { h.Key(at, VK_ESCAPE); }},
                      BoxAnswer{"ClickOnOk", [](headless::Harness& h, TForm* box, std::uint64_t at) {
                                    // The OK button sits centred near the bottom edge.
                                    h.Click(at - headless::Harness::kClickHoldMs, box->Left() + box->Width() / 2,
                                            box->Top() + box->Height() - 25);
                                }}));

TEST(UiLoop, ApplicationNamesAndMainForm) {
    // Declared before the harness, so these references outlive it.
    TForm* first = nullptr;  // the program's globals outlive the application
    TForm* second = nullptr;
    headless::Harness h;
    EXPECT_FALSE(Application->ExeName().empty());
    EXPECT_EQ(Application->ExeName()[0], '/');
    // The first form created through CreateForm becomes MainForm.
    Application->CreateForm(first);
    Application->CreateForm(second);
    EXPECT_EQ(Application->MainForm(), first);
    second->Free();
    // Free also sets to nullptr the reference that CreateForm filled in.
    EXPECT_EQ(second, nullptr);  // the created form's reference is cleared
}

}  // namespace

namespace {

struct CloseCase {
    const char* name;
    TCloseAction action;
    bool throws;
    bool isMain;
    bool visibleAfter;
    bool aliveAfter;
    // Whether Application->Terminated() must be set afterwards.
    bool terminated;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class UiLoopClose : public ::testing::TestWithParam<CloseCase> {};

TEST_P(UiLoopClose, OnCloseDecidesWhatHappens) {
    const CloseCase& c = GetParam();
    TForm* mainForm = nullptr;
    TForm* page = nullptr;
    headless::Harness h;
    Application->CreateForm(mainForm);
    mainForm->Show();
    if (c.isMain) {
        page = mainForm;
    } else {
        page = new TForm(nullptr);
        // The local pointer is bound to the form, so it becomes nullptr if the form is freed, and
        // aliveAfter checks exactly that.
        page->BindGlobal(page);
        page->Show();
    }
    page->OnClose = [&](TObject*, TCloseAction& action) {
        // OnClose always starts from caHide, whatever the case sets afterwards.
        EXPECT_EQ(action, caHide);  // the default for every form
        action = c.action;
        if (c.throws) throw EFCreateError("hasic.dat");
    };
    try {
        // An exception from OnClose leaves Close and reaches this caller, and the form stays
        // visible.
        page->Close();
    } catch (const Exception&) {
        EXPECT_TRUE(c.throws);  // it reaches the caller's handler
    }
    // A short run lets any deferred free from caFree complete.
    h.RunFor(10);
    EXPECT_EQ(page != nullptr, c.aliveAfter);
    if (page) {
        EXPECT_EQ(FormOnScreen(page), c.visibleAfter);
    }
    // Only closing the main form with caHide sets Terminated.
    EXPECT_EQ(Application->Terminated(), c.terminated);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiLoopClose,
    ::testing::Values(CloseCase{"hide", caHide, false, false, false, true, false},
                      CloseCase{"none", caNone, false, false, true, true, false},
                      CloseCase{"minimize", caMinimize, false, false, false, true, false},
                      CloseCase{"free", caFree, false, false, false, false, false},
                      CloseCase{"exception_stops_the_close", caHide, true, false, true, true, false},
                      CloseCase{"main_form_ends_the_run", caHide, false, true, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
