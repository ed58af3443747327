// Plumber part B played as a child plays it: a known layout, pipes laid side
// by side and crossing, the preview over a cell, cells emptied, clicks on
// the fixed parts, the valve and the message window's answers.
#include <filesystem>

#include "plumber_test_support.h"

using namespace plumbertest;

namespace {

// Only the washbasin's two pipes: without the boiler's pipe (pieces 20, 9
// and 18) the boiler has no way to the valve.
const std::vector<Lay> kWithoutBoilerPipe = [] {
    // Keeps kSolutionB's order, dropping every lay of tags 20, 9 and 18.
    std::vector<Lay> plan;
    for (const Lay& l : kSolutionB)
        if (l.tag != 20 && l.tag != 9 && l.tag != 18) plan.push_back(l);
    return plan;
}();

// The same timing as part A: 50 + 950 + 1550 + 1000 + 100 = 3650 ms after the valve's click.
constexpr std::uint64_t kSuccessMessage = 50 + 19 * 50 + 31 * 50 + 1000 + 100;
// No washbasin strip on failure: 50 + 950 + 1000 + 100 = 2100 ms.
constexpr std::uint64_t kFailMessage = 50 + 19 * 50 + 1000 + 100;

TwndSimulaceInstalater2* B() { return wndSimulaceInstalater2; }

class PlumberB : public PlumberTest {
protected:
    // A fixed layout, so the fixed parts and the valve sit in known cells.
    PlumberB() { OpenPartBWithLayout(kLayoutB); }
    // The cell's pixels in Buffer: the empty cell with the pieces drawn over
    // it, magenta left out.
    bool CellShowsPieces(int col, int row, std::initializer_list<int> pieces) const {
        TBitmap expected;
        expected.Assign(B()->PiecePictures[25].get());
        // The base keeps every pixel, magenta too; with no pieces the expected cell is the bare
        // PiecePictures[25].
        expected.Transparent = false;
        for (int p : pieces) expected.Canvas()->Draw(0, 0, B()->PiecePictures[std::size_t(p)].get());
        const TPoint c = CellCornerB(col, row);
        // One differing pixel in the PlumberBCell square makes the cell not match.
        for (int y = 0; y < PlumberBCell; ++y)
            for (int x = 0; x < PlumberBCell; ++x)
                if (B()->Buffer->Pixels().Get(c.X + x, c.Y + y) != expected.Pixels().Get(x, y)) return false;
        return true;
    }
};

TEST_F(PlumberB, TheLayoutShowsItsThreeFixedPartsAndTheLeftEdgesValveStrip) {
    Then([this] {
        // The washbasin at (9, 3), the boiler at (10, 2) and the valve at (1, 6), each in Buffer
        // and on screen over 49 by 49 pixels.
        for (auto [col, row, piece] : {std::tuple{9, 3, 21}, {10, 2, 24}, {1, 6, 22}}) {
            const TPoint c = CellCornerB(col, row);
            EXPECT_TRUE(CellShowsPieces(col, row, {piece})) << piece;
            EXPECT_TRUE(ScreenShows(h(), *B()->Buffer, c.X, c.Y, c.X, c.Y, 49, 49));
        }
        auto strip = LoadPicture(kAppDir + "simul/instal/B_verze/vent_2AN.bmp");
        // Whole strips compared pixel for pixel: the valve on the left edge takes vent_2AN.
        EXPECT_EQ(B()->ValveStrip->Pixels().pixels, strip->Pixels().pixels);
    });
    Run();
}

TEST_F(PlumberB, CrossingPipesJoinAllThreeAndTheWaterRuns) {
    LayPieces(kSolutionB, PaletteB, CellCentreB);
    Then([this] {
        // Two pieces laid in one cell both show, drawn in the order listed over the empty cell.
        EXPECT_TRUE(CellShowsPieces(5, 6, {18, 19})) << "the crossing";
        EXPECT_TRUE(CellShowsPieces(9, 2, {5, 19}));
        EXPECT_TRUE(CellShowsPieces(10, 3, {16, 20}));
        EXPECT_TRUE(ScreenShows(h(), *B()->Buffer, 0, 0, 0, 0, 560, 410));
    });
    // The valve sits at (1, 6) in kLayoutB.
    Click(CellCentreB(1, 6));
    After(kSuccessMessage, [this] {
        ASSERT_TRUE(MessageShown("Instal2OK"));
        EXPECT_EQ(B()->HlaskaSound, AppDir + "simul\\instal\\hl_ok.wav");
    });
    Run();
    EXPECT_EQ(SoundStarts("ventil.wav").size(), 1u);
    EXPECT_EQ(SoundStarts("umyv.wav").size(), 1u);
    EXPECT_EQ(SoundStarts("hl_ok.wav").size(), 1u);
}

class PlumberBAnswers : public PlumberB, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(PlumberBAnswers, YesStartsANewLayoutNoShowsTheSimulationsMenu) {
    const AnswerCase& c = GetParam();
    LayPieces(c.solved ? kSolutionB : kWithoutBoilerPipe, PaletteB, CellCentreB);
    Click(CellCentreB(1, 6));
    const char* id = c.solved ? "Instal2OK" : "Instal2KO";
    After(c.solved ? kSuccessMessage : kFailMessage, [id, this] { EXPECT_TRUE(MessageShown(id)); });
    Click(c.yes ? kYes : kNo);
    Then([c, this] {
        EXPECT_FALSE(wndHlaska->Showing());
        if (c.yes) {
            ASSERT_NE(B(), nullptr);
            EXPECT_EQ(h().ActiveForm(), B());
            EXPECT_FALSE(B()->Busy);
            // Yes leaves no piece in any cell of the 11 by 8 board.
            int laid = 0;
            for (int col = 1; col <= 11; ++col)
                for (int row = 1; row <= 8; ++row) laid += B()->Board.Cell(col, row).Pieces != 0;
            EXPECT_EQ(laid, 0);
        } else {
            EXPECT_EQ(B(), nullptr);
            EXPECT_EQ(h().ActiveForm(), wndSimulace);
        }
    });
    Run();
    EXPECT_EQ(SoundStarts(c.solved ? "hl_ok.wav" : "hl_ko.wav").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, PlumberBAnswers,
                         ::testing::ValuesIn(kAnswerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlumberB, ThePreviewShowsTheCellsPiecesWithTheNewOne) {
    // Kind 17 is laid first; the preview of kind 19 over that cell shows 17 and 19 together, drawn
    // over the empty cell.
    LayPieces({{17, {{4, 4}}}}, PaletteB, CellCentreB);
    Click(PaletteB(19));
    Move(CellCentreB(4, 4));
    Then([this] {
        ASSERT_TRUE(B()->Ghost->Visible());
        EXPECT_TRUE(CursorIs(HandCursor));
        TBitmap expected;
        expected.Assign(B()->PiecePictures[25].get());
        expected.Transparent = false;
        for (int p : {17, 19}) expected.Canvas()->Draw(0, 0, B()->PiecePictures[std::size_t(p)].get());
        const TPoint c = CellCornerB(4, 4);
        EXPECT_TRUE(ScreenShows(h(), expected, 0, 0, c.X, c.Y, 49, 49));
    });
    Run();
}

TEST_F(PlumberB, ClicksOnTheWashbasinAndTheBoilerDoNothingAndALaidCellEmpties) {
    LayPieces({{17, {{4, 4}}}, {19, {{4, 4}}}}, PaletteB, CellCentreB);
    Click(PaletteB(19));  // deselected
    // Over a fixed part the arrow shows, and a click there starts no check and no message.
    for (TPoint fixed : {CellCentreB(9, 3), CellCentreB(10, 2)}) {
        Move(fixed);
        After(10, [this] { EXPECT_TRUE(CursorIs(ArrowCursor)); });
        Click(fixed, 10);
    }
    // With nothing chosen, one click empties the cell of both its pieces, so Pieces is 0.
    Click(CellCentreB(4, 4));
    Then([this] {
        EXPECT_FALSE(B()->Busy);
        EXPECT_FALSE(wndHlaska->Showing());
        EXPECT_TRUE(B()->Board.Cell(9, 3).IsBasin);
        EXPECT_TRUE(B()->Board.Cell(10, 2).IsBoiler);
        EXPECT_EQ(B()->Board.Cell(4, 4).Pieces, 0u);
        EXPECT_TRUE(CellShowsPieces(4, 4, {}));
    });
    Run();
}

TEST_F(PlumberB, PaletteEntriesShareTheirGroupsPicture) {
    const auto groupShows = [](TPoint origin, const std::string& picture) {
        // The lowercase folder name is used here on purpose; the last test checks it reaches
        // B_verze.
        return BufferShows(B()->Buffer.get(), "simul/instal/b_verze/" + picture + ".bmp", origin.X, origin.Y);
    };
    Click(PaletteB(1));
    Then([&] { EXPECT_TRUE(groupShows({569, 17}, "kol1a")); });
    Click(PaletteB(4));
    Then([&] { EXPECT_TRUE(groupShows({569, 17}, "kol1d")); });
    Click(PaletteB(18));
    Then([&] {
        EXPECT_TRUE(groupShows({569, 273}, "tr_h2"));
        // Choosing entry 18 lights the group at (569, 273) and returns group 1's area to
        // CleanBuffer.
        EXPECT_TRUE(ScreenShows(h(), *B()->CleanBuffer, 569, 17, 569, 17, 64, 62)) << "group 1 back to normal";
        EXPECT_EQ(B()->SelectedPiece, 18);
    });
    Click(PaletteB(18));
    Then([&] {
        // A second click on the chosen entry clears the choice and the group's highlight.
        EXPECT_EQ(B()->SelectedPiece, 0);
        EXPECT_TRUE(ScreenShows(h(), *B()->CleanBuffer, 569, 273, 569, 273, 64, 38));
    });
    Run();
}

TEST(PlumberBFolders, ThePaletteFolderAndThePiecesFolderAreOne) {
    namespace fs = std::filesystem;
    const std::string instal = kAppDir + "simul/instal/";
    EXPECT_TRUE(fs::is_directory(instal + "B_verze"));
    // Only B_verze exists on disk, yet loading by either spelling, with backslashes, is expected
    // to give the same pixels.
    EXPECT_FALSE(fs::exists(instal + "b_verze")) << "one folder on a case-sensitive file system";
    TBitmap viaLower, viaUpper;
    viaLower.LoadFromFile(kAppDir + "simul\\instal\\b_verze\\kol1a.bmp");
    viaUpper.LoadFromFile(kAppDir + "simul\\instal\\B_verze\\kol1a.bmp");
    EXPECT_EQ(viaLower.Pixels().pixels, viaUpper.Pixels().pixels);
}

}  // namespace
