/*
 * Turns a ProfessionNumber into its Czech name, page texts and colour, and turns game codes back
 * into ProfessionNumbers. Both directions go through GameCodeList43: ProfessionName scans its 43
 * positions for the one that GameProfessionToDetail maps to n, and ProfessionOfGameCode first
 * rewrites short aliases to full codes. An unknown number yields an empty name in every text built
 * from it.
 */
#include "tools/datagen/Professions.h"

#include <cstring>

#include "games/GameCodeLists.h"
#include "shell/DetailCodes.h"
#include "tools/datagen/Art.h"

namespace {

// Codes of the single games' lists that are not GameCodeList43 codes.
struct TCodeAlias {
    const char* Short;
    const char* Full;
};
constexpr TCodeAlias CodeAliases[] = {{"farma", "farmar"}, {"hor", "hornik"}, {"chem", "chemik"},
                                      {"inst", "instal"},  {"kom", "komin"},  {"posta", "liston"},
                                      {"zvuk", "zvukar"}};

// Names that the games' display-name list spells otherwise than Czech does:
// every text, picture and spoken word written here uses the Czech spelling.
struct TCzechSpelling {
    const char* Code;  // GameCodeList43 code
    const char* Name;
};
constexpr TCzechSpelling CzechSpellings[] = {{"drevo", "dřevorubec"}, {"zoo", "ošetřovatel v zoo"}};

String CzechName(const TGameProfession& p) {
    for (const auto& s : CzechSpellings)
        if (std::strcmp(p.Code, s.Code) == 0) return s.Name;
    return p.DisplayName;
}

}  // namespace

String ProfessionName(int n) {
    for (int pos = 1; pos <= 43; ++pos)
        if (GameProfessionToDetail(pos) == n) return CzechName(GameCodeList43[pos - 1]);
    return "";
}

String CapitalFirst(const String& text) {
    if (text.empty()) return text;
    if (text[0] >= 'a' && text[0] <= 'z') return char(text[0] - 'a' + 'A') + text.substr(1);
    // Two-byte UTF-8 first letters are matched as byte prefixes, since text[0] alone is only half
    // of such a character: "řezník" becomes "Řezník". Any other first letter is returned
    // unchanged.
    static const char* pairs[][2] = {{"ř", "Ř"}, {"š", "Š"}, {"č", "Č"}, {"ž", "Ž"}, {"ú", "Ú"}};
    for (auto& p : pairs)
        if (text.compare(0, std::strlen(p[0]), p[0]) == 0) return p[1] + text.substr(std::strlen(p[0]));
    return text;
}

int ProfessionOfGameCode(const String& code) {
    String full = code;
    // Codes that are not aliases pass through unchanged; "hor" becomes "hornik", which then
    // matches its GameCodeList43 position.
    for (const auto& a : CodeAliases)
        if (code == a.Short) full = a.Full;
    for (int pos = 1; pos <= 43; ++pos)
        if (full == GameCodeList43[pos - 1].Code) return GameProfessionToDetail(pos);
    return 0;
}

// Odd and even n, and multiples of 3 versus other numbers, get different second and third
// arguments: n = 6 gives 0.45 and 0.78.
TColor ProfessionColour(int n) { return DistinctColour(n, n % 2 ? 0.65 : 0.45, n % 3 ? 0.9 : 0.78); }

std::vector<String> ProfessionPages(int n) {
    const String name = ProfessionName(n), Name = CapitalFirst(name);
    std::vector<String> all = {
        Name + ". Podívej se na obrázek, tady vidíš, jak vypadá tato práce.",
        "Klikni na obrázek a uvidíš krátkou ukázku z práce. Pak poslouchej, co se říká.",
        "Ve městě najdeš místo, kde se tato práce dělá. Najeď myší na mapu města a hledej.",
        "Ve hrách a simulacích si můžeš vyzkoušet, co všechno se dá naučit.",
        "Zeptej se doma, kdo zná někoho, kdo dělá tuto práci. Ať ti o ní poví víc."};
    // Keeps the first 2 + n % 4 pages, so between 2 and 5: n = 7 keeps all five, while n = 8 keeps
    // only the name page and the picture page.
    all.resize(std::size_t(2 + n % 4));
    return all;
}

std::vector<String> ProfessionSheet(int n) {
    std::vector<String> paragraphs = ProfessionPages(n);
    paragraphs.push_back("");
    paragraphs.push_back("Povolání: " + ProfessionName(n) + ". Tento list si můžeš vybarvit a schovat.");
    return paragraphs;
}
