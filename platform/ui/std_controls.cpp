// The standard controls: label, panel, image, edit and rich edit.
#include <algorithm>

#include "platform/core/strings.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"

namespace {

// A canvas for measuring text outside a paint.
TCanvas& MeasureCanvas() {
    // The bitmap is static, so every measurement shares one canvas, and each caller assigns its
    // own font before measuring because the previous caller's font stays on it.
    static TBitmap bitmap;
    // A one-by-one size is enough to get a usable canvas, and it is set only on first use.
    if (bitmap.Empty()) bitmap.SetSize(1, 1);
    return *bitmap.Canvas();
}

int LineHeight(TCanvas& canvas) { return canvas.TextHeight("Wg"); }

int CharacterCount(std::string_view s) {
    int count = 0;
    // Each pass moves pos past one code point and counts that pass, so the three-byte UTF-8 string
    // "aé" gives 2 and an empty string gives 0.
    for (std::size_t pos = 0; pos < s.size(); ++count) NextCodePoint(s, pos);
    return count;
}

// Where the character of that number starts in s (its end past the last).
std::size_t ByteOfCharacter(std::string_view s, int number) {
    std::size_t pos = 0;
    // Stops at the end of s, so a number past the character count gives s.size().
    for (int i = 0; i < number && pos < s.size(); ++i) NextCodePoint(s, pos);
    return pos;
}

void FillRectWith(TCanvas& canvas, const TRect& r, TColor c) {
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = c;
    canvas.FillRect(r);
}

// Draws one-pixel strips along the inside edges of r, with top and left in the first colour and
// bottom and right in the second, so the order of the colours makes the frame look raised or
// sunken.
void Frame(TCanvas& canvas, const TRect& r, TColor topLeft, TColor bottomRight) {
    FillRectWith(canvas, Rect(r.Left, r.Top, r.Right, r.Top + 1), topLeft);
    FillRectWith(canvas, Rect(r.Left, r.Top, r.Left + 1, r.Bottom), topLeft);
    FillRectWith(canvas, Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom), bottomRight);
    FillRectWith(canvas, Rect(r.Right - 1, r.Top, r.Right, r.Bottom), bottomRight);
}

}  // namespace

// ---------------------------------------------------------------------------
// TLabel

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 65, 17); }

// The setters return early on an unchanged value, so no repaint is requested.
void TLabel::SetAlignment(TAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    Invalidate();
}

void TLabel::SetLayout(TTextLayout l) {
    if (l == layout_) return;
    layout_ = l;
    Invalidate();
}

// Turning AutoSize on resizes at once, and turning it off keeps the current bounds.
void TLabel::SetAutoSize(bool v) {
    if (v == autoSize_) return;
    autoSize_ = v;
    AdjustBounds();
}

void TLabel::SetTransparent(bool v) {
    if (v == transparent_) return;
    transparent_ = v;
    Invalidate();
}

void TLabel::SetWordWrap(bool v) {
    if (v == wordWrap_) return;
    wordWrap_ = v;
    AdjustBounds();
    Invalidate();
}

void TLabel::CaptionChanged() {
    AdjustBounds();
    Invalidate();
}

// Splits the caption at its line breaks, then, when wrapping, packs space-separated words greedily
// into lines no wider than the control; a single word wider than the control still gets its own
// line.
std::vector<String> TLabel::Lines(TCanvas& canvas) const {
    std::vector<String> lines = SplitLines(Caption());
    if (!wordWrap_) return lines;
    std::vector<String> out;
    for (const String& line : lines) {
        String current;
        std::size_t pos = 0;
        // The <= lets the word after the last space be handled; an empty line yields one empty
        // word and so one empty output line.
        while (pos <= line.size()) {
            std::size_t space = line.find(' ', pos);
            if (space == String::npos) space = line.size();
            String word = line.substr(pos, space - pos);
            String candidate = current.empty() ? word : current + " " + word;
            // The width test applies only once current holds something, so the first word of a
            // line always goes in.
            if (!current.empty() && canvas.TextWidth(candidate) > Width()) {
                out.push_back(current);
                current = word;
            } else {
                current = candidate;
            }
            // After the last word pos becomes size() + 1, which ends the loop.
            pos = space + 1;
        }
        out.push_back(current);
    }
    return out;
}

void TLabel::AdjustBounds() {
    if (!autoSize_) return;
    TCanvas& canvas = MeasureCanvas();
    canvas.Font.Assign(font_);
    std::vector<String> lines = Lines(canvas);
    int w = 0;
    for (const String& l : lines) w = std::max(w, canvas.TextWidth(l));
    int h = LineHeight(canvas) * int(lines.size());
    // With wrapping the width stays as it is, since Lines wraps to Width(), and only the height
    // follows the text.
    if (wordWrap_) w = Width();
    int left = Left();
    // Right-justified labels grow to the left: if the width shrinks from 100 to 60, Left moves
    // right by 40 and the right edge stays put.
    if (alignment_ == taRightJustify) left += Width() - w;
    SetBounds(left, Top(), w, h);
}

void TLabel::Paint() {
    TCanvas& canvas = *Canvas();
    canvas.Font.Assign(font_);
    if (!transparent_) FillRectWith(canvas, ClientRect(), color_);
    canvas.Brush.Style = TBrushStyle::bsClear;
    std::vector<String> lines = Lines(canvas);
    int lh = LineHeight(canvas);
    int total = lh * int(lines.size());
    int y = 0;
    // Height 40 and three lines of 13 give a total of 39, so centering gives y = 0; text taller
    // than the control makes y negative and its top is cut off.
    if (layout_ == tlCenter) y = (Height() - total) / 2;
    else if (layout_ == tlBottom) y = Height() - total;
    for (const String& line : lines) {
        int w = canvas.TextWidth(line);
        int x = 0;
        if (alignment_ == taRightJustify) x = Width() - w;
        else if (alignment_ == taCenter) x = (Width() - w) / 2;
        canvas.TextOut(x, y, line);
        y += lh;
    }
}

// ---------------------------------------------------------------------------
// TPanel

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner) { SetBounds(0, 0, 185, 41); }

void TPanel::SetBevelOuter(TBevelCut b) {
    bevelOuter_ = b;
    Invalidate();
}

void TPanel::SetBevelInner(TBevelCut b) {
    bevelInner_ = b;
    Invalidate();
}

void TPanel::SetBevelWidth(int w) {
    // The width is kept at 1 or more, so a chosen bevel always draws at least one ring.
    bevelWidth_ = std::max(w, 1);
    Invalidate();
}

void TPanel::SetBorderStyle(TBorderStyle b) {
    borderStyle_ = b;
    Invalidate();
}

// Layers go inward from the edge: background, border, outer bevel, then inner bevel, each ring
// shrinking r by one pixel; the caption is centred on the whole control, not on r.
void TPanel::Paint() {
    TCanvas& canvas = *Canvas();
    TRect r = ClientRect();
    FillRectWith(canvas, r, color_);
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvNone) return;
        // Each pass draws one ring and shrinks the rectangle, stopping once it is empty, so a wide
        // bevel on a tiny panel draws no more rings.
        for (int i = 0; i < bevelWidth_ && !r.IsEmpty(); ++i) {
            if (cut == bvRaised) Frame(canvas, r, clBtnHighlight, clBtnShadow);
            else if (cut == bvLowered) Frame(canvas, r, clBtnShadow, clBtnHighlight);
            r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
        }
    };
    // The single border takes the outermost pixel, so the bevels start inside it.
    if (borderStyle_ == bsSingle) {
        Frame(canvas, r, clBlack, clBlack);
        r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    }
    bevel(bevelOuter_);
    bevel(bevelInner_);
    if (!Caption().empty()) {
        canvas.Font.Assign(font_);
        canvas.Brush.Style = TBrushStyle::bsClear;
        canvas.TextOut((Width() - canvas.TextWidth(Caption())) / 2, (Height() - canvas.TextHeight(Caption())) / 2,
                       Caption());
    }
}

// ---------------------------------------------------------------------------
// TPicture and TImage

TPicture::TPicture() : bitmap_(std::make_unique<TBitmap>()) {}
TPicture::~TPicture() = default;

// A null source swaps in a fresh empty bitmap; either way OnChange is called.
void TPicture::Assign(const TBitmap* source) {
    if (source) bitmap_->Assign(source);
    else bitmap_ = std::make_unique<TBitmap>();
    if (OnChange) OnChange();
}

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), picture_(std::make_unique<TPicture>()) {
    SetBounds(0, 0, 105, 105);
    // The image owns the picture, which holds this callback capturing the image.
    picture_->OnChange = [this] { Invalidate(); };
}

TImage::~TImage() = default;

// Drawing on an image's Canvas while its bitmap is empty first sizes the bitmap to the control, at
// least 1×1, and fills it white.
TCanvas* TImage::Canvas() {
    TBitmap* b = picture_->Bitmap();
    if (b->Empty()) {
        b->SetSize(std::max(Width(), 1), std::max(Height(), 1));
        FillRectWith(*b->Canvas(), Rect(0, 0, b->Width(), b->Height()), clWhite);
    }
    return b->Canvas();
}

void TImage::SetTransparent(bool v) {
    transparent_ = v;
    Invalidate();
}

void TImage::SetStretch(bool v) {
    stretch_ = v;
    Invalidate();
}

void TImage::Paint() {
    TBitmap* b = picture_->Bitmap();
    // An empty picture draws nothing.
    if (b->Empty()) return;
    TCanvas& canvas = *TGraphicControl::Canvas();
    // The bitmap's own Transparent flag is saved and restored, so the control's setting applies
    // only to this draw.
    bool keep = b->Transparent;
    b->Transparent = transparent_ || keep;
    if (stretch_) canvas.StretchDraw(ClientRect(), b);
    else canvas.Draw(0, 0, b);
    b->Transparent = keep;
}

// ---------------------------------------------------------------------------
// TEdit

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner) {
    color_ = clWindow;
    SetTabStop(true);
    SetBounds(0, 0, 121, 21);
}

// Setting the text puts the caret at its end, so "abc" leaves it at 3.
void TEdit::SetText(const String& s) {
    if (s == text_) return;
    ReplaceText(s, CharacterCount(s));
}

// The character count is updated before PlaceCaret clamps against it, and OnChange fires only if
// the text differs.
void TEdit::ReplaceText(const String& s, int caret) {
    bool changed = s != text_;
    text_ = s;
    length_ = CharacterCount(text_);
    PlaceCaret(caret);
    Invalidate();
    if (changed && OnChange) OnChange(this);
}

void TEdit::PlaceCaret(int pos) {
    // caret_ counts characters and caretByte_ is the UTF-8 byte offset of that character; both
    // must move together because inserts and deletes use the byte offset.
    caret_ = std::clamp(pos, 0, length_);
    caretByte_ = ByteOfCharacter(text_, caret_);
}

void TEdit::SetMaxLength(int n) { maxLength_ = std::max(n, 0); }

void TEdit::SetBorderStyle(TBorderStyle b) {
    borderStyle_ = b;
    Invalidate();
}

void TEdit::SetSelStart(int pos) {
    PlaceCaret(pos);
    Invalidate();
}

void TEdit::KeyDown(Word& Key, TShiftState Shift) {
    // The base handler runs first and may set Key to 0 to consume it.
    TWinControl::KeyDown(Key, Shift);
    if (Key == 0) return;
    switch (Key) {
        case VK_LEFT: SetSelStart(caret_ - 1); break;
        case VK_RIGHT: SetSelStart(caret_ + 1); break;
        case VK_HOME: SetSelStart(0); break;
        case VK_END: SetSelStart(length_); break;
        case VK_BACK:
            if (!readOnly_ && caret_ > 0) {
                // Backspace cuts from the previous character's first byte up to the caret, so a
                // multi-byte character goes whole and the caret steps back one character.
                const std::size_t previous = ByteOfCharacter(text_, caret_ - 1);
                ReplaceText(text_.substr(0, previous) + text_.substr(caretByte_), caret_ - 1);
            }
            break;
        case VK_DELETE:
            if (!readOnly_ && caret_ < length_) {
                std::size_t next = caretByte_;
                // Finds the end of the character after the caret, so Delete removes all its bytes
                // while the caret stays.
                NextCodePoint(text_, next);
                ReplaceText(text_.substr(0, caretByte_) + text_.substr(next), caret_);
            }
            break;
        default: break;
    }
}

void TEdit::KeyPress(char32_t& Key) {
    TWinControl::KeyPress(Key);
    // Control characters below space, such as backspace, are ignored here.
    if (Key < 0x20 || readOnly_) return;
    // A MaxLength of 0 means no limit.
    if (maxLength_ > 0 && length_ >= maxLength_) return;
    String typed;
    AppendUtf8(typed, Key);
    // Only characters of code page 1250 fit; others become '?'.
    typed = Cp1250ToUtf8(Utf8ToCp1250(typed));
    if (keepsToWidth_) {
        // A text's width is the sum of its characters' widths.
        TCanvas& canvas = MeasureCanvas();
        canvas.Font.Assign(font_);
        // Refuses the character if the grown text would not fit the text room.
        if (canvas.TextWidth(text_) + canvas.TextWidth(typed) > TextRoom()) return;
    }
    // Put in where the caret stands, so a long text is not rebuilt.
    text_.insert(caretByte_, typed);
    // One typed code point adds exactly one character, so length, caret and byte offset advance
    // directly instead of being recounted.
    ++length_;
    ++caret_;
    caretByte_ += typed.size();
    Invalidate();
    if (OnChange) OnChange(this);
}

void TEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TWinControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    TCanvas& canvas = MeasureCanvas();
    canvas.Font.Assign(font_);
    // The caret goes before the character the click falls on: after the
    // characters whose widths, summed in one pass, reach no further.
    const int reach = X - 2 + scroll_;
    int best = 0;
    int width = 0;
    for (std::size_t pos = 0; pos < text_.size();) {
        const std::size_t from = pos;
        NextCodePoint(text_, pos);
        width += canvas.TextWidth(text_.substr(from, pos - from));
        // With characters 7 pixels wide and reach 10, the width is 7 after the first (best 1) and
        // 14 after the second, which breaks, so the caret goes after the first character.
        if (width > reach) break;
        ++best;
    }
    SetSelStart(best);
}

void TEdit::DoEnter() {
    TWinControl::DoEnter();
    // The repaint shows or hides the caret, which is drawn only while focused.
    Invalidate();
}

void TEdit::DoExit() {
    TWinControl::DoExit();
    Invalidate();
}

void TEdit::Paint() {
    TCanvas& canvas = *WindowCanvas();
    TRect r = ClientRect();
    FillRectWith(canvas, r, color_);
    if (borderStyle_ == bsSingle) Frame(canvas, r, clBtnShadow, clBtnHighlight);
    canvas.Font.Assign(font_);
    int caretX = canvas.TextWidth(text_.substr(0, caretByte_));
    int room = TextRoom();
    // With caretX 150, room 100 and scroll 20, 150 - 20 exceeds 100, so the scroll becomes 50; a
    // caret left of the view scrolls back until caretX equals the scroll.
    if (caretX - scroll_ > room) scroll_ = caretX - room;
    if (caretX < scroll_) scroll_ = caretX;
    int th = canvas.TextHeight("Wg");
    int y = (Height() - th) / 2;
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.TextOut(2 - scroll_, y, text_);
    // The caret is a one-pixel bar in the font colour, as tall as the text.
    if (Focused()) FillRectWith(canvas, Rect(2 + caretX - scroll_, y, 3 + caretX - scroll_, y + th), font_.Color);
}

// ---------------------------------------------------------------------------
// TRichEdit

TRichEdit::TRichEdit(TComponent* AOwner) : TWinControl(AOwner) {
    color_ = clWindow;
    SetTabStop(true);
    SetBounds(0, 0, 185, 89);
    // The document starts empty, built from the control's font name and twice its size.
    document_ = richtext::FromPlainText("", font_.Name, font_.GetSize() * 2);
}

void TRichEdit::SetBorderStyle(TBorderStyle b) {
    borderStyle_ = b;
    Invalidate();
}

void TRichEdit::SetText(const String& utf8) {
    document_ = richtext::FromPlainText(utf8, font_.Name, font_.GetSize() * 2);
    ContentChanged();
}

void TRichEdit::LoadRichText(std::string_view rtfBytes) {
    try {
        // If parsing throws, the raw bytes are read as code page 1250 plain text instead; on
        // either path ContentChanged then runs.
        document_ = richtext::Parse(rtfBytes);
    } catch (const Exception&) {
        document_ = richtext::FromPlainText(Cp1250ToUtf8(rtfBytes), font_.Name, font_.GetSize() * 2);
    }
    ContentChanged();
}

// Joins each paragraph's runs and ends each paragraph, the last included, with "\r\n", so one
// empty paragraph gives "\r\n".
String TRichEdit::Text() const {
    String out;
    for (const richtext::Paragraph& p : document_.paragraphs) {
        for (const richtext::Run& r : p.runs) out += r.text;
        out += "\r\n";
    }
    return out;
}

void TRichEdit::ContentChanged() {
    Invalidate();
    if (OnChange) OnChange(this);
}

void TRichEdit::Paint() {
    TCanvas& canvas = *WindowCanvas();
    TRect r = ClientRect();
    if (borderStyle_ == bsSingle) {
        Frame(canvas, r, clBtnShadow, clBtnHighlight);
        r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    }
    // The background is not filled here; Render gets color_ and the rectangle inside any border.
    richtext::Render(document_, canvas, r, color_);
}
