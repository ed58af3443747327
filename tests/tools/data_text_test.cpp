// The scrambled text files, the animation scripts with their videos, the
// sounds, the cursors and the plumber's levels.
#include <algorithm>
#include <map>

#include "data_tree_support.h"

#include "platform/core/strings.h"
#include "shell/DetailCodes.h"

namespace {

// Because the loop stops once at reaches the end, "a\r\nb\r\n" gives {"a", "b"} with no empty last
// line, while "a\r\n\r\nb" keeps the empty middle line. A lone LF stays inside its line.
std::vector<std::string> SplitCrlf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        // When no CR LF is left, end equals the size and at moves past it, which ends the loop.
        at = end + 2;
    }
    return lines;
}

// The file unscrambled and read as code page 1250 text, after checking that
// every line ends in CR LF.
std::vector<std::string> ScrambledLines(const std::string& path) {
    std::string bytes = ReadBytes(path);
    // Each byte is XORed with one fixed key; XORing again would give back the stored bytes.
    for (char& b : bytes) b = char(std::uint8_t(b) ^ 0x3C);
    // The CR check runs on the unscrambled bytes, before conversion to UTF-8.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n') {
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << path << ": a line ends without CR";
        }
    return SplitCrlf(Cp1250ToUtf8(bytes));
}

// Lines of a section after its key, up to the next section.
std::vector<std::string> SectionBody(const std::vector<std::string>& lines, const std::string& code) {
    std::vector<std::string> body;
    std::size_t at = 0;
    while (at < lines.size() && lines[at] != "[" + code + "]") ++at;
    // If the key is missing, at already equals the size and the body comes back empty. Empty lines
    // are kept, and the section ends only at a line that starts with '['.
    for (++at; at < lines.size() && (lines[at].empty() || lines[at][0] != '['); ++at) body.push_back(lines[at]);
    return body;
}

struct TAvi {
    // Compression stays -1 until an strf chunk is read; RowsWhole starts true and can only be
    // cleared.
    int Frames = 0, Width = 0, Height = 0, Compression = -1, Chunks = 0, IndexEntries = 0;
    bool VideoStream = false, RowsWhole = true;
};

// Walks the RIFF tree; for RLE8 frames checks that every row decodes to
// exactly the frame's width.
void WalkAvi(const std::string& b, std::size_t from, std::size_t to, TAvi& avi) {
    for (std::size_t at = from; at + 8 <= to;) {
        const std::string id = b.substr(at, 4);
        const std::size_t size = Le32(b, at + 4), body = at + 8;
        if (id == "RIFF" || id == "LIST") {
            // A RIFF or LIST body opens with a four-byte form type, which is skipped before
            // walking the nested chunks.
            WalkAvi(b, body + 4, body + size, avi);
        } else if (id == "avih") {
            // In the AVI main header, the total frame count is at offset 16.
            avi.Frames = int(Le32(b, body + 16));
        } else if (id == "strh") {
            avi.VideoStream = b.compare(body, 4, "vids") == 0;
        } else if (id == "strf") {
            // strf is read as a bitmap info header; a compression value of 1 is RLE8 and 0 is
            // uncompressed.
            avi.Width = int(Le32(b, body + 4));
            avi.Height = int(Le32(b, body + 8));
            avi.Compression = int(Le32(b, body + 16));
        } else if (id == "00db") {
            // Each 00db chunk is one frame of stream 0, so the test compares Chunks with Frames.
            ++avi.Chunks;
            if (avi.Compression == 1) {
                int x = 0, rows = 0;
                // Each RLE8 pair is either a run (count > 0) or an escape: 0 0 ends a row, 0 1
                // ends the bitmap and also closes the last row. For width 4 and height 2, the
                // bytes 04 07 00 00 04 07 00 01 give two rows of 4.
                for (std::size_t p = body; p + 1 < body + size; p += 2) {
                    const int count = std::uint8_t(b[p]), value = std::uint8_t(b[p + 1]);
                    if (count > 0) {
                        x += count;
                    } else if (value <= 1) {
                        avi.RowsWhole = avi.RowsWhole && x == avi.Width;
                        x = 0;
                        ++rows;
                        if (value == 1) break;
                    } else {
                        avi.RowsWhole = false;  // only runs are written
                    }
                }
                avi.RowsWhole = avi.RowsWhole && rows == avi.Height;
            } else {
                // Uncompressed rows take three bytes per pixel, padded to four; width 5 gives (15
                // + 3) & ~3 = 16 bytes per row, so height 10 needs 160 bytes.
                avi.RowsWhole = avi.RowsWhole && size == std::size_t((3 * avi.Width + 3) & ~3) * std::size_t(avi.Height);
            }
        } else if (id == "idx1") {
            // Each idx1 entry is 16 bytes.
            avi.IndexEntries = int(size / 16);
        }
        // Chunk bodies are padded to an even length.
        at = body + size + size % 2;
    }
}

}  // namespace

TEST(DataText, ProfessionTextHasTimedPagesForEveryProfession) {
    const auto lines = ScrambledLines("profese.dat");
    for (int n = 1; n <= ProfessionCount; ++n) {
        const std::string code = DetailCodeFor(n);
        SCOPED_TRACE(code);
        const auto body = SectionBody(lines, code);
        // A section needs at least the name line, one '@' line and one more line.
        ASSERT_GE(body.size(), 3u);
        EXPECT_TRUE(SameText(body[0], CzechNameOfProfession(n))) << body[0];
        ASSERT_FALSE(body[1].empty());
        EXPECT_EQ(body[1][0], '@');
        std::vector<int> starts;
        for (std::size_t i = 1; i < body.size(); ++i) {
            ASSERT_FALSE(body[i].empty());
            // A line starting with '@' opens a page at the time given after it, in the same
            // milliseconds as the sound's duration.
            if (body[i][0] == '@') starts.push_back(StrToInt(body[i].substr(1)));
        }
        EXPECT_GE(starts.size(), 2u);
        EXPECT_LE(starts.size(), 5u);
        for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_GT(starts[i], starts[i - 1]);
        // The pages turn while the description is spoken, and the last one
        // starts before it ends.
        const TWav spoken = ReadWav("detaily\\zvuky\\" + code + ".wav");
        // The last page must start more than half a second before the sound ends and less than 20
        // seconds before it.
        EXPECT_GT(spoken.DurationMs(), starts.back() + 500);
        EXPECT_LT(spoken.DurationMs(), starts.back() + 20000);
    }
}

TEST(DataText, PrintSheetsHaveATitleAndParagraphs) {
    const auto lines = ScrambledLines("profese_.dat");
    for (int n = 1; n <= ProfessionCount; ++n) {
        const auto body = SectionBody(lines, DetailCodeFor(n));
        ASSERT_GE(body.size(), 2u) << DetailCodeFor(n);
        EXPECT_TRUE(SameText(body[0], CzechNameOfProfession(n))) << body[0];
        EXPECT_FALSE(body[1].empty());
    }
}

// The games' display-name list writes the woodcutter without the hook on
// r and the zoo keeper's zoo in capitals; the texts write both as Czech does.
TEST(DataText, TextsSpellTheNamesAsCzechDoes) {
    for (const char* file : {"profese.dat", "profese_.dat"}) {
        SCOPED_TRACE(file);
        const auto lines = ScrambledLines(file);
        for (const auto& line : lines)
            for (const char* wrong : {"Drevorubec", "drevorubec", "ZOO"})
                EXPECT_EQ(line.find(wrong), std::string::npos) << line;
        // The names are searched for without their first letter, so "řevorubec" matches both
        // "Dřevorubec" and "dřevorubec".
        for (const auto& [code, spelled] : {std::pair{"dvrubec", "řevorubec"}, std::pair{"zoo", "šetřovatel v zoo"}}) {
            const std::string name = spelled;
            const auto body = SectionBody(lines, code);
            const auto named = std::count_if(body.begin(), body.end(),
                                             [&](const std::string& l) { return l.find(name) != std::string::npos; });
            EXPECT_GE(named, 2) << code << ": the name line and a paragraph name it";
        }
    }
}

TEST(DataMedia, AnimationScriptsNameFramesOfTheirVideos) {
    std::set<int> compressions;
    for (int n = 1; n <= ProfessionCount; ++n) {
        const std::string code = DetailCodeFor(n);
        SCOPED_TRACE(code);
        const std::string text = ReadBytes("detaily\\" + code + ".dat");
        const auto lines = SplitCrlf(text);
        ASSERT_GE(lines.size(), 4u);
        // Four or more lines guarantee at least two bytes here; the file must not end in CR LF.
        EXPECT_NE(text.substr(text.size() - 2), "\r\n") << "a trailing empty line";
        // The first line must repeat the code, and the video and sound are then loaded by that
        // line.
        EXPECT_EQ(lines[0], code);
        const auto comma = lines[1].find(',');
        ASSERT_NE(comma, std::string::npos);
        EXPECT_NO_THROW(StrToInt(lines[1].substr(0, comma)));
        EXPECT_NO_THROW(StrToInt(lines[1].substr(comma + 1)));

        TAvi avi;
        const std::string bytes = ReadBytes("detaily\\" + lines[0] + ".avi");
        WalkAvi(bytes, 0, bytes.size(), avi);
        EXPECT_TRUE(avi.VideoStream);
        EXPECT_GT(avi.Frames, 0);
        EXPECT_EQ(avi.Chunks, avi.Frames);
        EXPECT_EQ(avi.IndexEntries, avi.Frames);
        EXPECT_TRUE(avi.RowsWhole);
        EXPECT_GT(avi.Height, 0);
        compressions.insert(avi.Compression);
        // Each line from the fifth on reads frame x number: the frame must be a valid index into
        // the video and the number must be positive.
        for (std::size_t i = 4; i < lines.size(); ++i) {
            const auto x = lines[i].find('x');
            ASSERT_NE(x, std::string::npos) << lines[i];
            const int frame = StrToInt(lines[i].substr(0, x));
            EXPECT_GE(frame, 0);
            EXPECT_LT(frame, avi.Frames);
            EXPECT_GT(StrToInt(lines[i].substr(x + 1)), 0);
        }
        EXPECT_TRUE(ReadWav("detaily\\" + lines[0] + ".wav").Valid);
    }
    // Across all professions, both kinds of video must occur.
    EXPECT_EQ(compressions, (std::set<int>{0, 1})) << "both uncompressed and RLE8 videos";
}

TEST(DataMedia, SoundsArePcmMono) {
    for (const auto& f : CatalogueFiles()) {
        if (f.compare(f.size() - 4, 4, ".wav") != 0) continue;
        const TWav w = ReadWav(f);
        EXPECT_TRUE(w.Valid) << f;
        EXPECT_EQ(w.Channels, 1u) << f;
        EXPECT_TRUE(w.Bits == 8 || w.Bits == 16) << f;
        EXPECT_GT(w.DurationMs(), 20) << f;
    }
}

TEST(DataMedia, CursorsAreSmallTwoColourCursors) {
    for (const char* name : {"arrow", "hand", "help"}) {
        const std::string b = ReadBytes(std::string("cur\\") + name + ".cur");
        // 326 bytes is the 6-byte header, one 16-byte entry, a 40-byte info header, a two-colour
        // palette of 8 bytes, and two 32 by 32 one-bit masks of 128 bytes each.
        ASSERT_EQ(b.size(), 326u) << name;
        // In the shared icon and cursor header, a type of 2 marks a cursor and the count at offset
        // 4 is one image.
        EXPECT_EQ(Le16(b, 2), 2u) << name;
        EXPECT_EQ(Le16(b, 4), 1u) << name;
        EXPECT_EQ(std::uint8_t(b[6]), 32u) << name;
        // The image data starts right after the header and the single entry, 6 + 16 = 22.
        EXPECT_EQ(Le32(b, 18), 22u) << name;
        // The stored height is twice the 32 pixels because the two masks are stacked.
        EXPECT_EQ(Le32(b, 22 + 8), 64u) << name;  // XOR and AND masks
    }
}
