/*
 * Draws the generated data tree's artwork with simple canvas primitives: colour helpers, filled
 * shapes, captions that shrink or wrap to fit, buttons with three looks, the 640×480 screen
 * background with its bottom bar, message windows and menu pictures. DrawCaption sits under most
 * of it: DrawButton, DrawFigure, ScreenBackground and MessagePicture all place their text through
 * it. WriteMenuEntries draws every entry onto the menu picture it is given, changing it, then
 * writes each entry's normal and hovered cut-outs to the tree. The helpers set the canvas brush
 * and font and leave them set for whatever draws next.
 */
#include "tools/datagen/Art.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gfx/pixels.h"
#include "shell/HlaskaButtonPlaces.h"

namespace {

// HSV to RGB: h in degrees, wrapped by fmod, s and v in 0..1; c is the chroma, x the second
// component within the 60° sector hp falls in, and m lifts all three to the value. E.g. h 120, s
// 1, v 1 gives hp 2, so g = c = 1 and b = x = 0, and the colour is (0, 255, 0).
TColor FromHsv(double h, double s, double v) {
    const double c = v * s, hp = std::fmod(h, 360.0) / 60.0, x = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (hp < 1) r = c, g = x;
    else if (hp < 2) r = x, g = c;
    else if (hp < 3) g = c, b = x;
    else if (hp < 4) g = x, b = c;
    else if (hp < 5) r = x, b = c;
    else r = c, b = x;
    const double m = v - c;
    return RGBColor(int(std::lround((r + m) * 255)), int(std::lround((g + m) * 255)), int(std::lround((b + m) * 255)));
}

// Linear interpolation rounded to the nearest integer: t 0 gives a, t 1 gives b, e.g. Mix(100,
// 200, 0.25) is 125.
int Mix(int a, int b, double t) { return int(std::lround(a + (b - a) * t)); }

TColor MixColour(TColor a, TColor b, double t) {
    return RGBColor(Mix(GetRValue(a), GetRValue(b), t), Mix(GetGValue(a), GetGValue(b), t),
                    Mix(GetBValue(a), GetBValue(b), t));
}

// Text fits only if both its width and its height are within the limits.
bool Fits(TCanvas* c, const String& text, int width, int height) {
    return c->TextWidth(text) <= width && c->TextHeight(text) <= height;
}

// Centres horizontally on cx only; top is the text's top edge, not its middle.
void TextCentred(TCanvas* c, int cx, int top, const String& text) {
    c->TextOut(cx - c->TextWidth(text) / 2, top, text);
}

}  // namespace

// Steps the hue by the golden angle, about 137.5°, per index so neighbouring indices land far
// apart on the colour wheel; e.g. 0 gives hue 0, 1 gives 137.5 and 2 gives about 275.0.
TColor DistinctColour(int i, double saturation, double value) {
    return FromHsv(std::fmod(i * 137.50776, 360.0), saturation, value);
}

// amount 0 keeps the colour unchanged and 1 gives pure white, or pure black for Darker.
TColor Lighter(TColor c, double amount) { return MixColour(c, clWhite, amount); }
TColor Darker(TColor c, double amount) { return MixColour(c, clBlack, amount); }

std::unique_ptr<TBitmap> NewPicture(int width, int height, TColor fill) {
    auto b = std::make_unique<TBitmap>();
    b->PixelFormat = TPixelFormat::pf24bit;
    b->SetSize(width, height);
    FillRect(b->Canvas(), Rect(0, 0, width, height), fill);
    return b;
}

void FillRect(TCanvas* c, const TRect& r, TColor colour) {
    c->Brush.Style = TBrushStyle::bsSolid;
    c->Brush.Color = colour;
    c->FillRect(r);
}

// Four filled strips of thickness t drawn inside r, so the frame never reaches past r; the corners
// are painted twice where the strips overlap.
void FrameRect(TCanvas* c, const TRect& r, TColor colour, int t) {
    FillRect(c, Rect(r.Left, r.Top, r.Right, r.Top + t), colour);
    FillRect(c, Rect(r.Left, r.Bottom - t, r.Right, r.Bottom), colour);
    FillRect(c, Rect(r.Left, r.Top, r.Left + t, r.Bottom), colour);
    FillRect(c, Rect(r.Right - t, r.Top, r.Right, r.Bottom), colour);
}

// Fills row by row, each row a span centred on cx with half width rx·sqrt(1 − dy²). E.g. for
// Rect(0, 0, 10, 10), cx is 4.5, and row 5 has dy 0.1, half int(4.975) = 4, so it spans x 0 to 8.
void FillEllipse(TCanvas* c, const TRect& r, TColor colour) {
    const double cx = (r.Left + r.Right - 1) / 2.0, cy = (r.Top + r.Bottom - 1) / 2.0;
    const double rx = r.Width() / 2.0, ry = r.Height() / 2.0;
    c->Brush.Style = TBrushStyle::bsSolid;
    c->Brush.Color = colour;
    for (int y = r.Top; y < r.Bottom; ++y) {
        const double dy = (y - cy) / ry;
        if (std::fabs(dy) > 1) continue;
        const int half = int(rx * std::sqrt(1 - dy * dy));
        c->FillRect(Rect(int(cx) - half, y, int(cx) + half + 1, y + 1));
    }
}

// Stamps a width-sized disc at max(|dx|, |dy|) + 1 evenly spaced points, one pixel apart along the
// longer axis, so the stroke has no gaps; max(1, steps) keeps equal end points from dividing by
// zero and draws a single disc.
void ThickLine(TCanvas* c, int x0, int y0, int x1, int y1, int width, TColor colour) {
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int s = 0; s <= steps; ++s) {
        const int x = x0 + (x1 - x0) * s / std::max(1, steps), y = y0 + (y1 - y0) * s / std::max(1, steps);
        FillEllipse(c, Bounds(x - width / 2, y - width / 2, width, width), colour);
    }
}

// Triangle with its apex at the top: row y spans half = Width·(y + 1)/(2h) either side of the
// centre, so the last row spans the full width; e.g. width 10, height 5 gives halves 1, 2, 3, 4,
// 5.
void FillTriangle(TCanvas* c, const TRect& r, TColor colour) {
    const int h = std::max(1, r.Height());
    for (int y = 0; y < h; ++y) {
        const int half = r.Width() * (y + 1) / (2 * h);
        FillRect(c, Rect((r.Left + r.Right) / 2 - half, r.Top + y, (r.Left + r.Right) / 2 + half, r.Top + y + 1), colour);
    }
}

// Dividing by height − 1 gives the last row exactly `bottom`; max(1, …) keeps a one-row rectangle
// from dividing by zero.
void FillGradient(TCanvas* c, const TRect& r, TColor top, TColor bottom) {
    const int h = std::max(1, r.Height() - 1);
    for (int y = r.Top; y < r.Bottom; ++y) FillRect(c, Rect(r.Left, y, r.Right, y + 1), MixColour(top, bottom, double(y - r.Top) / h));
}

// Tries font sizes from maxHeight down to 7. At each size the text goes on one line if it fits,
// otherwise it is split into two lines at the chosen blank if both halves fit in half the height;
// the first size that works is drawn and its bounds returned. If none fits, the text is drawn at
// size 7, clipped to r, and all of r is returned.
TRect DrawCaption(TCanvas* c, const TRect& r, const String& text, TColor colour, int maxHeight, bool bold) {
    c->Font.Name = "Arial";
    c->Font.Style = bold ? fsBold : 0;
    c->Font.Color = colour;
    c->Font.Charset = 238;
    c->Brush.Style = TBrushStyle::bsClear;
    const int h = r.Height() - 2;
    const int cx = (r.Left + r.Right) / 2;
    // The split is at the first blank at or after the text's middle, or else at the last blank
    // before it; e.g. "a bb ccc" (8 characters) finds the blank at 4 and splits into "a bb" and
    // "ccc".
    const std::size_t blank = text.find(' ', text.size() / 2) != String::npos ? text.find(' ', text.size() / 2)
                                                                                : text.rfind(' ');
    TRect drawn{};
    for (int size = maxHeight; size >= 7; --size) {
        c->Font.SetHeight(-size);
        // Large letters keep more room from the sides: their strokes
        // reach past the width the font gives them.
        const int w = r.Width() - 4 - size / 3;
        if (Fits(c, text, w, h)) {
            const int top = r.Top + (r.Height() - c->TextHeight(text)) / 2, width = c->TextWidth(text);
            TextCentred(c, cx, top, text);
            drawn = Bounds(cx - width / 2, top, width, c->TextHeight(text));
            break;
        }
        if (blank != String::npos) {
            const String a = text.substr(0, blank), b = text.substr(blank + 1);
            // The line height is measured on the whole text at this size, and the two lines are
            // stacked exactly one line height apart.
            const int lh = c->TextHeight(text);
            if (Fits(c, a, w, h / 2) && Fits(c, b, w, h / 2)) {
                const int top = r.Top + (r.Height() - 2 * lh) / 2, width = std::max(c->TextWidth(a), c->TextWidth(b));
                TextCentred(c, cx, top, a);
                TextCentred(c, cx, top + lh, b);
                drawn = Bounds(cx - width / 2, top, width, 2 * lh);
                break;
            }
        }
    }
    if (drawn.IsEmpty()) {
        c->SetClip(r);
        c->Font.SetHeight(-7);
        TextCentred(c, cx, r.Top, text);
        c->ClearClip();
        drawn = r;
    }
    c->Brush.Style = TBrushStyle::bsSolid;
    return drawn;
}

// Lays out top to bottom a head circle, a body with two darker arm strips beside it, two darker
// legs, and a white name band of at least 12 pixels, or a sixth of the height, holding the
// caption. Sizes derive from fh, the height above the band; e.g. a 60×120 area gets a 20-pixel
// band, fh 100, head min(20, 20) = 20 and a body 33 wide and 40 high.
void DrawFigure(TCanvas* c, const TRect& a, TColor clothes, const String& name) {
    const int w = a.Width(), h = a.Height();
    const int band = std::max(12, h / 6);
    const int figureBottom = a.Bottom - band;
    const int fh = figureBottom - a.Top;
    const int cx = a.Left + w / 2;
    const int head = std::min(w / 3, fh / 5);
    const TColor skin = RGBColor(246, 205, 170);
    FillEllipse(c, Bounds(cx - head / 2, a.Top + 2, head, head), skin);
    const int bodyTop = a.Top + 2 + head;
    const int bodyW = std::max(6, w * 5 / 9), bodyH = fh * 2 / 5;
    FillRect(c, Bounds(cx - bodyW / 2, bodyTop, bodyW, bodyH), clothes);
    FillRect(c, Bounds(cx - bodyW / 2 - std::max(2, w / 12), bodyTop + 2, std::max(2, w / 12), bodyH * 3 / 4), Darker(clothes, 0.2));
    FillRect(c, Bounds(cx + bodyW / 2, bodyTop + 2, std::max(2, w / 12), bodyH * 3 / 4), Darker(clothes, 0.2));
    const int legTop = bodyTop + bodyH, legW = std::max(3, bodyW / 3);
    FillRect(c, Rect(cx - bodyW / 2 + 1, legTop, cx - bodyW / 2 + 1 + legW, figureBottom - 1), Darker(clothes, 0.45));
    FillRect(c, Rect(cx + bodyW / 2 - 1 - legW, legTop, cx + bodyW / 2 - 1, figureBottom - 1), Darker(clothes, 0.45));
    FillRect(c, Rect(a.Left, figureBottom, a.Right, a.Bottom), clWhite);
    FrameRect(c, Rect(a.Left, figureBottom, a.Right, a.Bottom), Darker(clothes, 0.3));
    DrawCaption(c, Rect(a.Left, figureBottom, a.Right, a.Bottom), name, clBlack, band - 2);
}

// State 2 lightens the face and state 3 darkens it and moves the label one pixel right and down;
// any other state draws the plain face. A dark 2-pixel rim surrounds a bevel frame that is light
// unless pressed. The label is red only for state 2 with litLabel set; its largest size is 20 for
// areas at least 40 high, else 16, and the caption's drawn bounds are returned.
TRect DrawButton(TCanvas* c, const TRect& r, const String& label, TColor face, int state, bool litLabel,
                 const TRect* labelArea) {
    const TColor f = state == 2 ? Lighter(face, 0.45) : state == 3 ? Darker(face, 0.25) : face;
    FillRect(c, r, Darker(face, 0.55));
    FillRect(c, Rect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2), f);
    FrameRect(c, Rect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2), state == 3 ? Darker(f, 0.4) : Lighter(f, 0.5));
    const TRect a = labelArea ? *labelArea : r;
    const int shift = state == 3 ? 1 : 0;
    return DrawCaption(c, Rect(a.Left + 3 + shift, a.Top + 3 + shift, a.Right - 3 + shift, a.Bottom - 3 + shift), label,
                       state == 2 && litLabel ? RGBColor(120, 0, 0) : clBlack, a.Height() >= 40 ? 20 : 16);
}

// Built once on the first call and returned by reference; DrawBottomBar draws the entries whose
// flag is set in its mask.
const std::vector<TBarButtonLook>& BarButtons() {
    static const std::vector<TBarButtonLook> buttons = {
        {bbExit, "hl_obr\\konec", "Konec", Bounds(435, 421, 73, 59)},
        {bbGames, "hl_obr\\hry", "Hry", Bounds(200, 421, 67, 59)},
        {bbSimulations, "hl_obr\\simul", "Simulace", Bounds(275, 421, 71, 59)},
        {bbMenu, "hl_obr\\menu", "Menu", Bounds(117, 421, 72, 59)},
        {bbPrint, "hl_obr\\tisk", "Tisk", Bounds(357, 421, 71, 56)},
        {bbHelp, "hl_obr\\help", "?", Bounds(10, 421, 49, 54)},
        {bbBack, "detaily\\zpet", "Zpět", Bounds(560, 421, 75, 59)}};
    return buttons;
}

TColor BarButtonFace() { return RGBColor(255, 214, 92); }

// buttons is a bit mask of the bb flags, e.g. bbGames | bbExit draws only those two, each in state
// 1; the bar covers y 417 to 480 of the 640×480 screen.
void DrawBottomBar(TCanvas* c, int buttons) {
    FillGradient(c, Rect(0, 417, 640, 480), RGBColor(96, 64, 32), RGBColor(60, 40, 20));
    for (const auto& b : BarButtons())
        if (buttons & b.Button) DrawButton(c, b.Bounds, b.Label, BarButtonFace(), 1);
}

// The upper 417 rows fade from a lighter base down to base, meeting the bar; a title, if given,
// takes the top 30 rows.
std::unique_ptr<TBitmap> ScreenBackground(const String& title, TColor base, int buttons) {
    auto b = NewPicture(640, 480, base);
    FillGradient(b->Canvas(), Rect(0, 0, 640, 417), Lighter(base, 0.6), base);
    if (!title.empty()) DrawCaption(b->Canvas(), Rect(0, 0, 640, 30), title, Darker(base, 0.7), 22);
    DrawBottomBar(b->Canvas(), buttons);
    return b;
}

// Two overlapping rectangles in each of two colours give a window with cut corners, which stay
// magenta; the caption takes the upper two fifths, leaving the rest for the buttons
// DrawMessageButtons adds.
std::unique_ptr<TBitmap> MessagePicture(int w, int h, const String& text, TColor face) {
    auto b = NewPicture(w, h, clMagenta);
    TCanvas* c = b->Canvas();
    FillRect(c, Rect(6, 0, w - 6, h), Darker(face, 0.5));
    FillRect(c, Rect(0, 6, w, h - 6), Darker(face, 0.5));
    FillRect(c, Rect(8, 2, w - 8, h - 2), face);
    FillRect(c, Rect(2, 8, w - 2, h - 8), face);
    DrawCaption(c, Rect(12, 8, w - 12, h * 2 / 5), text, clBlack, 22);
    c->SetPixel(0, h - 1, clMagenta);
    return b;
}

// Each label is paired with a THlaskaButtonPlace whose picture name and rectangle are copied; the
// vector is built once on the first call.
const std::vector<TMessageButtonLook>& MessageButtons() {
    // Named and placed as the message window places them.
    auto look = [](const THlaskaButtonPlace& b, const char* label) {
        return TMessageButtonLook{b.Pictures, label, Bounds(b.Left, b.Top, b.Width, b.Height)};
    };
    static const std::vector<TMessageButtonLook> buttons = {
        look(AnoButton, "Ano"), look(NeButton, "Ne"), look(PokButton, "Pokračovat"), look(KonecButton, "Konec"),
        look(OkButton, "OK")};
    return buttons;
}

TColor MessageButtonFace() { return RGBColor(150, 200, 255); }

// Button places are in screen pixels with the message centred on a 640×480 screen, so each is
// shifted by the message's offset; e.g. a 400×200 message sits at (120, 140), and a button at
// (200, 300) lands at (80, 160). Buttons are drawn 29 pixels high whatever their place's height,
// in the order of names, and an unknown name draws nothing.
void DrawMessageButtons(TBitmap* message, std::initializer_list<const char*> names) {
    const int left = (640 - message->Width()) / 2, top = (480 - message->Height()) / 2;
    for (const char* name : names)
        for (const auto& b : MessageButtons())
            if (String(b.Name) == name)
                DrawButton(message->Canvas(), Bounds(b.Bounds.Left - left, b.Bounds.Top - top, b.Bounds.Width(), 29),
                           b.Label, MessageButtonFace(), 1);
}

namespace {

// The largest part of r that keeps clear of `taken`, cut along one side.
TRect CutAway(const TRect& r, const TRect& taken) {
    // Of the four strips of r to the left of, right of, above and below the overlap, the one with
    // the largest area is kept, the earliest winning ties; an r wholly inside taken leaves no
    // strip and becomes an empty rectangle.
    const TRect overlap = r.Intersect(taken);
    if (overlap.IsEmpty()) return r;
    const TRect cuts[] = {Rect(r.Left, r.Top, overlap.Left, r.Bottom), Rect(overlap.Right, r.Top, r.Right, r.Bottom),
                          Rect(r.Left, r.Top, r.Right, overlap.Top), Rect(r.Left, overlap.Bottom, r.Right, r.Bottom)};
    TRect best{};
    for (const TRect& c : cuts)
        if (!c.IsEmpty() && c.Width() * c.Height() > best.Width() * best.Height()) best = c;
    return best;
}

// The entry's pictures: from its position to its hot area's far corner.
TRect PictureRect(const TMenuEntry& e) { return Rect(e.Position.X, e.Position.Y, e.HotArea.Right, e.HotArea.Bottom); }

// Copies r out of `from` into a new picture of r's size whose top-left is (0, 0).
std::unique_ptr<TBitmap> Piece(TBitmap& from, const TRect& r) {
    auto p = NewPicture(r.Width(), r.Height(), clWhite);
    p->Canvas()->CopyRect(Rect(0, 0, r.Width(), r.Height()), from.Canvas(), r);
    return p;
}

}  // namespace

// Draws every entry in its normal look onto `menu` itself, then writes for each entry <Name>1.bmp,
// cut from that menu, and <Name>2.bmp, cut from a copy where that entry is in state 2 and the
// later entries are redrawn over it. Redrawing only from that entry onward keeps the menu's
// stacking, with earlier entries beneath it and later ones above. looks is indexed like entries
// and must be at least as long.
void WriteMenuEntries(TDataTree& tree, const String& folder, TBitmap& menu, std::span<const TMenuEntry> entries,
                      const std::vector<TMenuEntryLook>& looks) {
    // Each entry's label keeps to the part of its hot area that no later
    // entry takes; its face fills the whole area, under the later entries.
    std::vector<TRect> labelAreas;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        TRect r = entries[i].HotArea;
        for (std::size_t j = i + 1; j < entries.size(); ++j) r = CutAway(r, entries[j].HotArea);
        labelAreas.push_back(r);
    }
    // Entry `first` in `state` and the later ones over it in their normal look.
    std::vector<TRect> labels(entries.size());
    auto drawFrom = [&](TBitmap& on, std::size_t first, int state, bool litLabel) {
        for (std::size_t i = first; i < entries.size(); ++i)
            labels[i] = DrawButton(on.Canvas(), entries[i].HotArea, looks[i].Caption, looks[i].Face,
                                   i == first ? state : 1, litLabel, &labelAreas[i]);
    };
    // litLabel has no effect here, since only state 2 ever colours a label.
    drawFrom(menu, 0, 1, true);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TMenuEntry& e = entries[i];
        const TRect picture = PictureRect(e);
        tree.WriteBmp(folder + e.Name + "1.bmp", *Piece(menu, picture));
        // The label lights up with the entry only where the hover picture
        // holds it whole: half a lit word would look broken.
        const bool litLabel = labels[i].Intersect(labelAreas[i].Intersect(picture)) == labels[i];
        TBitmap hovered;
        // The hover picture starts from a copy of the finished menu, so entries before i keep
        // their normal look beneath the redraw.
        hovered.Assign(&menu);
        drawFrom(hovered, i, 2, litLabel);
        tree.WriteBmp(folder + e.Name + "2.bmp", *Piece(hovered, picture));
    }
}
