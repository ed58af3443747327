// The start-up, town and detail page files.
#include <cmath>
#include <cstring>

#include "platform/core/strings.h"
#include "shell/DetailCodes.h"
#include "shell/TownPlaceTable.h"
#include "shell/UScramble.h"
#include "tools/datagen/Art.h"
#include "tools/datagen/Generate.h"
#include "tools/datagen/Professions.h"

namespace {

struct THelp {
    const char* Name;
    const char* Text;
};
constexpr THelp HelpTexts[] = {
    {"dvojice", "Najdi dvojice. Otoč kartičku a najdi k věci toho, komu patří."},
    {"hasic", "Hasič hasí oheň. Namiř na hořící okno a drž tlačítko myši."},
    {"instal1", "Polož trubky od ventilu k umyvadlu. Vyber díl vpravo a klikni do mřížky."},
    {"instal2", "Spoj ventil s bojlerem a bojler s umyvadlem. Vyber díl a polož ho."},
    {"letadlo", "Poslouchej zvuk a klikni na toho, komu patří."},
    {"malir", "Vyber barvu dole a klikni na stěnu. Válečkem uděláš vzor."},
    {"mesto", "Jezdi myší po městě. Klikni na místo a uvidíš, kdo tam pracuje."},
    {"michacka", "Vezmi věc dole a odnes ji na místo ve městě, kam patří."},
    {"modelka", "Vyber oblečení a obleč modelku. Kliknutím na modelku ho sundáš."},
    {"pexeso", "Otáčej kartičky a hledej dvojice stejných obrázků."},
    {"polda", "Dej každému jeho nástroj. Vezmi věc dole a klikni na člověka."},
    {"popel", "Dej každému jeho čepici. Vezmi čepici dole a klikni na člověka."},
    {"sloup", "Kdo to je? Klikni na správné jméno."},
    {"smolar", "Kdo to vyřeší? Vyber šipkami toho, kdo pomůže, a klikni na něj."},
    {"vizaz", "Nalič obličej. Klikni na barvy vlevo a vpravo."},
    {"vrata", "Kdo sem patří? Vyber šipkami toho, kdo tady pracuje, a klikni na něj."},
    {"zahrad", "Kdo to je? Klikni na obrázek, který patří k větě."}};

constexpr const char* ExitQuestion = "Opravdu chceš skončit?";
constexpr const char* RightAnswerWord = "Správně!";

// The key that starts profession n's section in both profese.dat and profese_.dat, built from the
// same detail code that names its files under detaily.
String Section(int n) { return SectionKey(DetailCodeFor(n)); }

// Page i of profession n is spoken from its start time; pages follow each
// other with a short pause.
constexpr int PagePauseMs = 400;

// Gives the start of each page, in milliseconds, within the sound SpokenDescription builds: each
// page's speech length plus the pause is added after it. Pages of 2000 ms and 1500 ms give 0 and
// 2400. Both functions must use the same pause, or the "@" times in profese.dat drift away from
// the audio.
std::vector<int> PageStartTimes(int n, const TSpeech& speech) {
    std::vector<int> times;
    int t = 0;
    for (const String& page : ProfessionPages(n)) {
        times.push_back(t);
        t += speech.Get(page).DurationMs() + PagePauseMs;
    }
    return times;
}

// Joins each page's speech and then PagePauseMs of silence, including after the last page. At
// 22050 samples a second the pause is 8820 zero samples. SoundRate * PagePauseMs is multiplied
// before dividing, so the integer division drops less than one sample.
TPcm SpokenDescription(int n, const TSpeech& speech) {
    TPcm all;
    all.Rate = SoundRate;
    for (const String& page : ProfessionPages(n)) {
        Append(all, speech.Get(page));
        all.Samples.resize(all.Samples.size() + std::size_t(SoundRate * PagePauseMs / 1000), 0.0f);
    }
    return all;
}

// Joins lines with CR LF. With finalLineEnd false the last line gets no line end, so {"a", "b"}
// gives "a\r\nb" instead of "a\r\nb\r\n". An empty list gives an empty string.
std::string Crlf(const std::vector<String>& lines, bool finalLineEnd = true) {
    std::string s;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        s += lines[i];
        if (finalLineEnd || i + 1 < lines.size()) s += "\r\n";
    }
    return s;
}

// Builds three cursors as 32 text rows each, 'X' for outline, 'o' for fill and spaces elsewhere,
// and leaves CursorFile to turn them into cursor files. Rows never set here stay empty strings.
void WriteCursors(TDataTree& tree) {
    std::vector<std::string> arrow(32), hand(32), help(32);
    for (int y = 0; y < 20; ++y) {
        std::string row(32, ' ');
        // The row width grows by one pixel a row down to row 13, whose full row of X closes the
        // arrow's head. The tail then narrows by two a row: row 14 is 14 wide and row 19 is 4.
        const int w = y < 14 ? y + 1 : 14 - (y - 14) * 2;
        for (int x = 0; x < w && x < 32; ++x) row[std::size_t(x)] = (x == 0 || x == w - 1 || y == 13) ? 'X' : 'o';
        arrow[std::size_t(y)] = row;
        // The help cursor starts as a copy of the arrow and gets its question mark afterwards.
        help[std::size_t(y)] = row;
    }
    const char* questionMark[] = {" XXXX ", "XX  XX", "    XX", "   XX ", "  XX  ", "  XX  ", "      ", "  XX  "};
    // Stamps the 6×8 question mark into columns 18–23 of rows 4–11, to the right of the arrow's
    // head. replace keeps each row 32 wide.
    for (int y = 0; y < 8; ++y) help[std::size_t(y + 4)].replace(18, 6, questionMark[y]);
    // The hand is a 6-wide finger in columns 6–11 for rows 0–9, capped with X on row 0. It stands
    // over a palm from column 2 to 23 in rows 10–25, closed by a row of X at row 25.
    for (int y = 0; y < 26; ++y) {
        std::string row(32, ' ');
        if (y < 10) {  // the finger
            row.replace(6, 6, "XooooX");
        } else {       // the palm
            for (int x = 2; x < 24; ++x) row[std::size_t(x)] = (x == 2 || x == 23 || y == 25) ? 'X' : 'o';
        }
        if (y == 0) row.replace(6, 6, "XXXXXX");
        hand[std::size_t(y)] = row;
    }
    // The two numbers are the hotspot. The arrow and help cursors act at their tip (0, 0), the
    // hand at (9, 0), on the top of its finger.
    tree.WriteBytes("cur\\arrow.cur", CursorFile(arrow, 0, 0));
    tree.WriteBytes("cur\\hand.cur", CursorFile(hand, 9, 0));
    tree.WriteBytes("cur\\help.cur", CursorFile(help, 0, 0));
}

// Every text fetched from speech here is one that RequestShellSpeech asks for.
void WriteSounds(TDataTree& tree, const TSpeech& speech) {
    tree.WriteWav("sound\\enter.wav", Tone(880, 60, 0.3f));
    tree.WriteWav("sound\\click.wav", Tone(660, 80));
    tree.WriteWav("sound\\enter1.wav", Tone(990, 60, 0.3f));
    tree.WriteWav("sound\\click1.wav", Tone(550, 80));
    // The picture games' solved scene shows while it plays; the who-is-it
    // game waits 1 s after it and the next sound would cut a longer one.
    tree.WriteWav("sound\\spravne.wav", Lasting(speech.Get(RightAnswerWord), SolvedSceneMinMs));
    // Two falling notes, 330 Hz then 262 Hz.
    tree.WriteWav("sound\\spatne.wav", Notes({330, 262}, 180));
    tree.WriteWav("sound\\exit.wav", speech.Get(ExitQuestion));
    tree.WriteWav("sound\\ex_ano.wav", speech.Get("Ano"));
    tree.WriteWav("sound\\ex_ne.wav", speech.Get("Ne"));
    // The help name becomes the file name, so "hasic" is written as sound\help\hasic.wav.
    for (const auto& h : HelpTexts) tree.WriteWav(String("sound\\help\\") + h.Name + ".wav", speech.Get(h.Text));
}

// Draws an 8-frame strip of 128×104 frames side by side. Over the frames the backdrop darkens, its
// lightening falling from 0.75 to 0.19. The disc grows from 30 to 86 px across, centred at (64,
// 52) in its frame, and the word grows from size 20 to 34.
std::unique_ptr<TBitmap> AnswerStrip(const String& word, TColor colour) {
    auto strip = NewPicture(8 * 128, 104, clWhite);
    TCanvas* c = strip->Canvas();
    for (int f = 0; f < 8; ++f) {
        const TRect r = Bounds(f * 128, 0, 128, 104);
        FillRect(c, r, Lighter(colour, 0.75 - 0.08 * f));
        const int d = 30 + 8 * f;
        FillEllipse(c, Bounds(r.Left + 64 - d / 2, 52 - d / 2, d, d), colour);
        DrawCaption(c, r, word, clBlack, 20 + 2 * f);
    }
    return strip;
}

void WriteStartupPictures(TDataTree& tree) {
    // An empty title and no bar buttons (0), so the splash is only colour and the two captions.
    auto splash = ScreenBackground("", RGBColor(80, 140, 220), 0);
    DrawCaption(splash->Canvas(), Rect(0, 120, 640, 240), "Velamo", RGBColor(255, 255, 255), 96);
    DrawCaption(splash->Canvas(), Rect(0, 250, 640, 300), "Povolání pro děti", RGBColor(20, 30, 80), 30);
    tree.WriteBmp("hl_obr\\splash.bmp", *splash);
    auto credits = ScreenBackground("", RGBColor(60, 110, 60), 0);
    DrawCaption(credits->Canvas(), Rect(0, 140, 640, 220), "Na shledanou!", clWhite, 60);
    DrawCaption(credits->Canvas(), Rect(0, 240, 640, 290), "Velamo – povolání pro děti", RGBColor(230, 255, 230), 28);
    tree.WriteBmp("hl_obr\\credits.bmp", *credits);
    tree.WriteBmp("hl_obr\\ano.bmp", *AnswerStrip("Ano", RGBColor(80, 200, 80)));
    tree.WriteBmp("hl_obr\\ne.bmp", *AnswerStrip("Ne", RGBColor(230, 80, 70)));

    // Centred at (150, 160), so at (150, 160) on the screen: the question
    // above the two strips, and the yes and no buttons on their hot areas
    // (165, 274, 34×28) and (442, 269, 32×35).
    auto exit = MessagePicture(340, 160, "", RGBColor(255, 240, 180));
    DrawCaption(exit->Canvas(), Rect(10, 1, 330, 21), ExitQuestion, clBlack, 18);
    // Hot areas are in screen coordinates. Subtracting the picture's place (150, 160) puts the yes
    // button at (15, 114) and the no button at (292, 109) inside the picture.
    DrawButton(exit->Canvas(), Bounds(165 - 150, 274 - 160, 34, 28), "Ano", RGBColor(150, 230, 150), 1);
    DrawButton(exit->Canvas(), Bounds(442 - 150, 269 - 160, 32, 35), "Ne", RGBColor(250, 160, 150), 1);
    tree.WriteBmp("hl_obr\\exit.bmp", *exit);

    // Each message button gets three looks, all 29 high and as wide as the button's bounds.
    // char('0' + state) appends the single digit 1, 2 or 3 after the button's name.
    for (const auto& b : MessageButtons())
        for (int state = 1; state <= 3; ++state) {
            const int width = b.Bounds.Width();
            auto p = NewPicture(width, 29, clWhite);
            DrawButton(p->Canvas(), Rect(0, 0, width, 29), b.Label, MessageButtonFace(), state);
            tree.WriteBmp(String("hl_obr\\hlasky\\") + b.Name + char('0' + state) + ".bmp", *p);
        }

    // Bar buttons get only two looks, their files named by b.File plus 1 or 2 and sized to the
    // button's bounds.
    for (const auto& b : BarButtons())
        for (int state = 1; state <= 2; ++state) {
            auto p = NewPicture(b.Bounds.Width(), b.Bounds.Height(), clWhite);
            DrawButton(p->Canvas(), Rect(0, 0, b.Bounds.Width(), b.Bounds.Height()), b.Label, BarButtonFace(), state);
            tree.WriteBmp(String(b.File) + char('0' + state) + ".bmp", *p);
        }
}

// The region of each place: the points nearer to its sample point than to
// any other, within PlaceRadius of it, with black borders between places.
constexpr int PlaceRadius = 60;

// Labels every town pixel with the index of its place in TownPlaceTable. A pixel gets -1 if it is
// in the 2-pixel margin, farther than PlaceRadius from every sample point, or on a border. signed
// char holds indices only up to 127.
std::vector<signed char> TownRegions() {
    std::vector<signed char> region(std::size_t(TownWidth) * TownHeight, -1);
    for (int y = 2; y < TownHeight - 2; ++y)
        for (int x = 2; x < TownWidth - 2; ++x) {
            int best = -1, second = -1;
            // 1L << 40 stands for "no place yet", larger than any squared distance inside the
            // town.
            long d1 = 1L << 40, d2 = 1L << 40;
            for (int i = 0; i < TownPlaceCount; ++i) {
                const TPoint p = TownPlaceTable[i].SamplePoint;
                // A place more than 2 × PlaceRadius away in x cannot be within PlaceRadius. It is
                // left out of both the nearest and the second nearest.
                if (std::abs(p.X - x) > 2 * PlaceRadius) continue;
                const long d = long(p.X - x) * (p.X - x) + long(p.Y - y) * (p.Y - y);
                // Keeps the nearest and second-nearest sample point. A new nearest moves the old
                // one into second place.
                if (d < d1) second = best, d2 = d1, best = i, d1 = d;
                else if (d < d2) second = i, d2 = d;
            }
            // Beyond PlaceRadius of the nearest sample point the pixel stays -1: d1 > 3600 means
            // farther than 60 px.
            if (best < 0 || d1 > long(PlaceRadius) * PlaceRadius) continue;
            if (second >= 0) {
                const TPoint a = TownPlaceTable[best].SamplePoint, b = TownPlaceTable[second].SamplePoint;
                const double gap = std::hypot(a.X - b.X, a.Y - b.Y);
                // (d2 − d1) / (2 × gap) is the pixel's distance from the line midway between the
                // two sample points. With points at (0, 0) and (10, 0), pixel (4, 0) gives (36 −
                // 16) / 20 = 1.0 and is border. Pixel (3, 0) gives 40 / 20 = 2.0 and belongs to
                // the first point. Borders are therefore about 3 px wide.
                if ((double(d2) - double(d1)) / (2 * gap) < 1.5) continue;  // on the border
            }
            region[std::size_t(y) * TownWidth + std::size_t(x)] = static_cast<signed char>(best);
        }
    return region;
}

// A place's house over its sample point (x, y) at `scale`, and its name
// below at most `nameHeight` high (none when 0).
void DrawPlaceSign(TCanvas* c, int x, int y, int profession, double scale, int nameHeight) {
    // Scales a length of the full-size sign and rounds it to the nearest pixel.
    auto sized = [scale](int v) { return int(std::lround(v * scale)); };
    const TColor colour = Darker(ProfessionColour(profession), 0.25);
    FillRect(c, Rect(x - sized(14), y - sized(12), x + sized(14), y + sized(8)), colour);
    // Builds the roof row by row. Row k runs from x − 16 + k to x + 16 − k and sits one pixel
    // higher per k, so at scale 1 the ten rows reach from 13 to 22 px above y.
    for (int k = 0; k < sized(10); ++k)
        FillRect(c, Rect(x - sized(16) + k, y - sized(13) - k, x + sized(16) - k, y - sized(12) - k),
                 Darker(colour, 0.3));
    FillRect(c, Rect(x - sized(4), y - sized(2), x + sized(4), y + sized(8)), RGBColor(250, 240, 200));
    // The name box stays 88 × 28 at every scale; only its top follows the scaled house.
    if (nameHeight > 0)
        DrawCaption(c, Rect(x - 44, y + sized(8), x + 44, y + sized(8) + 28), ProfessionName(profession), clBlack,
                    nameHeight);
}

// A place's house and name at the largest size that lies wholly inside the
// place's region, so that what a child clicks as the place is the place.
void DrawPlaceSign(TBitmap& town, const std::vector<signed char>& region, const TTownPlace& place) {
    const TPoint s = place.SamplePoint;
    // The region holds indices into TownPlaceTable, and this compares them with ProfessionNumber −
    // 1. It therefore needs place i to have profession i + 1, as WriteTown's ProfessionColour(r +
    // 1) also does.
    const int own = place.ProfessionNumber - 1;
    // Tried on a magenta sheet first: every pixel it draws must fall in the
    // region.
    constexpr int HalfWidth = 60, Above = 30, Below = 40;
    // Any pixel other than magenta counts as drawn. A drawn pixel that falls off the town, in
    // another place's region or on a -1 pixel rejects the size.
    auto fits = [&](double scale, int nameHeight) {
        auto sheet = NewPicture(2 * HalfWidth, Above + Below, clMagenta);
        DrawPlaceSign(sheet->Canvas(), HalfWidth, Above, place.ProfessionNumber, scale, nameHeight);
        for (int y = 0; y < sheet->Height(); ++y)
            for (int x = 0; x < sheet->Width(); ++x) {
                if (sheet->Pixels().Get(x, y) == clMagenta) continue;
                const int tx = s.X - HalfWidth + x, ty = s.Y - Above + y;
                if (tx < 0 || ty < 0 || tx >= TownWidth || ty >= TownHeight) return false;
                if (region[std::size_t(ty) * TownWidth + std::size_t(tx)] != own) return false;
            }
        return true;
    };
    // Tries the largest house first, and for each house the largest name from 13 down to 8, then
    // no name. The first fit is drawn. If scale 0.6 without a name does not fit either, the place
    // gets no sign.
    for (double scale : {1.0, 0.8, 0.6})
        for (int nameHeight : {13, 12, 11, 10, 9, 8, 0})
            if (fits(scale, nameHeight)) {
                DrawPlaceSign(town.Canvas(), s.X, s.Y, place.ProfessionNumber, scale, nameHeight);
                return;
            }
}

// Each place index gets its own mask colour: place 0 is (20, 250, 100) and place 3 is (35, 235,
// 109).
TColor MaskColour(int place) { return RGBColor(20 + 5 * place, 250 - 5 * place, 100 + 3 * place); }

// Paints the town panorama and a mask of the same size from one region map, so each place's area
// in mesto.bmp lies exactly on its colour in mesto_m.bmp. It then writes the name plates and the
// frame around the town.
void WriteTown(TDataTree& tree) {
    const std::vector<signed char> region = TownRegions();
    auto town = NewPicture(TownWidth, TownHeight, clWhite);
    auto mask = NewPicture(TownWidth, TownHeight, clBlack);
    FillGradient(town->Canvas(), Rect(0, 0, TownWidth, TownHeight / 3), RGBColor(150, 200, 255), RGBColor(210, 235, 255));
    FillGradient(town->Canvas(), Rect(0, TownHeight / 3, TownWidth, TownHeight), RGBColor(150, 210, 120), RGBColor(90, 160, 70));
    Surface& t = town->Pixels();
    Surface& m = mask->Pixels();
    for (int y = 0; y < TownHeight; ++y)
        for (int x = 0; x < TownWidth; ++x) {
            // NOLINTNEXTLINE(bugprone-signed-char-misuse): a region is a place's number or -1 at an edge
            const int r = region[std::size_t(y) * TownWidth + std::size_t(x)];
            // Unlabelled pixels stay black in the mask. In the town, only those with a labelled
            // pixel left, right, above or below become the outline; the rest keep the sky or grass
            // gradient.
            if (r < 0) {
                // Edge of a place: a dark outline in the panorama.
                const bool nearPlace = (x > 0 && region[std::size_t(y) * TownWidth + std::size_t(x - 1)] >= 0) ||
                                       (x + 1 < TownWidth && region[std::size_t(y) * TownWidth + std::size_t(x + 1)] >= 0) ||
                                       (y > 0 && region[std::size_t(y - 1) * TownWidth + std::size_t(x)] >= 0) ||
                                       (y + 1 < TownHeight && region[std::size_t(y + 1) * TownWidth + std::size_t(x)] >= 0);
                if (nearPlace) t.Set(x, y, RGBColor(60, 50, 40));
                continue;
            }
            m.Set(x, y, MaskColour(r));
            // Place r belongs to profession r + 1 and is painted in that profession's colour,
            // lightened.
            t.Set(x, y, Lighter(ProfessionColour(r + 1), 0.35));
        }
    // Signs are drawn after the regions are filled, so they sit on top. They go only on the town,
    // never on the mask.
    for (const auto& p : TownPlaceTable) DrawPlaceSign(*town, region, p);
    tree.WriteBmp("mesto.bmp", *town);
    tree.WriteBmp("mesto_m.bmp", *mask);

    for (const auto& p : TownPlaceTable) {
        const String name = CapitalFirst(ProfessionName(p.ProfessionNumber));
        // A 1×1 picture serves only to measure the bold Arial name. The plate is the text width
        // plus 12 px, but at least 60 px wide.
        auto probe = NewPicture(1, 1, clWhite);
        probe->Canvas()->Font.Name = "Arial";
        probe->Canvas()->Font.Style = fsBold;
        probe->Canvas()->Font.SetHeight(-13);
        const int w = std::max(60, probe->Canvas()->TextWidth(name) + 12);
        auto plate = NewPicture(w, 20, RGBColor(255, 250, 210));
        FrameRect(plate->Canvas(), Rect(0, 0, w, 20), Darker(ProfessionColour(p.ProfessionNumber), 0.4), 2);
        DrawCaption(plate->Canvas(), Rect(0, 0, w, 20), name, clBlack, 13);
        tree.WriteBmp(String("hl_obr\\nazvy\\") + p.PlaceCode + ".bmp", *plate);
    }

    // The frame: opaque except its window onto the town.
    auto frame = ScreenBackground("", RGBColor(150, 100, 50), bbExit | bbGames | bbSimulations | bbHelp);
    // The gradient covers the screen above row 421. The rows below, where the caption goes, keep
    // what ScreenBackground drew.
    FillGradient(frame->Canvas(), Rect(0, 0, 640, 421), RGBColor(170, 120, 60), RGBColor(130, 85, 40));
    // The window is 628 wide from (6, 6) and as tall as the town.
    FillRect(frame->Canvas(), Rect(6, 6, 6 + 628, 6 + TownHeight), clMagenta);
    FillRect(frame->Canvas(), Rect(14, 408, 626, 413), RGBColor(70, 45, 20));
    DrawCaption(frame->Canvas(), Rect(520, 421, 640, 480), "Velamo", RGBColor(255, 230, 160), 22);
    tree.WriteBmp("hl_obr\\pozadi.bmp", *frame);
    auto thumb = NewPicture(12, 9, RGBColor(255, 200, 0));
    FrameRect(thumb->Canvas(), Rect(0, 0, 12, 9), RGBColor(90, 50, 0));
    tree.WriteBmp("hl_obr\\posuv.bmp", *thumb);
}

// One frame of profession n's animation: its colour, its name and a ball
// rolling across.
Surface AnimationFrame(int n, int frame, int frames) {
    auto p = NewPicture(120, 90, Lighter(ProfessionColour(n), 0.5));
    TCanvas* c = p->Canvas();
    FrameRect(c, Rect(0, 0, 120, 90), Darker(ProfessionColour(n), 0.4), 2);
    DrawCaption(c, Rect(2, 2, 118, 30), ProfessionName(n), clBlack, 14);
    // The ball runs from x = 8 to x = 92 in equal integer steps. With 6 frames it sits at 8, 24,
    // 41, 58, 75 and 92. max(1, …) keeps a single frame from dividing by zero.
    const int x = 8 + frame * (120 - 36) / std::max(1, frames - 1);
    FillEllipse(c, Bounds(x, 40, 20, 20), Darker(ProfessionColour(n), 0.3));
    DrawCaption(c, Rect(0, 64, 120, 88), IntToStr(frame + 1), clBlack, 16);
    // Returns a copy of the pixels, since the bitmap is destroyed on return.
    return p->Pixels();
}

// The page's up and down arrows: 1 normal, 2 hover, 3 pressed.
std::unique_ptr<TBitmap> ArrowPicture(bool up, int state) {
    // State 2 gets a lighter face and state 3 a darker one; any other state gets the normal
    // colour.
    auto arrow = NewPicture(12, 17, state == 2 ? RGBColor(255, 230, 140) : state == 3 ? RGBColor(200, 150, 40) : RGBColor(240, 200, 80));
    for (int k = 0; k < 6; ++k) {
        // Draws six rows, row k being 2k wide around x = 6, so row 0 is empty. Up arrows widen
        // downward from y 4 to y 9. Down arrows widen upward from y 12 to y 7, so their point is
        // at the bottom.
        const int y = up ? 4 + k : 12 - k;
        FillRect(arrow->Canvas(), Rect(6 - k, y, 6 + k, y + 1), RGBColor(60, 30, 0));
    }
    return arrow;
}

constexpr int AnimationFrames = 6;
constexpr TPoint AnimationAt = {136, 170};

// For each profession it writes the page picture, animation script, animation, jingle, spoken
// description and the profession's section in the two text files. Afterwards it writes the shared
// bar, thumb and arrows.
void WriteDetailPages(TDataTree& tree, const TSpeech& speech) {
    std::string texts, sheets;
    for (int n = 1; n <= ProfessionCount; ++n) {
        const String code = DetailCodeFor(n);
        const String name = CapitalFirst(ProfessionName(n));
        const TColor colour = ProfessionColour(n);

        auto page = ScreenBackground("", Lighter(colour, 0.5), bbExit | bbGames | bbSimulations | bbMenu | bbPrint);
        TCanvas* c = page->Canvas();
        FillRect(c, Rect(16, 18, 16 + 362, 18 + 391), Lighter(colour, 0.8));
        FrameRect(c, Rect(16, 18, 16 + 362, 18 + 391), Darker(colour, 0.4), 3);
        DrawFigure(c, Bounds(90, 50, 210, 330), colour, name);
        FillRect(c, Rect(407, 51, 407 + 224, 51 + 337), RGBColor(206, 255, 247));
        // The name above the text is the page's own label; the arrows show in
        // their normal look where the page places them.
        c->Draw(390, 46, ArrowPicture(true, 1).get());
        c->Draw(390, 378, ArrowPicture(false, 1).get());
        tree.WriteBmp("detaily\\" + code + ".bmp", *page);

        // The script holds the detail code, where the animation stands, the frame count and a "-"
        // line. One "frame x duration" line follows per frame, 200 each and 400 for the last:
        // "0x200" … "5x400".
        std::vector<String> script = {code, IntToStr(AnimationAt.X) + "," + IntToStr(AnimationAt.Y),
                                      IntToStr(AnimationFrames), "-"};
        for (int f = 0; f < AnimationFrames; ++f) script.push_back(IntToStr(f) + "x" + (f + 1 == AnimationFrames ? "400" : "200"));
        // The script file gets no line end after its last line.
        tree.WriteBytes("detaily\\" + code + ".dat", Crlf(script, false));

        std::vector<Surface> frames;
        for (int f = 0; f < AnimationFrames; ++f) frames.push_back(AnimationFrame(n, f, AnimationFrames));
        // Professions 1, 5, 9 and so on get an uncompressed AVI; the others get RLE8. Both are
        // built from the same frames.
        tree.WriteBytes("detaily\\" + code + ".avi", n % 4 == 1 ? AviUncompressed(frames, 10) : AviRle8(frames, 10));
        const double base = DistinctPitch(n);
        // Plays the base pitch followed by its major third, fifth and octave, at ratios 1.25, 1.5
        // and 2.
        tree.WriteWav("detaily\\" + code + ".wav", Notes({base, base * 1.25, base * 1.5, base * 2}, 150));
        tree.WriteWav("detaily\\zvuky\\" + code + ".wav", SpokenDescription(n, speech));

        std::vector<String> section = {Section(n), name};
        const std::vector<String> pages = ProfessionPages(n);
        // These are the start times of the pages within the detaily\zvuky sound. Each is written
        // before its page as "@milliseconds".
        const std::vector<int> times = PageStartTimes(n, speech);
        for (std::size_t i = 0; i < pages.size(); ++i) {
            section.push_back("@" + IntToStr(times[i]));
            section.push_back(pages[i] + " \\par ");
        }
        texts += Crlf(section);
        std::vector<String> sheet = {Section(n), name};
        for (const String& p : ProfessionSheet(n)) sheet.push_back(p);
        sheets += Crlf(sheet);
    }
    // Both files hold all sections joined, converted from UTF-8 to code page 1250 and scrambled.
    // Each section ends with a line end, because Crlf adds the final one here.
    tree.WriteBytes("profese.dat", Scrambled(Utf8ToCp1250(texts)));
    tree.WriteBytes("profese_.dat", Scrambled(Utf8ToCp1250(sheets)));

    auto bar = NewPicture(640, 59, clWhite);
    {
        auto full = ScreenBackground("", clWhite, bbPrint | bbBack);
        bar->Canvas()->CopyRect(Rect(0, 0, 640, 59), full->Canvas(), Rect(0, 421, 640, 480));
    }
    tree.WriteBmp("detaily\\lista.bmp", *bar);
    auto thumb = NewPicture(8, 12, RGBColor(255, 200, 0));
    FrameRect(thumb->Canvas(), Rect(0, 0, 8, 12), RGBColor(90, 50, 0));
    tree.WriteBmp("detaily\\posuv.bmp", *thumb);
    // Writes up1–up3 and dolu1–dolu3, the three looks of ArrowPicture.
    for (int state = 1; state <= 3; ++state) {
        for (bool up : {true, false}) {
            tree.WriteBmp(String("detaily\\") + (up ? "up" : "dolu") + char('0' + state) + ".bmp", *ArrowPicture(up, state));
        }
    }
}

void WritePrintBackground(TDataTree& tree) {
    // A 680 × 1000 page with a 6 px blue border, the title at top right and a 2 px rule at y 570.
    auto page = NewPicture(680, 1000, clWhite);
    TCanvas* c = page->Canvas();
    FrameRect(c, Rect(10, 10, 670, 990), RGBColor(120, 170, 230), 6);
    DrawCaption(c, Rect(400, 30, 660, 80), "Velamo", RGBColor(80, 120, 200), 36);
    DrawCaption(c, Rect(400, 90, 660, 120), "Povolání pro děti", RGBColor(80, 120, 200), 18);
    FillRect(c, Rect(30, 570, 650, 572), RGBColor(120, 170, 230));
    tree.WriteBmp("prnbckg.bmp", *page);
}

}  // namespace

// Searches by exact name in table order. An unknown name gives an empty string, not null.
const char* HelpText(const char* name) {
    for (const auto& h : HelpTexts)
        if (std::strcmp(h.Name, name) == 0) return h.Text;
    return "";
}

// Copies the bytes into a memory stream, runs ScrambleStream on it and returns the stream's whole
// contents.
std::string Scrambled(const std::string& bytes) {
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), std::int64_t(bytes.size()));
    ScrambleStream(stream);
    return std::string(stream.Bytes().begin(), stream.Bytes().end());
}

// Asks for every text that WriteSounds and WriteDetailPages later fetch: the help texts, the exit
// question and its two answers, the praise word, and every page of every profession.
void RequestShellSpeech(TSpeech& speech) {
    for (const auto& h : HelpTexts) speech.Request(h.Text);
    speech.Request(ExitQuestion);
    speech.Request(RightAnswerWord);
    speech.Request("Ano");
    speech.Request("Ne");
    for (int n = 1; n <= ProfessionCount; ++n)
        for (const String& page : ProfessionPages(n)) speech.Request(page);
}

void WriteShellFiles(TDataTree& tree, const TSpeech& speech) {
    WriteCursors(tree);
    WriteSounds(tree, speech);
    WriteStartupPictures(tree);
    WriteTown(tree);
    WriteDetailPages(tree, speech);
    WritePrintBackground(tree);
}
