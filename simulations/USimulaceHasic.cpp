/*
 * Runs a firefighting game in which windows of a building catch fire at random and the player
 * holds a mouse button on a window to spray it. Three timers drive it: Timer advances every fire
 * level, the water stream and the clock every 94 ms, PridejTimer may light a new window each
 * second, and Casomira counts the seconds survived. A window's level is 0 while it is not burning
 * and grows by one per tick while it burns. It is held negative while sprayed, which drives it
 * back to 0. Buffer is redrawn and copied to the screen each tick, while CleanBuffer keeps the
 * background, cannon and burnt windows for erasing the stream.
 */
#include "simulations/USimulaceHasic.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>

#include "platform/core/rtl.h"
#include "platform/core/strings.h"
#include "platform/media/sound.h"
#include "simulations/UTabulka.h"

TwndSimulaceHasic* wndSimulaceHasic = nullptr;

namespace {

// Where the cannon picture for the window under the pointer is drawn.
constexpr TPoint CannonPlace = {280, 310};
// The clock: the background's rectangle under it and the text's centre.
const TRect ClockArea = Bounds(555, 420, 80, 60);
constexpr TPoint ClockCentre = {595, 448};
// The stream's first frames reach out to the window; the water is heard
// from this frame on.
constexpr int StreamLoopStart = 4;

// Timers start disabled with the form as owner; StartFireGame turns them on, so no tick runs
// before FormCreate has loaded the pictures.
TTimer* NewTimer(TwndSimulaceHasic* Form, int Interval, std::function<void(TObject*)> OnTimer) {
    auto* timer = new TTimer(Form);
    timer->SetEnabled(false);
    timer->SetInterval(Interval);
    timer->OnTimer = std::move(OnTimer);
    return timer;
}

}  // namespace

TwndSimulaceHasic::TwndSimulaceHasic(TComponent* AOwner)
    : TScreenFrame(AOwner, {.Caption = "Velamo - Simulace: Hasič", .Menu = TScreenMenu::Simulations,
                            .StopSoundOnDeactivate = true, .StopSoundOnClose = true}) {
    // Windows are numbered from 1. That number, kept in Tag, indexes Okna, FireLevel, WaterBitmaps
    // and CannonBitmaps, and less one it indexes FireWindowTable and WaterStreamTable.
    for (int w = 1; w <= FireWindowCount; ++w) {
        const TPoint at = FireWindowTable[w - 1];
        auto* window = new TXLabel(this, at.X, at.Y, FireWindowWidth, FireWindowHeight);
        window->Tag = w;
        window->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            OknoMouseDown(s, b, sh, x, y);
        };
        window->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            OknoMouseUp(s, b, sh, x, y);
        };
        window->OnMouseEnter = [this](TObject* s) { OknoMouseEnter(s); };
        Okna[w] = window;
    }
    // Never shown: it only lends its font to the clock, which DrawClock writes into Buffer.
    lbCas = new TLabel(this);
    lbCas->SetParent(this);
    lbCas->SetAutoSize(false);
    lbCas->SetBounds(536, 435, 76, 20);
    lbCas->Font()->Name = "Verdana";
    lbCas->Font()->Style = fsBold;
    lbCas->Font()->SetHeight(-17);
    lbCas->Font()->Color = clWindowText;
    lbCas->Hide();
    Timer = NewTimer(this, 94, [this](TObject* s) { TimerTimer(s); });
    PridejTimer = NewTimer(this, 1000, [this](TObject* s) { PridejTimerTimer(s); });
    Casomira = NewTimer(this, 1000, [this](TObject* s) { CasomiraTimer(s); });
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    // Runs OnCreate, and so FormCreate, only after every handler and timer above exists.
    DoCreate();
}

void TwndSimulaceHasic::FormCreate(TObject*) {
    const String folder = AppDir + "simul\\hasic\\";
    Buffer->LoadFromFile(folder + "pozadi.bmp");
    Buffer->Canvas()->Font.Assign(*lbCas->Font());
    Buffer->Canvas()->Brush.Style = TBrushStyle::bsClear;
    MessagePicture = std::make_unique<TBitmap>();
    MessagePicture->LoadFromFile(folder + "hlaska.bmp");
    CreateBottomBar({TBarButton::Exit, TBarButton::Games, TBarButton::Simulations, TBarButton::Menu,
                     TBarButton::Help});
    HelpFile = "hasic";
    DrawBarButton(TBarButton::Help);
    // Copied only after the bottom bar and help button are set up, so whatever they put into
    // Buffer survives each restore from CleanBuffer.
    CleanBuffer = std::make_unique<TBitmap>();
    CleanBuffer->Assign(Buffer.get());

    for (int n = 0; n < CannonPictureCount; ++n) {
        CannonBitmaps[n] = std::make_unique<TBitmap>();
        CannonBitmaps[n]->LoadFromFile(folder + "dela\\delo" + IntToStr(n) + ".bmp");
    }
    ComposeFireStrip();
    for (int w = 1; w <= FireWindowCount; ++w) {
        WaterBitmaps[w] = std::make_unique<TBitmap>();
        WaterBitmaps[w]->LoadFromFile(folder + "voda\\voda" + IntToStr(w) + ".bmp");
        WaterBitmaps[w]->Transparent = true;
        WaterBitmaps[w]->TransparentColor = clFuchsia;
    }
    Randomize();
    StreamBuffer = std::make_unique<TBitmap>();
    StartFireGame();
    // The table has no owner; FormDestroy releases it only while wndTabulka still points at it.
    table_ = new TwndTabulka(nullptr);
    table_->BindGlobal(wndTabulka);
}

// Builds one strip of fire frames side by side, with frame k starting at x = k * FireWindowWidth,
// so TimerTimer can cut out any frame by its offset. Each part repeats one picture Copies times at
// steps of its Width: FirstX 0, Width 40 and Copies 3 draw it at 0, 40 and 80.
void TwndSimulaceHasic::ComposeFireStrip() {
    FireStrip = std::make_unique<TBitmap>();
    FireStrip->PixelFormat = TPixelFormat::pf24bit;
    FireStrip->SetSize(FireStripFrames * FireWindowWidth, FireWindowHeight);
    for (const TFireStripPart& part : FireStripTable) {
        TBitmap picture;
        picture.LoadFromFile(AppDir + "simul\\hasic\\ohen\\" + part.Name + ".bmp");
        for (int copy = 0; copy < part.Copies; ++copy)
            FireStrip->Canvas()->Draw(part.FirstX + copy * part.Width, 0, &picture);
    }
}

void TwndSimulaceHasic::FormDestroy(TObject*) {
    // The table frees itself once what is queued for it has been handled.
    if (table_ && wndTabulka == table_) table_->Release();
    table_ = nullptr;
}

// Also serves as a restart: windows hidden by an earlier game are shown again, and every level and
// flag is cleared before the timers run.
void TwndSimulaceHasic::StartFireGame() {
    Burning.reset();
    Burnt.reset();
    for (int w = 1; w <= FireWindowCount; ++w) {
        Okna[w]->Show();
        FireLevel[w] = 0;
    }
    Spraying = Releasing = WaterSoundPending = false;
    Timer->SetEnabled(true);
    PridejTimer->SetEnabled(true);
    GameSeconds = 0;
    Casomira->SetEnabled(true);
}

void TwndSimulaceHasic::CasomiraTimer(TObject*) { ++GameSeconds; }

// Each second a fire starts with a chance of 400 in 1000; with four or more burnt windows r is
// drawn from 600 values, so the chance becomes 400 in 600. If the chosen window is already burning
// or burnt, the second passes with no new fire.
void TwndSimulaceHasic::PridejTimerTimer(TObject*) {
    int r = Random(1000);
    if (CountBurntWindows() >= 4) r = Random(600);
    if (r >= 400) return;
    const int w = Random(FireWindowCount) + 1;
    if (Burnt[w] || Burning[w]) return;
    Burning.set(w);
    FireLevel[w] = 1;
}

void TwndSimulaceHasic::TimerTimer(TObject*) {
    // While a stream is drawn, the whole picture is first restored from CleanBuffer, which erases
    // the previous tick's stream frame.
    if (Spraying || Releasing) BitBlt(Buffer->Canvas(), 0, 0, 640, 480, CleanBuffer->Canvas(), 0, 0, SRCCOPY);

    for (int w = 1; w <= FireWindowCount; ++w) {
        int& level = FireLevel[w];
        const TXLabel* window = Okna[w];
        // A sprayed fire, held negative, shows the same frame as its positive level; levels past
        // FireBurntLevel keep the burnt frame.
        const int frame = std::min(std::abs(level), FireBurntLevel);
        BitBlt(Buffer->Canvas(), window->Left(), window->Top(), FireWindowWidth, FireWindowHeight,
               FireStrip->Canvas(), frame * FireWindowWidth, 0, SRCCOPY);
        // At FireUnreachableLevel the window's label goes, so the window can no longer be sprayed
        // or aim the cannon.
        if (level == FireUnreachableLevel) Okna[w]->Hide();
        if (level == FireBurntLevel) {
            Burning.reset(w);
            Burnt.set(w);
            // Written into CleanBuffer too, so the burnt window survives the restores done while
            // spraying.
            BitBlt(CleanBuffer->Canvas(), window->Left(), window->Top(), FireWindowWidth, FireWindowHeight,
                   FireStrip->Canvas(), frame * FireWindowWidth, 0, SRCCOPY);
            // Once FireClockStopCount windows are burnt, the clock stops. Every window not yet
            // burnt is set burning, from level 1 if it was not already, and all labels are hidden,
            // so the rest burn out unaided and the game can end.
            if (CountBurntWindows() == FireClockStopCount) {
                Casomira->SetEnabled(false);
                for (int v = 1; v <= FireWindowCount; ++v) {
                    if (!Burnt[v]) {
                        if (!Burning[v]) FireLevel[v] = 1;
                        Burning.set(v);
                    }
                    Okna[v]->Hide();
                }
            }
        }
        // The level keeps rising past FireBurntLevel, so that level is met exactly once. A sprayed
        // level such as -7 becomes -6 and then -4.
        if (level != 0) {
            ++level;
            // A fire under the spray moves back by 2 or 3 a tick, to even
            // levels, and from -1 to 0.
            if (level < 0) level += level % 2 != 0 ? 1 : 2;
        }
        // A fire put out this way stops counting as burning, and PridejTimer may light the window
        // again.
        if (level == 0) Burning.reset(w);
    }

    if (Spraying && !Releasing) {
        const int n = StreamFrameCount(SprayTarget);
        if (WaterSoundPending && StreamFrame == StreamLoopStart) {
            PlaySoundEx(AppDir + "simul\\hasic\\voda.wav", SND_ASYNC | SND_NODEFAULT | SND_LOOP);
            WaterSoundPending = false;
        }
        if (n > StreamFrame) DrawStreamFrame(StreamFrame, SprayTarget);
        // With n = 12 the frames run 0 to 8, then 4 to 8 over and over while the button is held.
        StreamFrame = StreamFrame == n - 4 ? StreamLoopStart : StreamFrame + 1;
    } else if (Releasing) {
        // The stream always ends with its last four frames.
        const int n = StreamFrameCount(SprayTarget);
        // Release goes on from n - 4, or from later if the stream is already past it: with n = 12,
        // frames 8 to 11 are drawn.
        if (n - 4 > StreamFrame) StreamFrame = n - 4;
        if (n > StreamFrame) {
            DrawStreamFrame(StreamFrame, SprayTarget);
            ++StreamFrame;
        } else {
            // This tick has already restored the buffer and draws no frame, so the stream is gone
            // from the picture.
            Releasing = Spraying = false;
        }
    }

    DrawClock();
    BitBlt(Canvas(), 0, 0, 640, 480, Buffer->Canvas(), 0, 0, SRCCOPY);
    CheckFireGameEnd();
}

// The strip's width divided by one frame's width: 1200 pixels of 100-pixel frames give 12.
int TwndSimulaceHasic::StreamFrameCount(int Window) const {
    return WaterBitmaps[Window]->Width() / WaterStreamTable[Window - 1].W;
}

// Copies the background under the stream into StreamBuffer and draws the whole transparent strip
// shifted left by Frame * W, so only that frame falls inside the W by H bitmap. The result then
// goes back onto Buffer; drawing the strip straight onto Buffer would spill its other frames.
void TwndSimulaceHasic::DrawStreamFrame(int Frame, int Window) {
    const TWaterStreamRecord& r = WaterStreamTable[Window - 1];
    StreamBuffer->SetSize(r.W, r.H);
    BitBlt(StreamBuffer->Canvas(), 0, 0, r.W, r.H, Buffer->Canvas(), r.X, r.Y, SRCCOPY);
    StreamBuffer->Canvas()->Draw(-Frame * r.W, 0, WaterBitmaps[Window].get());
    Buffer->Canvas()->Draw(r.X, r.Y, StreamBuffer.get());
}

// The clock's area is restored from CleanBuffer first, because Buffer is not otherwise cleared
// between ticks while nothing is sprayed.
void TwndSimulaceHasic::DrawClock() {
    BitBlt(Buffer->Canvas(), ClockArea.Left, ClockArea.Top, ClockArea.Width(), ClockArea.Height(),
           CleanBuffer->Canvas(), ClockArea.Left, ClockArea.Top, SRCCOPY);
    const String text = FormatTime(GameSeconds);
    TCanvas* c = Buffer->Canvas();
    c->TextOut(ClockCentre.X - c->TextWidth(text) / 2, ClockCentre.Y - c->TextHeight(text) / 2, text);
}

// The cannon for the window's number goes onto the screen, Buffer and CleanBuffer alike, so it
// survives every restore; it stays put while a stream runs out.
void TwndSimulaceHasic::OknoMouseEnter(TObject* Sender) {
    if (Releasing) return;
    TBitmap* cannon = CannonBitmaps[static_cast<TComponent*>(Sender)->Tag].get();
    for (TCanvas* c : {Canvas(), Buffer->Canvas(), CleanBuffer->Canvas()}) c->Draw(CannonPlace.X, CannonPlace.Y, cannon);
}

// The stream starts at frame 0; the water sound waits until the stream reaches StreamLoopStart.
void TwndSimulaceHasic::OknoMouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) {
    Spraying = true;
    WaterSoundPending = true;
    Releasing = false;
    SprayTarget = static_cast<TComponent*>(Sender)->Tag;
    StreamFrame = 0;
    // Negative while under the spray, however many buttons are pressed.
    FireLevel[SprayTarget] = -std::abs(FireLevel[SprayTarget]);
    OknoMouseEnter(Sender);
}

// A release over any window ends the spray, whichever window was pressed.
void TwndSimulaceHasic::OknoMouseUp(TObject*, TMouseButton, TShiftState, int, int) { ReleaseSpray(); }

// Makes the target's level positive again so its fire grows once more; at 0 the fire is out and no
// longer counts as burning.
void TwndSimulaceHasic::ReleaseSpray() {
    // Nothing to release once the game has ended, another button's release
    // or the focus lost came first.
    if (!Spraying) return;
    Spraying = false;
    Releasing = true;
    FireLevel[SprayTarget] = std::abs(FireLevel[SprayTarget]);
    if (FireLevel[SprayTarget] == 0) Burning.reset(SprayTarget);
    PlaySoundFile("");
}

// A window at level 0 never rises on its own, so the end waits until every window has been lit and
// has burnt up to FireEndLevel.
void TwndSimulaceHasic::CheckFireGameEnd() {
    for (int w = 1; w <= FireWindowCount; ++w)
        if (FireLevel[w] < FireEndLevel) return;
    Timer->SetEnabled(false);
    PridejTimer->SetEnabled(false);
    StopWater();
    // Row BestTimesRows holds the shortest kept time, and an empty row has Time 0. A longer result
    // enters as row BestTimesRows + 1 under NewEntryMarker, and SortAndShowRows moves it into
    // place; an equal time does not enter.
    if (table_ && table_->TableRow[BestTimesRows].Time < GameSeconds) {
        table_->TableRow[BestTimesRows + 1] = {NewEntryMarker, GameSeconds};
        table_->SortAndShowRows();
        table_->Show();
    } else {
        ShowGameMessage("Hasic", MessagePicture.get());
    }
}

// Cuts the stream at once, without the release frames.
void TwndSimulaceHasic::StopWater() {
    Spraying = Releasing = WaterSoundPending = false;
    PlaySoundFile("");
}

// Losing focus ends a spray whose mouse-up may never arrive.
void TwndSimulaceHasic::FormDeactivate(TObject* Sender) {
    ReleaseSpray();
    TScreenFrame::FormDeactivate(Sender);
}

void TwndSimulaceHasic::FormClose(TObject* Sender, TCloseAction& Action) {
    TScreenFrame::FormClose(Sender, Action);
    for (TTimer* timer : {Timer, PridejTimer, Casomira}) timer->SetEnabled(false);
}
