// The standard controls and the pointer: the edit, label text placement,
// the rich edit's fallback, the cursor shown, the show-cursor counter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/headless/harness.h"
#include "platform/core/strings.h"

namespace {

// A shown form holding one edit at (10, 10) that counts its OnChange calls and records each key
// its OnKeyDown sees; Return and F1 are zeroed there, so the edit itself never acts on them.
struct EditFixture {
    // Members are built in declaration order, so the harness exists before the form and the edit.
    headless::Harness h;
    TForm* form = new TForm(nullptr);
    TEdit* edit = new TEdit(form);
    int changes = 0;
    std::vector<Word> keysSeen;

    EditFixture() {
        edit->SetParent(form);
        edit->SetBounds(10, 10, 200, 21);
        edit->OnChange = [this](TObject*) { ++changes; };
        edit->OnKeyDown = [this](TObject*, Word& key, TShiftState) {
            keysSeen.push_back(key);
            if (key == VK_RETURN || key == VK_F1) key = 0;  // consumed
        };
        // Showing the form gives the focus to the edit, as the first test checks.
        form->Show();
    }
};

// Setting a text equal to the present one fires no OnChange: "" on an empty edit gives 0, "Jan"
// gives 1, "Jan" again stays 1, and "" gives 2.
TEST(UiControls, EditOnChangeRunsOnlyOnARealChange) {
    EditFixture f;
    EXPECT_TRUE(f.edit->Focused());  // the first control that takes the focus
    f.edit->SetText("");
    EXPECT_EQ(f.changes, 0);
    f.edit->SetText("Jan");
    f.edit->SetText("Jan");
    EXPECT_EQ(f.changes, 1);
    f.edit->SetText("");
    EXPECT_EQ(f.changes, 2);  // emptying a text that was not empty is a change

    // The first argument is the time, in ms on the harness clock, at which the key arrives;
    // nothing is handled until RunFor moves the clock past it.
    f.h.Key(10, VK_BACK);    // nothing to delete
    f.h.Key(20, VK_DELETE);
    f.h.RunFor(30);
    EXPECT_EQ(f.changes, 2);
}

// Positions count characters, not bytes: after "|" and "?" and "kůň" the text is 7 + 5 = 12
// characters, exactly MaxLength, and the caret stands at 12.
TEST(UiControls, EditTypingAndEditingKeys) {
    EditFixture f;
    f.edit->SetMaxLength(12);
    f.h.Type(10, "Žluťoučký");
    f.h.Key(20, VK_HOME);
    f.h.Key(30, VK_DELETE);   // "luťoučký"
    f.h.Key(40, VK_END);
    f.h.Key(50, VK_LEFT);
    f.h.Key(60, VK_BACK);     // "luťoučý"
    f.h.Key(70, VK_RIGHT);
    f.h.Type(80, "|☺kůň");    // '|' is allowed; a letter without a code page 1250 place is '?'
    f.h.RunFor(100);
    EXPECT_EQ(f.edit->Text(), "luťoučý|?kůň");
    EXPECT_EQ(f.edit->SelStart(), 12);
    f.h.Type(110, "x");       // beyond MaxLength
    f.h.RunFor(20);
    EXPECT_EQ(f.edit->Text(), "luťoučý|?kůň");
}

// This handler replaces the fixture's own, so Return is no longer zeroed here; the text stays "ab"
// because Backspace is zeroed and the edit makes no change on Return.
TEST(UiControls, EditKeyDownRunsFirstAndAZeroedKeyIsConsumed) {
    EditFixture f;
    f.edit->SetText("ab");
    int before = f.changes;
    f.edit->OnKeyDown = [&](TObject*, Word& key, TShiftState) {
        f.keysSeen.push_back(key);
        EXPECT_EQ(f.edit->Text(), "ab");  // before the edit acts
        if (key == VK_BACK) key = 0;
    };
    f.h.Key(10, VK_BACK);
    f.h.Key(20, VK_RETURN);
    f.h.RunFor(30);
    EXPECT_EQ(f.edit->Text(), "ab");
    EXPECT_EQ(f.changes, before);
    // Both keys reached the handler, in the order they were pressed.
    EXPECT_EQ(f.keysSeen, (std::vector<Word>{VK_BACK, VK_RETURN}));
}

// Measures text with the font alone, on a 1×1 bitmap's canvas, independent of any control.
int TextWidthIn(const TFont& font, const String& text) {
    TBitmap bitmap;
    bitmap.SetSize(1, 1);
    bitmap.Canvas()->Font.Assign(font);
    return bitmap.Canvas()->TextWidth(text);
}

String Repeated(const String& piece, int times) {
    String out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// An edit of 257 pixels in a bold 15-pixel font that keeps to its width:
// its text may take 253 pixels, the field less a margin of 2 at either side.
constexpr int kFieldWidth = 257;
// The field's width less a margin of 2 at either side: 257 − 4 = 253.
constexpr int kShownWidth = 253;

struct WidthCase {
    const char* name;
    // Each String is one text event: the whole string arrives at once, like a paste or a key
    // repeat.
    std::vector<String> events;  // text events, 10 ms apart
    String start;                // what the text must begin with
};
void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }

class UiEditKeepingToWidth : public ::testing::TestWithParam<WidthCase> {};

// Types each case's events into a bold Tahoma edit that keeps to its width, then checks the kept
// text, the caret and the pixels drawn.
TEST_P(UiEditKeepingToWidth, TakesNoMoreThanTheFieldShows) {
    const WidthCase& c = GetParam();
    EditFixture f;
    f.form->SetBounds(0, 0, 400, 100);
    f.form->SetColor(clWhite);
    f.edit->SetBounds(10, 10, kFieldWidth, 21);
    f.edit->SetColor(clWhite);
    f.edit->SetBorderStyle(bsNone);
    f.edit->Font()->Name = "Tahoma";
    f.edit->Font()->Style = fsBold;
    f.edit->Font()->SetHeight(-15);
    f.edit->SetKeepsToWidth(true);
    // The events go out at now + 10, now + 20, and so on; RunFor then runs until 20 ms after the
    // last one.
    std::uint64_t at = f.h.Now();
    for (const String& text : c.events) f.h.Type(at += 10, text);
    f.h.RunFor(at + 20 - f.h.Now());
    const String kept = f.edit->Text();
    const TFont& font = *f.edit->Font();
    // rfind from position 0 returns 0 only when kept begins with c.start.
    EXPECT_EQ(kept.rfind(c.start, 0), 0u) << kept;
    EXPECT_LE(TextWidthIn(font, kept), kShownWidth) << kept;
    // Full as far as this input goes: none of its characters would fit.
    for (const String& text : c.events)
        for (std::size_t pos = 0; pos < text.size();) {
            const std::size_t from = pos;
            if (NextCodePoint(text, pos) < 0x20) continue;
            const String ch = text.substr(from, pos - from);
            ASSERT_GT(TextWidthIn(font, kept + ch), kShownWidth) << "room left for " << ch << " after " << kept;
        }
    int characters = 0;
    // Counts characters by stepping through code points: "žž" is 4 bytes but 2 characters, and
    // SelStart must equal the character count, the caret after the last one.
    for (std::size_t pos = 0; pos < kept.size(); ++characters) NextCodePoint(kept, pos);
    EXPECT_EQ(f.edit->SelStart(), characters);
    // Shown from its first letter: nothing scrolled off at the left, no ink
    // past the field at the right.
    int minX = 1000, maxX = -1;
    // Rows 10 to 30 are the edit's 21-pixel height; a border of none and a white field leave only
    // text ink as non-white.
    for (int y = 10; y < 31; ++y)
        for (int x = 0; x < 400; ++x)
            if (f.h.Pixel(x, y) != clWhite) minX = std::min(minX, x), maxX = std::max(maxX, x);
    EXPECT_LE(minX, 10 + 4);
    EXPECT_LT(maxX, 10 + kFieldWidth);
}

// In the last case the narrow letters may still fit after the wide ones fill most of the field, so
// the edit must go on taking narrow letters until none fits.
const WidthCase kWidthCases[] = {
    {"OneEventOfTwentyThousandLetters", {String(20000, 'W')}, "WWWWWWWWWW"},
    {"HeldKeyOfATwoByteLetter", std::vector<String>(400, "ž"), "žžžžžžžžžž"},
    {"PastedLinesOfCzechText", {Repeated("Jan Novák\r\nŽluťoučký kůň úpěl ďábelské ódy\r\n", 500)},
     "Jan NovákŽluťoučký"},
    {"NarrowLettersAfterWideOnes", {String(40, 'W'), String(40, 'i')}, "WWWWWWWWWW"},
};

INSTANTIATE_TEST_SUITE_P(Inputs, UiEditKeepingToWidth, ::testing::ValuesIn(kWidthCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without SetKeepsToWidth the edit does not trim to its width, so all 20,000 letters are kept.
TEST(UiControls, EditWithoutWidthLimitTakesAWholeLongTextEvent) {
    EditFixture f;
    f.h.Type(10, String(20000, 'W'));
    f.h.RunFor(20);
    EXPECT_EQ(f.edit->Text(), String(20000, 'W'));
}

// A click puts the caret before the character it falls on, in a text far
// longer than the field (8,000 Czech letters of two bytes each), shown from
// its start or scrolled to its end; what is typed then goes there.
TEST(UiControls, EditPlacesTheCaretAtAClickInALongText) {
    EditFixture f;
    const String text = Repeated("ž", 8000);
    f.edit->SetText(text);
    // w is the width of one letter; w > 2 keeps 7w − 1, 7w and 7w + w/2 on distinct letters.
    const int w = TextWidthIn(*f.edit->Font(), "ž");
    ASSERT_GT(w, 2);
    struct Click {
        const char* name;
        Word key;  // shows the start or the end first
        int x;     // in the edit
        int caret;
    };
    // The edit is 200 wide and its text area 196 (a margin of 2 at each side), so with the end
    // shown the text is scrolled left by 8000w − 196; for example, with w = 9 that is 71804, and a
    // click at x = 2 falls on letter 71804 / 9 = 7978.
    const int scrolled = 8000 * w - (200 - 4);  // the end shown at the field's right
    // x = 2 + 7w is the eighth letter's start, giving a caret of 7; one pixel to its left falls
    // inside the seventh letter, giving 6.
    const Click clicks[] = {
        {"left margin", VK_HOME, 0, 0},
        {"on the eighth letter's start", VK_HOME, 2 + 7 * w, 7},
        {"inside the eighth letter", VK_HOME, 2 + 7 * w + w / 2, 7},
        {"just before the eighth letter", VK_HOME, 2 + 7 * w - 1, 6},
        {"after the end", VK_END, 2 + 196, 8000},
        {"on the last letter", VK_END, 2 + 196 - w, 7999},
        {"at the left of the end shown", VK_END, 2, scrolled / w},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.name);
        const std::uint64_t at = f.h.Now();
        // The key comes 20 ms before the click, so the view is already scrolled to the start or
        // the end when the click lands.
        f.h.Key(at + 10, c.key);  // painted then: the caret's place scrolled into view
        // y = 10 lies inside the edit's 21-pixel height.
        const TPoint screen = f.edit->ClientToScreen({c.x, 10});
        f.h.Click(at + 30, screen.X, screen.Y);
        f.h.RunFor(100);
        EXPECT_EQ(f.edit->SelStart(), c.caret);
    }
    // From the last click's caret c = scrolled / w, typing x moves the caret to c + 1, Left moves
    // it back to c, and Backspace removes the letter before it; that leaves c − 1 letters, then
    // the x, then 8000 − c letters.
    const std::uint64_t at = f.h.Now();
    f.h.Type(at + 10, "x");
    f.h.Key(at + 20, VK_LEFT);
    f.h.Key(at + 30, VK_BACK);
    f.h.RunFor(50);
    const int before = scrolled / w - 1;
    EXPECT_EQ(f.edit->Text(), Repeated("ž", before) + "x" + Repeated("ž", 8000 - before - 1));
    EXPECT_EQ(f.edit->SelStart(), before);
}

struct AlignCase {
    TAlignment alignment;
    TTextLayout layout;
    const char* where;  // "left", "right", "centre" and "top", "middle", "bottom"
};

void PrintTo(const AlignCase& c, std::ostream* os) { *os << int(c.alignment) << "/" << int(c.layout); }

class UiControlsLabel : public ::testing::TestWithParam<AlignCase> {};

// The label is transparent on a white form, so every non-white pixel on the screen is its ink, and
// every such pixel must lie within its bounds of (100, 100, 300, 100).
TEST_P(UiControlsLabel, TextIsPlacedByAlignmentAndLayout) {
    const AlignCase& c = GetParam();
    headless::Harness h;
    auto* form = new TForm(nullptr);
    form->SetColor(clWhite);
    auto* label = new TLabel(form);
    label->SetParent(form);
    label->SetAutoSize(false);
    label->SetTransparent(true);
    label->SetBounds(100, 100, 300, 100);
    label->Font()->Name = "Verdana";
    label->Font()->SetHeight(-17);
    label->Font()->Style = fsBold;
    label->SetAlignment(c.alignment);
    label->SetLayout(c.layout);
    label->SetCaption("zahradník");
    form->Show();
    h.RunFor(10);
    int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (h.Pixel(x, y) != clWhite) {
                EXPECT_TRUE(label->BoundsRect().Contains(x, y)) << x << "," << y;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, 0) << "no text drawn";
    // Each word in where adds one check: the ink lies within 5 pixels of the left or top edge,
    // reaches past 394 or 190 toward the right or bottom edge (399, 199), or is centred on 250 ± 3
    // or 150 ± 5.
    std::string where = c.where;
    if (where.find("left") != std::string::npos) {
        EXPECT_LT(minX, 105);
    }
    if (where.find("right") != std::string::npos) {
        EXPECT_GT(maxX, 394);
    }
    if (where.find("centre") != std::string::npos) {
        EXPECT_NEAR((minX + maxX) / 2.0, 250, 3);
    }
    if (where.find("top") != std::string::npos) {
        EXPECT_LT(minY, 106);
    }
    if (where.find("bottom") != std::string::npos) {
        EXPECT_GT(maxY, 190);
    }
    if (where.find("middle") != std::string::npos) {
        EXPECT_NEAR((minY + maxY) / 2.0, 150, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UiControlsLabel,
                         ::testing::Values(AlignCase{taLeftJustify, tlTop, "left top"},
                                           AlignCase{taRightJustify, tlBottom, "right bottom"},
                                           AlignCase{taCenter, tlCenter, "centre middle"}));

// With AutoSize on (the label's setting here), a caption on two lines is exactly twice as tall as
// one line.
TEST(UiControls, LabelAutoSizeFitsTheCaption) {
    headless::Harness h;
    auto* form = new TForm(nullptr);
    auto* label = new TLabel(form);
    label->SetParent(form);
    label->SetCaption("malíř pokojů");
    int oneLine = label->Height();
    EXPECT_GT(label->Width(), 20);
    label->SetCaption("malíř\r\npokojů");
    EXPECT_EQ(label->Height(), 2 * oneLine);
}

// Text written with SetText reads back ending in CR LF; bytes that are not rich text are read as
// code page 1250 plain text.
TEST(UiControls, RichEditShowsUnreadableBytesAsPlainText) {
    headless::Harness h;
    auto* form = new TForm(nullptr);
    auto* popis = new TRichEdit(form);
    popis->SetParent(form);
    popis->SetBorderStyle(bsNone);
    popis->SetBounds(407, 51, 224, 337);
    popis->SetColor(RGBColor(206, 255, 247));
    popis->SetText("Popis");
    EXPECT_EQ(popis->Text(), "Popis\r\n");
    popis->LoadRichText("hasi\xE8 po\x9E\xE1r");  // code page 1250, not rich text
    EXPECT_EQ(popis->Text(), "hasič požár\r\n");
    form->Show();
    h.RunFor(10);
    // (630, 387) is the edit's bottom-right pixel (407 + 224 − 1, 51 + 337 − 1) and shows the
    // edit's colour; (406, 387), one pixel to its left, is outside the edit and does not.
    EXPECT_EQ(h.Pixel(630, 387), RGBColor(206, 255, 247));
    EXPECT_NE(h.Pixel(406, 387), RGBColor(206, 255, 247));
}

// The \'xx escapes are read in the font's character set, so the whole sentence lands in the first
// run of the first paragraph.
TEST(UiControls, RichEditLoadsRichTextAndShowsItOnItsColour) {
    headless::Harness h;
    auto* form = new TForm(nullptr);
    auto* popis = new TRichEdit(form);
    popis->SetParent(form);
    popis->SetBorderStyle(bsNone);
    popis->SetBounds(407, 51, 224, 337);
    const TColor paper = RGBColor(206, 255, 247);
    popis->SetColor(paper);
    popis->LoadRichText("{\\rtf1\\ansi\\deff0\r\n{\\fonttbl{\\f0\\fswiss\\fcharset238 Verdana;}}\r\n"
                        "\\pard\\plain \\qj\\f0\\fs20\\b Hasi\\'e8 hasi po\\'9e\\'e1r.\r\n\\par }");
    ASSERT_FALSE(popis->Document().paragraphs.empty());
    EXPECT_EQ(popis->Document().paragraphs[0].runs.at(0).text, "Hasič hasi požár.");
    form->Show();
    h.RunFor(10);
    int inked = 0;
    // Ink is counted in the top 29 rows of the edit, where the first line is drawn; any pixel
    // other than the paper colour counts.
    for (int y = 51; y < 80; ++y)
        for (int x = 407; x < 631; ++x) inked += h.Pixel(x, y) != paper;
    EXPECT_GT(inked, 20);
    EXPECT_EQ(h.Pixel(630, 387), paper);
}

// Cursor 1 is the form's; the button has cursor 2; plain keeps crDefault and so shows the form's
// cursor; the panel has the screen's built-in crHandPoint. HCURSOR values are compared with the
// addresses of arrow1 and hand2.
struct CursorFixture {
    headless::Harness h;
    backend::CursorData arrow1, hand2;
    TForm* form = new TForm(nullptr);
    TLabel* button = new TLabel(form);
    TLabel* plain = new TLabel(form);
    TPanel* panel = new TPanel(form);

    CursorFixture() {
        Screen->SetCursors(1, &arrow1);
        Screen->SetCursors(2, &hand2);
        form->SetCursor(1);
        for (TControl* c : std::initializer_list<TControl*>{button, plain, panel}) c->SetParent(form);
        button->SetAutoSize(false);
        button->SetBounds(0, 0, 50, 50);
        button->SetCursor(2);
        plain->SetAutoSize(false);
        plain->SetBounds(100, 0, 50, 50);  // crDefault: the form's
        panel->SetBounds(200, 0, 50, 50);
        panel->SetCursor(crHandPoint);
        form->Show();
    }
};

TEST(UiControls, TheCursorShownIsThatOfTheControlUnderThePointer) {
    CursorFixture f;
    std::vector<HCURSOR> seen;
    auto look = [&] { seen.push_back(f.h.CursorShown()); };
    f.h.MoveTo(10, 300, 300);
    // At runs the check 1 ms after each move, once that move has been handled.
    f.h.At(11, look);
    f.h.MoveTo(20, 10, 10);
    f.h.At(21, look);
    f.h.MoveTo(30, 110, 10);
    f.h.At(31, look);
    f.h.MoveTo(40, 210, 10);
    f.h.At(41, look);
    f.h.RunFor(50);
    EXPECT_EQ(seen, (std::vector<HCURSOR>{&f.arrow1, &f.hand2, &f.arrow1, Screen->Cursors(crHandPoint)}));

    // A handler changing the form's cursor during a move changes it at once.
    HCURSOR inHandler = nullptr;
    f.form->OnMouseMove = [&](TObject*, TShiftState, int, int) {
        f.form->SetCursor(2);
        inHandler = f.h.CursorShown();
    };
    f.h.MoveTo(60, 300, 300);
    f.h.RunFor(20);
    EXPECT_EQ(inHandler, &f.hand2);
    // Index 7 was never set, and it returns the same cursor as crArrow.
    EXPECT_EQ(Screen->Cursors(7), Screen->Cursors(crArrow));  // an empty entry shows the arrow
}

// The counter starts at 0 and each call moves it by one: hide gives −1 and −2, then show gives −1
// (still hidden), 0 (shown again) and 1; a hide from 1 gives 0, still shown, because the pointer
// is hidden only below zero.
TEST(UiControls, ShowCursorCountsAndHidesBelowZero) {
    headless::Harness h;
    struct Step {
        bool show;
        int count;
        bool visible;
    };
    for (Step s : {Step{false, -1, false}, Step{false, -2, false}, Step{true, -1, false}, Step{true, 0, true},
                   Step{true, 1, true}, Step{false, 0, true}}) {
        EXPECT_EQ(ShowCursor(s.show), s.count);
        EXPECT_EQ(h.PointerVisible(), s.visible) << s.count;
        EXPECT_EQ(h.ShowCursorCount(), s.count);
    }
}

// The move is due at 100 ms, during the 500 ms sleep that starts at 10 ms, and GetCursorPos must
// return the pointer's live position, not the last move that was handled.
TEST(UiControls, GetCursorPosReadsTheLivePointerAfterASleep) {
    headless::Harness h;
    auto* form = new TForm(nullptr);
    form->Show();
    TPoint seen{};
    h.MoveTo(100, 321, 123);
    h.At(10, [&] {
        ::Sleep(500);  // the move arrives meanwhile, unhandled
        GetCursorPos(&seen);
    });
    h.RunFor(600);
    EXPECT_EQ(seen, (TPoint{321, 123}));
}

}  // namespace

namespace {

// Showing the page focuses the control first in tab order (popis, 0), though kurzor was created
// first; popis's OnEnter then moves the focus on, so popis exits before kurzor enters, and kurzor
// ends up focused and active.
TEST(UiControls, ActivationFocusesTheFirstControlByTabOrderAndOnEnterMayPassItOn) {
    std::vector<std::string> log;
    headless::Harness h;
    auto* page = new TForm(nullptr);
    auto* kurzor = new TEdit(page);
    kurzor->SetParent(page);
    kurzor->SetBounds(464, 424, 0, 21);  // zero width still takes the focus
    kurzor->SetTabOrder(1);
    auto* popis = new TRichEdit(page);
    popis->SetParent(page);
    popis->SetTabOrder(0);
    popis->OnEnter = [&](TObject*) {
        log.push_back("popis enter");
        kurzor->SetFocus();
    };
    popis->OnExit = [&](TObject*) { log.push_back("popis exit"); };
    kurzor->OnEnter = [&](TObject*) { log.push_back("kurzor enter"); };
    page->Show();
    EXPECT_EQ(log, (std::vector<std::string>{"popis enter", "popis exit", "kurzor enter"}));
    EXPECT_TRUE(kurzor->Focused());
    EXPECT_EQ(page->ActiveControl(), kurzor);
}

}  // namespace
