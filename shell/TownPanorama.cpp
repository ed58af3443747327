/*
 * Scrolls a town picture that is wider than the view behind a frame picture whose magenta pixels
 * form the view's window. The edge zones drive a 50 ms timer, the slider's drag sets the offset
 * directly, and both end in RedrawTown, which repaints Buffer and copies it to the window.
 * ScrollOffset is the shared state: the slider maps to it and back, and the hit test and name
 * plates subtract or add it to move between window and town coordinates. CreateFrame must run once
 * Buffer holds the frame picture, and StartView before the first scroll, since the timer's clamp
 * reads ViewWidth.
 */
#include "shell/TownPanorama.h"

#include "platform/core/rtl.h"
#include "platform/gfx/pixels.h"

namespace {

// The frame's window onto the town: 6 pixels in from the left and top.
constexpr int TownLeft = 6;
constexpr int TownTop = 6;
constexpr int TownViewWidth = 628;
// The town x that StartView puts at the middle of the view.
constexpr int TownMiddle = 1760;
constexpr int SliderMin = 14;
constexpr int SliderMax = 614;
constexpr int ScrollRange = 2892;             // the town's width less the view's
constexpr double PixelsPerSliderStep = 4.82;  // 2892 / 600
constexpr int ScrollStep = 30;

}  // namespace

// Offset 0 gives 614 - Round(2892 / 4.82) = 614 - 600 = 14, and offset -2892 gives 614; the start
// offset -1446 gives 614 - 300 = 314, the slider's creation left.
int SliderLeftForOffset(int ScrollOffset) {
    return SliderMax - int(Round((ScrollOffset + ScrollRange) / PixelsPerSliderStep));
}

// Left 14 gives Round(600 * 4.82) - 2892 = 0, and left 614 gives -2892.
int OffsetForSliderLeft(int SliderLeft) {
    return int(Round((SliderMax - SliderLeft) * PixelsPerSliderStep)) - ScrollRange;
}

TTownPanorama::TTownPanorama(TComponent* AOwner, const TScreenSetup& Setup) : TScreenFrame(AOwner, Setup) {
    ScrollTimer = new TTimer(this);
    ScrollTimer->SetEnabled(false);
    ScrollTimer->SetInterval(50);
    ScrollTimer->OnTimer = [this](TObject* s) { ScrollTimerTimer(s); };
}

TTownPanorama::~TTownPanorama() = default;

// Copies Buffer as it is at the call, so the screen must have loaded its frame picture first.
void TTownPanorama::CreateFrame() {
    Frame = std::make_unique<TBitmap>();
    Frame->Assign(Buffer.get());
    Frame->TransparentColor = clFuchsia;
    Frame->Transparent = true;

    // Scans each row for maximal runs of non-magenta pixels; a row that is opaque at 0..5 and
    // magenta from 6 yields Rect(0, y, 6, y + 1).
    const Surface& f = Frame->Pixels();
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width;) {
            if (f.Get(x, y) == clFuchsia) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < f.width && f.Get(x, y) != clFuchsia) ++x;
            frameRuns_.push_back(Rect(start, y, x, y + 1));
        }
}

void TTownPanorama::CreateSlider() { Slider = ::CreateSlider(this, 314, 406, 12, 9, AppDir + "hl_obr\\posuv.bmp"); }

void TTownPanorama::CreateScrollZones() {
    LeftScrollZone = new TXLabel(this, 0, 14, 6, 392);
    // The Tag's sign is what ScrollZoneEnter and the timer read to tell the zones apart.
    LeftScrollZone->Tag = -1;
    RightScrollZone = new TXLabel(this, 634, 14, 6, 392);
    RightScrollZone->Tag = 1;
    for (TXLabel* zone : {LeftScrollZone, RightScrollZone}) {
        zone->OnMouseEnter = [this](TObject* s) { ScrollZoneEnter(s); };
        zone->OnMouseLeave = [this](TObject* s) { ScrollZoneLeave(s); };
    }
}

void TTownPanorama::LoadPlaces() {
    for (const TTownPlace& place : TownPlaceTable) {
        // The arrays are indexed by profession number (1-based), so table order does not matter.
        const int i = place.ProfessionNumber;
        SamplePoint[i] = place.SamplePoint;
        NamePlatePoint[i] = place.NamePlatePoint;
        NamePlate[i] = std::make_unique<TBitmap>();
        NamePlate[i]->LoadFromFile(AppDir + "hl_obr\\nazvy\\" + place.PlaceCode + ".bmp");
    }
}

void TTownPanorama::StartView() {
    ViewWidth = TownViewWidth;
    // 628 / 2 - 1760 = -1446, which puts town x 1760 at the view's middle.
    ScrollOffset = ViewWidth / 2 - TownMiddle;
}

void TTownPanorama::ClosePlace(Byte Place) {
    placeClosed_[Place] = true;
    // HitTest tests the region under each collected point, so closing a place also blackens every
    // place sharing its region.
    closedSamplePoints_.push_back(SamplePoint[Place]);
}

void TTownPanorama::RedrawTown() { RedrawTownArea(gfx::SurfaceRect(Buffer->Pixels())); }

void TTownPanorama::RedrawTownArea(const TRect& Area) {
    Surface& buffer = Buffer->Pixels();
    // An area wholly outside the buffer draws and copies nothing.
    const TRect area = Area.Intersect(gfx::SurfaceRect(buffer));
    if (area.IsEmpty()) return;
    TCanvas* c = Buffer->Canvas();
    c->SetClip(area);
    // The clip limits both the town and the frame runs below to the area.
    c->Draw(ScrollOffset + TownLeft, TownTop, Town.get());
    // Runs whose row lies outside the area are skipped without copying.
    for (const TRect& run : frameRuns_)
        if (run.Top >= area.Top && run.Top < area.Bottom)
            gfx::CopyArea(buffer, area, TPoint{run.Left, run.Top}, Frame->Pixels(), run);
    DrawOverFrame();
    c->ClearClip();
    // Only the redrawn area is copied to the window; the rest keeps what was painted before.
    BitBlt(Canvas()->Handle(), area.Left, area.Top, area.Width(), area.Height(), c->Handle(), area.Left, area.Top,
           SRCCOPY);
}

const TBitmap* TTownPanorama::ExitSnapshot() {
    exitSnapshot_.Assign(Buffer.get());
    // The slider is its own window and is absent from Buffer, so its picture is drawn into a copy;
    // Buffer itself stays unchanged.
    exitSnapshot_.Canvas()->Draw(Slider->Left(), Slider->Top(), Slider->Bitmap.get());
    return &exitSnapshot_;
}

// ---------------------------------------------------------------------------
// Scrolling

void TTownPanorama::ScrollZoneEnter(TObject* Sender) {
    // The sender's Tag sign picks the zone: negative is the left one.
    ActiveScrollZone = static_cast<TXLabel*>(Sender)->Tag < 0 ? LeftScrollZone : RightScrollZone;
    ScrollTimer->SetEnabled(true);
}

void TTownPanorama::ScrollZoneLeave(TObject*) {
    ScrollTimer->SetEnabled(false);
    ActiveScrollZone = nullptr;
}

bool TTownPanorama::CursorInScrollZone() {
    if (!ActiveScrollZone) return false;
    TPoint p;
    GetCursorPos(&p);
    // Screen position minus the form's position gives form coordinates, the same space as the
    // zones' bounds; both edges count as inside.
    const int x = p.X - Left();
    const int y = p.Y - Top();
    const TXLabel* z = ActiveScrollZone;
    return x >= z->Left() && x <= z->Left() + z->Width() && y >= z->Top() && y <= z->Top() + z->Height();
}

void TTownPanorama::ScrollTimerTimer(TObject*) {
    // The timer stops itself once the pointer has left the zone without a leave event.
    if (!CursorInScrollZone()) {
        ScrollTimer->SetEnabled(false);
        ActiveScrollZone = nullptr;
        return;
    }
    // In the left zone the step is -30, so the offset rises by 30 and the town moves right,
    // showing more of its left part.
    const int step = ActiveScrollZone->Tag < 0 ? -ScrollStep : ScrollStep;
    int newOffset = ScrollOffset - step;
    // The clamp keeps the offset within ViewWidth - town width .. 0, so neither edge of the town
    // comes into the view.
    const int leftmost = ViewWidth - Town->Width();
    if (newOffset > 0) newOffset = 0;
    if (newOffset < leftmost) newOffset = leftmost;
    ScrollOffset = newOffset;
    RedrawTown();
    Slider->SetLeft(SliderLeftForOffset(ScrollOffset));
}

void TTownPanorama::SliderMouseDown(TObject*, TMouseButton, TShiftState, int X, int) {
    Slider->Dragging = true;
    Slider->GrabX = X;
}

void TTownPanorama::SliderMouseUp(TObject*, TMouseButton, TShiftState, int, int) { Slider->Dragging = false; }

void TTownPanorama::SliderMouseMove(TObject*, TShiftState, int X, int) {
    if (!Slider->Dragging) return;
    // X is relative to the slider, so the slider moves by X - GrabX; a move that would leave
    // 14..614 is dropped, not clamped.
    const int newLeft = Slider->Left() - (Slider->GrabX - X);
    if (newLeft < SliderMin || newLeft > SliderMax) return;
    Slider->SetLeft(newLeft);
    Slider->Repaint();
    ScrollOffset = OffsetForSliderLeft(newLeft);
    RedrawTown();
}

// ---------------------------------------------------------------------------
// Places

TTownPoint TTownPanorama::HitTest(int X, int Y) {
    // Window to town coordinates: removes the scroll and the window's 6-pixel inset.
    const int tx = X - ScrollOffset - TownLeft;
    const int ty = Y - TownTop;
    HoverPlace = 0;

    TTownPoint where = TTownPoint::Region;
    if (ty >= Mask->Height()) {
        where = TTownPoint::Below;
    } else if (!Mask->Pixels().Inside(tx, ty)) {
        // The band above the view and the sides, where the mask gives no
        // colour: no place, as black is.
        where = TTownPoint::Beside;
    } else if (Mask->Pixels().Get(tx, ty) == clBlack || PlaceHitTest->MarkerAt(tx, ty, closedSamplePoints_) >= 0) {
        where = TTownPoint::Black;
    }
    // Every outcome except Region leaves HoverPlace 0 and the arrow cursor.
    if (where != TTownPoint::Region) {
        SetCursor(ArrowCursor);
        return where;
    }

    SetCursor(HandCursor);
    // No closed place's sample point lies in an open region.
    HoverPlace = Byte(PlaceHitTest->MarkerAt(tx, ty, std::span(SamplePoint + 1, TownPlaceCount)) + 1);
    return where;
}

TPoint TTownPanorama::NamePlateAt(Byte Place) const {
    return {NamePlatePoint[Place].X + ScrollOffset + TownLeft, NamePlatePoint[Place].Y + TownTop};
}
