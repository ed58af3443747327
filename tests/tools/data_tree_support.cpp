/*
 * Builds what the data tree tests check against: Czech names for game codes, the full list of
 * files the tree must hold, a border-bounded flood fill over a loaded surface, and a reader for a
 * PCM sound file's header. CatalogueFiles walks the program's own tables (game code lists, place
 * tables, simulation tables) in a fixed order and spells each path with backslashes, which
 * DataPath in the header turns into slashes when a file is opened. FillRegion fills once into a
 * TRegion whose Inside mask Contains then answers from, so one fill serves many queries. ReadWav
 * reads the whole file through ReadBytes and walks its chunks with the header's little-endian
 * readers.
 */
#include "data_tree_support.h"

#include "games/GameCodeLists.h"
#include "games/menu_places.h"
#include "games/TownGameThings.h"
#include "shell/DetailCodes.h"
#include "shell/TownPlaceTable.h"
#include "simulations/FirefighterTables.h"
#include "simulations/MakeupKinds.h"
#include "simulations/ModelKinds.h"
#include "simulations/PlumberTables.h"
#include "simulations/RoomPainterTables.h"

namespace {

// Decimal spelling used to build numbered file names, e.g. N(12) gives "12", so "pl" + N(12) +
// ".bmp" is pl12.bmp.
std::string N(int n) { return std::to_string(n); }

}  // namespace

// The two overridden codes are tested first so they win over the list's DisplayName; after that
// GameCodeList43 is scanned in order and the first matching entry's display name is returned, and
// an unknown code falls through to the empty string.
std::string CzechNameOfCode(const std::string& code) {
    // The games' list writes these two otherwise; every text, picture and
    // spoken word of the tree writes them so.
    if (code == "drevo") return "dřevorubec";
    if (code == "zoo") return "ošetřovatel v zoo";
    for (const auto& g : GameCodeList43)
        if (code == g.Code) return g.DisplayName;
    return "";
}

// Tries each list position 1..43, maps it through GameProfessionToDetail and names the first
// position whose mapped number equals professionNumber; the list is indexed from zero, hence pos -
// 1. A number that no position maps to gives the empty string, as does a code CzechNameOfCode
// doesn't know.
std::string CzechNameOfProfession(int professionNumber) {
    for (int pos = 1; pos <= 43; ++pos)
        if (GameProfessionToDetail(pos) == professionNumber) return CzechNameOfCode(GameCodeList43[pos - 1].Code);
    return "";
}

// Paths are appended in the order below and none is removed, so a file reached from two tables
// would appear twice.
std::vector<std::string> CatalogueFiles() {
    std::vector<std::string> f;
    auto add = [&](const std::string& p) { f.push_back(p); };
    // Adds one picture per numbered state, base1.bmp up to base<count>.bmp; e.g.
    // states("hl_obr\\menu", 2) adds hl_obr\menu1.bmp and hl_obr\menu2.bmp.
    auto states = [&](const std::string& base, int count) {
        for (int s = 1; s <= count; ++s) add(base + N(s) + ".bmp");
    };
    // Root, cursors, sounds.
    for (const char* p : {"mesto.bmp", "mesto_m.bmp", "profese.dat", "profese_.dat", "instA.dat", "prnbckg.bmp"}) add(p);
    for (const char* p : {"arrow", "hand", "help"}) add(std::string("cur\\") + p + ".cur");
    for (const char* p : {"enter", "click", "enter1", "click1", "exit", "ex_ano", "ex_ne", "spravne", "spatne"})
        add(std::string("sound\\") + p + ".wav");
    for (const char* p : {"dvojice", "hasic", "instal1", "instal2", "letadlo", "malir", "mesto", "michacka", "modelka",
                          "pexeso", "polda", "popel", "sloup", "smolar", "vizaz", "vrata", "zahrad"})
        add(std::string("sound\\help\\") + p + ".wav");
    // Start-up, town, messages.
    for (const char* p : {"splash", "ano", "ne", "exit", "credits", "pozadi", "posuv"}) add(std::string("hl_obr\\") + p + ".bmp");
    // Each of these bar pictures comes in two numbered states; the message pictures on the next
    // line come in three.
    for (const char* p : {"konec", "hry", "simul", "menu", "tisk", "help"}) states(std::string("hl_obr\\") + p, 2);
    for (const char* p : {"ano", "ne", "pok", "konec", "ok"}) states(std::string("hl_obr\\hlasky\\") + p, 3);
    // One name plate per TownPlaceTable entry, named by its PlaceCode.
    for (const auto& place : TownPlaceTable) add(std::string("hl_obr\\nazvy\\") + place.PlaceCode + ".bmp");
    // Detail pages.
    for (int n = 1; n <= ProfessionCount; ++n) {
        const std::string code = DetailCodeFor(n);
        for (const char* ext : {".bmp", ".dat", ".avi", ".wav"}) add("detaily\\" + code + ext);
        add("detaily\\zvuky\\" + code + ".wav");
    }
    add("detaily\\lista.bmp");
    add("detaily\\posuv.bmp");
    states("detaily\\up", 3);
    states("detaily\\dolu", 3);
    states("detaily\\zpet", 2);
    // Games menu and games.
    add("hry\\hl_obr\\pozadi.bmp");
    // Every games menu place has two state pictures named after its Name.
    for (const auto& e : kGamesMenuPlaces) states(std::string("hry\\hl_obr\\") + e.Name, 2);
    add("hry\\citoje\\pozadi.bmp");
    add("hry\\citoje\\pozadi2.bmp");
    // Only positions 1..43 with a nonzero TownGameThingCount have files: one picture named by the
    // position and, for each of its things, a pair in the A and B folders. E.g. a count of 3 at
    // position 5 adds 5.bmp, 5A\1.bmp..5A\3.bmp and 5B\1.bmp..5B\3.bmp; a count of 0 adds nothing
    // at all.
    for (int n = 1; n <= 43; ++n) {
        if (TownGameThingCount[n - 1] == 0) continue;
        add("hry\\citoje\\" + N(n) + ".bmp");
        for (int k = 1; k <= TownGameThingCount[n - 1]; ++k) {
            add("hry\\citoje\\" + N(n) + "A\\" + N(k) + ".bmp");
            add("hry\\citoje\\" + N(n) + "B\\" + N(k) + ".bmp");
        }
    }
    for (const char* p : {"pozadia.bmp", "pozadib.bmp", "hlaska.bmp", "hlaska.wav"}) add(std::string("hry\\kdopatri\\") + p);
    add("hry\\reseni\\pozadi.bmp");
    states("hry\\reseni\\up", 3);
    states("hry\\reseni\\dolu", 3);
    for (const char* p : {"pozadia.bmp", "pozadib.bmp", "a_hlaska.bmp", "b_hlaska.bmp", "a_hlaska.wav", "b_hlaska.wav"})
        add(std::string("hry\\kdotoje\\") + p);
    // Every code of the 43-code list gets its files in all three of these games at once; the
    // kdopatri b-side pictures and sounds below follow the 29-code list instead, and the dvojice
    // cards the 30-code list.
    for (const auto& g : GameCodeList43) {
        const std::string c = g.Code;
        states("hry\\kdopatri\\a_pozadi\\" + c, 2);
        add("hry\\kdopatri\\a_postav\\" + c + ".bmp");
        states("hry\\reseni\\pozadi\\" + c, 2);
        add("hry\\reseni\\postav\\" + c + ".bmp");
        add("hry\\reseni\\zvuky\\" + c + "1.wav");
        add("hry\\reseni\\zvuky\\" + c + "2.wav");
        add("hry\\kdotoje\\a_postav\\" + c + ".bmp");
        add("hry\\kdotoje\\a_nazvy\\" + c + ".bmp");
        add("hry\\kdotoje\\a_zvuky\\" + c + ".wav");
        add("hry\\kdotoje\\b_postav\\" + c + ".bmp");
        add("hry\\kdotoje\\b_vety\\" + c + ".bmp");
        add("hry\\kdotoje\\b_vety\\" + c + "2.bmp");
        add("hry\\kdotoje\\b_zvuky\\" + c + ".wav");
    }
    for (const auto& g : GameCodeList29) {
        add(std::string("hry\\kdopatri\\b_postav\\") + g.Code + ".bmp");
        add(std::string("hry\\kdopatri\\zvuky\\") + g.Code + ".wav");
    }
    for (const char* p : {"pozadi.bmp", "ziv.bmp", "1ziv.bmp", "2ziv.bmp", "3ziv.bmp", "hlaska1.bmp", "hlaska2.bmp",
                          "hlaska1.wav", "hlaska2.wav"})
        add(std::string("hry\\dvojice\\") + p);
    // Ten plaque pictures, pl1.bmp to pl10.bmp.
    for (int k = 1; k <= 10; ++k) add("hry\\dvojice\\plak\\pl" + N(k) + ".bmp");
    for (const char* c : GameCodeList30) {
        add(std::string("hry\\dvojice\\profese\\") + c + ".bmp");
        add(std::string("hry\\dvojice\\veci\\") + c + ".bmp");
    }
    for (const char* p : {"pozadi.bmp", "empty.bmp", "hlaska.bmp", "hlaska.wav"}) add(std::string("hry\\poradek\\") + p);
    // Tool codes and cap codes each get two state pictures in two folders, four files per code.
    for (const char* c : PoradekToolCodes) {
        states(std::string("hry\\poradek\\post_n\\") + c, 2);
        states(std::string("hry\\poradek\\nastr\\") + c, 2);
    }
    for (const char* c : PoradekCapCodes) {
        states(std::string("hry\\poradek\\post_c\\") + c, 2);
        states(std::string("hry\\poradek\\cepice\\") + c, 2);
    }
    for (const char* p : {"pozadi.bmp", "karta.bmp", "karta.wav", "pex_A.bmp", "pex_B.bmp", "hrac.bmp", "pocitac.bmp",
                          "hlaska1.bmp", "hlaska1.wav", "hlaska2.bmp", "hlaska2.wav"})
        add(std::string("hry\\pexeso\\") + p);
    // Number pictures run from 0 to 15 inclusive, sixteen files.
    for (int k = 0; k <= 15; ++k) add("hry\\pexeso\\cisla\\" + N(k) + ".bmp");
    // These pexeso pictures are named by position number 1..43, not by game code.
    for (int n = 1; n <= 43; ++n) {
        add("hry\\pexeso\\postav\\" + N(n) + ".bmp");
        add("hry\\pexeso\\veci\\" + N(n) + ".bmp");
    }
    // Simulations.
    add("simul\\vyber\\pozadi.bmp");
    for (const auto& item : kSimulationsMenuPlaces) states(std::string("simul\\vyber\\") + item.Name, 2);
    for (const char* p : {"pozadi.bmp", "hlaska.bmp", "hlaska.wav", "voda.wav", "tabulka.bmp"}) add(std::string("simul\\hasic\\") + p);
    // Cannon pictures are numbered from 0, delo0 up to delo(CannonPictureCount - 1), while the
    // water pictures below run from 1 to 12.
    for (int n = 0; n < CannonPictureCount; ++n) add("simul\\hasic\\dela\\delo" + N(n) + ".bmp");
    for (const auto& part : FireStripTable) add(std::string("simul\\hasic\\ohen\\") + part.Name + ".bmp");
    for (int w = 1; w <= 12; ++w) add("simul\\hasic\\voda\\voda" + N(w) + ".bmp");
    add("simul\\modelka\\pozadi.bmp");
    add("simul\\modelka\\mod_mask.bmp");
    // Each garment kind contributes Items pictures numbered from 1, written once under vyber and
    // once under oblec with the same Folder\Prefix tail; e.g. a kind with Items 2 adds Prefix1.bmp
    // and Prefix2.bmp to both folders.
    for (const auto& k : GarmentKindTable)
        for (int n = 1; n <= k.Items; ++n) {
            const std::string tail = std::string(k.Folder) + "\\" + k.Prefix + N(n) + ".bmp";
            add("simul\\modelka\\vyber\\" + tail);
            add("simul\\modelka\\oblec\\" + tail);
        }
    add("simul\\vizaz\\pozadi.bmp");
    // Wig and hair pictures come in pairs numbered from 0, p0/v0 up to WigCount - 1.
    for (int n = 0; n < WigCount; ++n) {
        add("simul\\vizaz\\paruky\\p" + N(n) + ".bmp");
        add("simul\\vizaz\\vlasy\\v" + N(n) + ".bmp");
    }
    // Every makeup kind has a palette picture; only kinds with a non-empty LayerFolder have layer
    // pictures, 7 of them when Swatches is 7 and 18 otherwise, numbered from 0.
    for (const auto& k : MakeupKindTable) {
        add(std::string("simul\\vizaz\\palety\\") + k.Palette + ".bmp");
        if (*k.LayerFolder)
            for (int n = 0; n < (k.Swatches == 7 ? 7 : 18); ++n)
                add(std::string("simul\\vizaz\\") + k.LayerFolder + "\\" + k.LayerPrefix + N(n) + ".bmp");
    }
    // The lash layer has EyeShadowCount pictures numbered from 0.
    for (int n = 0; n < EyeShadowCount; ++n) add(std::string("simul\\vizaz\\") + LashesLayerFolder + "\\" + LashesLayerPrefix + N(n) + ".bmp");
    for (const char* p : {"pozadi.bmp", "barvy.bmp", "stetka.bmp", "valecek.bmp", "obyv1.bmp", "obyv2.bmp", "obyvak.bmp"})
        add(std::string("simul\\malpok\\") + p);
    for (const auto& s : RoomSurfaceTable) add(std::string("simul\\malpok\\steny\\") + s.Picture + ".bmp");
    // Thirty-one colour pictures, 1.bmp to 31.bmp, then one roller and one pattern picture per
    // RollerPatternCount step.
    for (int n = 1; n <= 31; ++n) add("simul\\malpok\\barvy\\" + N(n) + ".bmp");
    for (int n = 1; n <= RollerPatternCount; ++n) {
        add("simul\\malpok\\valecky\\" + N(n) + ".bmp");
        add("simul\\malpok\\vzory\\" + N(n) + ".bmp");
    }
    for (const char* p : {"pozadiA.bmp", "pozadiB.bmp", "inst_a.bmp", "inst_b.bmp", "hl_vse.bmp", "hl_ok.bmp", "hl_ko.bmp",
                          "hl_vse.wav", "hl_ok.wav", "hl_ko.wav", "ventil.wav", "umyv.wav"})
        add(std::string("simul\\instal\\") + p);
    for (const auto& k : PlumberAKindTable) add(std::string("simul\\instal\\A_verze\\") + k.Picture + ".bmp");
    for (const auto& e : PlumberAPaletteTable) add(std::string("simul\\instal\\A_verze\\") + e.Highlight + ".bmp");
    // Stock digits run from 0 to PlumberAMaxStock inclusive.
    for (int n = 0; n <= PlumberAMaxStock; ++n) add("simul\\instal\\A_verze\\cisla\\" + N(n) + ".bmp");
    add("simul\\instal\\A_verze\\ventilAN.bmp");
    add("simul\\instal\\A_verze\\umyvAN.bmp");
    for (const auto& p : PlumberBPieceTable) add(std::string("simul\\instal\\B_verze\\") + p.Picture + ".bmp");
    // Each B palette group covers tags FirstTag..LastTag, one picture each taken from Pictures
    // indexed from zero; e.g. tags 4..6 take Pictures[0], [1] and [2].
    for (const auto& g : PlumberBPaletteTable)
        for (int t = 0; t <= g.LastTag - g.FirstTag; ++t) add(std::string("simul\\instal\\B_verze\\") + g.Pictures[t] + ".bmp");
    for (const char* p : {"vent_2AN", "vent_1AN", "umyvAN"}) add(std::string("simul\\instal\\B_verze\\") + p + ".bmp");
    return f;
}

// A point counts only if it lies within the row width and its row-major index is inside the mask;
// the bounds tests run before the lookup, so points off the picture return false instead of
// indexing past the vector.
bool TRegion::Contains(TPoint p) const {
    return p.X >= 0 && p.Y >= 0 && p.X < Width && std::size_t(p.Y) * std::size_t(Width) + std::size_t(p.X) < Inside.size() &&
           Inside[std::size_t(p.Y) * std::size_t(Width) + std::size_t(p.X)];
}

// Fills depth-first with an explicit stack. A pixel is marked in Inside when it is pushed, not
// when it is popped, so each point is pushed once and Points holds no duplicate. A start off the
// surface or on the border colour returns an empty region whose mask still has the full size.
TRegion FillRegion(const Surface& s, TPoint start, TColor border) {
    TRegion r;
    r.Width = s.width;
    // The mask covers the whole surface so Contains can index any in-surface point once the fill
    // is done.
    r.Inside.assign(std::size_t(s.width) * std::size_t(s.height), false);
    if (!s.Inside(start.X, start.Y) || s.Get(start.X, start.Y) == border) return r;
    std::vector<TPoint> stack{start};
    r.Inside[std::size_t(start.Y) * std::size_t(s.width) + std::size_t(start.X)] = true;
    while (!stack.empty()) {
        const TPoint p = stack.back();
        stack.pop_back();
        r.Points.push_back(p);
        // Colours gathers each distinct colour met inside the region; the border colour is never
        // among them.
        r.Colours.insert(s.Get(p.X, p.Y));
        const TPoint next[4] = {{p.X + 1, p.Y}, {p.X - 1, p.Y}, {p.X, p.Y + 1}, {p.X, p.Y - 1}};
        for (TPoint n : next) {
            // A neighbour off the surface means the border doesn't close the region on that side,
            // so TouchesEdge is set.
            if (!s.Inside(n.X, n.Y)) {
                r.TouchesEdge = true;
                continue;
            }
            const std::size_t i = std::size_t(n.Y) * std::size_t(s.width) + std::size_t(n.X);
            if (r.Inside[i] || s.Get(n.X, n.Y) == border) continue;
            r.Inside[i] = true;
            stack.push_back(n);
        }
    }
    return r;
}

// Returns an invalid TWav for a file shorter than the 12-byte RIFF header or without the RIFF and
// WAVE tags; Valid is set only by a data chunk whose declared size fits inside the file.
TWav ReadWav(const std::string& path) {
    const std::string b = ReadBytes(path);
    TWav w;
    if (b.size() < 12 || b.compare(0, 4, "RIFF") || b.compare(8, 4, "WAVE")) return w;
    // Chunks are read while a whole 8-byte chunk header remains; each chunk's body is padded to an
    // even length, hence size % 2, e.g. a 5-byte chunk moves at by 8 + 5 + 1 = 14.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const std::size_t size = Le32(b, at + 4);
        if (id == "fmt ") {
            // Format tag 1 is PCM; any other tag ends the read and returns the fields gathered so
            // far.
            if (Le16(b, at + 8) != 1) return w;
            w.Channels = Le16(b, at + 10);
            w.Rate = Le32(b, at + 12);
            // Bits per sample sits at offset 22 of the chunk, after the byte rate and block align
            // fields.
            w.Bits = Le16(b, at + 22);
        } else if (id == "data") {
            w.DataBytes = size;
            // A data chunk larger than the rest of the file leaves Valid false, but DataBytes
            // still holds the declared size.
            w.Valid = at + 8 + size <= b.size();
        }
        at += 8 + size + size % 2;
    }
    return w;
}
