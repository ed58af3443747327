/*
 * Draws on a canvas's target surface: bitmaps (plain and stretched), copies between canvases,
 * filled rectangles, flood fills, single pixels and text. Every method shifts its coordinates by
 * Origin with saturating addition, clips against ClipRect and hands the area that really changed
 * to Changed. BitBlt and StretchBlt map handle-style copies onto CopyRect.
 */
#include <algorithm>

#include "platform/gfx/floodfill.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/pixels.h"
#include "platform/gfx/text.h"

namespace {

// Carries the bitmap's transparency flag and colour into the copy as its colour key.
gfx::ColourKey KeyOf(const TBitmap& bitmap) {
    return gfx::ColourKey{bitmap.Transparent, bitmap.TransparentColor};
}

}  // namespace

// Receives each non-empty area a drawing changed, in surface coordinates. At this level it does
// nothing.
void TCanvas::Changed(const TRect&) {}

// Without a target, the clip is empty and every drawing method returns early. The optional clip
// never reaches past the surface.
TRect TCanvas::ClipRect() const {
    if (target_ == nullptr) {
        return {};
    }
    const TRect whole = gfx::SurfaceRect(*target_);
    return hasClip_ ? whole.Intersect(clip_) : whole;
}

void TCanvas::Draw(int x, int y, TBitmap* bitmap) {
    if (target_ == nullptr || bitmap == nullptr || bitmap->Empty()) {
        return;
    }
    const Surface& src = bitmap->Pixels();
    // Origin moves the drawing point, and the sums saturate instead of overflowing when callers
    // pass extreme coordinates.
    const TPoint at{SaturatingAdd(x, Origin.X), SaturatingAdd(y, Origin.Y)};
    const TRect changed = gfx::CopyArea(*target_, ClipRect(), at, src, gfx::SurfaceRect(src), KeyOf(*bitmap));
    if (!changed.IsEmpty()) {
        Changed(changed);
    }
}

void TCanvas::StretchDraw(const TRect& dest, TBitmap* bitmap) {
    if (target_ == nullptr || bitmap == nullptr || bitmap->Empty()) {
        return;
    }
    const Surface& src = bitmap->Pixels();
    const TRect changed = gfx::StretchArea(*target_, ClipRect(), dest.Offset(Origin.X, Origin.Y), src,
                                           gfx::SurfaceRect(src), KeyOf(*bitmap));
    if (!changed.IsEmpty()) {
        Changed(changed);
    }
}

// Each rectangle is shifted by its own canvas's Origin. Different sizes stretch the source, and no
// colour key is passed.
void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& src) {
    if (target_ == nullptr || source == nullptr || source->target_ == nullptr) {
        return;
    }
    const TRect changed =
        gfx::StretchArea(*target_, ClipRect(), dest.Offset(Origin.X, Origin.Y), *source->target_,
                         src.Offset(source->Origin.X, source->Origin.Y));
    if (!changed.IsEmpty()) {
        Changed(changed);
    }
}

void TCanvas::FillRect(const TRect& r) {
    // A clear brush paints nothing, so a fill with it leaves the surface unchanged.
    if (target_ == nullptr || Brush.Style == TBrushStyle::bsClear) {
        return;
    }
    const TRect changed = gfx::FillArea(*target_, ClipRect(), r.Offset(Origin.X, Origin.Y), Brush.Color);
    if (!changed.IsEmpty()) {
        Changed(changed);
    }
}

void TCanvas::FloodFill(int x, int y, TColor colour, TFillStyle style) {
    if (target_ == nullptr || Brush.Style == TBrushStyle::bsClear) {
        return;
    }
    const TRect changed = gfx::FloodFillArea(*target_, ClipRect(), SaturatingAdd(x, Origin.X),
                                             SaturatingAdd(y, Origin.Y), colour, style, Brush.Color);
    if (!changed.IsEmpty()) {
        Changed(changed);
    }
}

TColor TCanvas::GetPixel(int x, int y) const {
    x = SaturatingAdd(x, Origin.X);
    y = SaturatingAdd(y, Origin.Y);
    // Reading is bounded by the surface, not by the clip: a pixel outside the clip still reads,
    // and only one off the surface gives clNone.
    if (target_ == nullptr || !target_->Inside(x, y)) {
        return clNone;
    }
    return target_->Get(x, y);
}

void TCanvas::SetPixel(int x, int y, TColor c) {
    x = SaturatingAdd(x, Origin.X);
    y = SaturatingAdd(y, Origin.Y);
    // Writing obeys the clip, and Changed then gets the single pixel's rectangle.
    if (target_ == nullptr || !ClipRect().Contains(x, y)) {
        return;
    }
    target_->Set(x, y, c);
    Changed(TRect{x, y, x + 1, y + 1});
}

void TCanvas::TextOut(int x, int y, const String& text) {
    if (target_ == nullptr) {
        return;
    }
    x = SaturatingAdd(x, Origin.X);
    y = SaturatingAdd(y, Origin.Y);
    const TRect clip = ClipRect();
    TRect changed{};
    // A solid brush first fills the text's whole cell, its measured width by the font's line
    // height. The changed area then covers both that cell and the glyphs.
    if (Brush.Style == TBrushStyle::bsSolid) {
        const TRect cell = gfx::SafeBounds(x, y, text::Width(Font, text), text::Metrics(Font).Height());
        changed = gfx::FillArea(*target_, clip, cell, Brush.Color);
    }
    changed = changed.Union(text::Draw(*target_, clip, x, y, Font, text));
    if (!changed.IsEmpty()) {
        Changed(changed);
    }
}

int TCanvas::TextWidth(const String& text) { return text::Width(Font, text); }

// The height comes from the font alone, so every string, even an empty one, measures the same.
int TCanvas::TextHeight(const String&) { return text::Metrics(Font).Height(); }

namespace {

// Only a plain copy is drawn. Any other raster operation, or a null handle, makes the caller
// return false.
bool Drawable(HDC dest, HDC src, DWORD rop) { return dest != nullptr && src != nullptr && rop == SRCCOPY; }

}  // namespace

bool BitBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
    if (!Drawable(dest, src, rop)) {
        return false;
    }
    // A size that is zero or negative draws nothing but still counts as success.
    if (w > 0 && h > 0) {
        dest->CopyRect(gfx::SafeBounds(x, y, w, h), src, gfx::SafeBounds(sx, sy, w, h));
    }
    return true;
}

bool StretchBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
    if (!Drawable(dest, src, rop)) {
        return false;
    }
    if (w > 0 && h > 0 && sw > 0 && sh > 0) {
        dest->CopyRect(gfx::SafeBounds(x, y, w, h), src, gfx::SafeBounds(sx, sy, sw, sh));
    }
    return true;
}
