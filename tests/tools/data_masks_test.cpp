// The hit-test masks: the town's places, the dress-up body and the room
// painter's surfaces and palette, checked by filling from each point the
// program tests as it does.
#include "data_tree_support.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest-spi.h>

#include "games/TownGameThings.h"
#include "shell/TownPlaceTable.h"
#include "simulations/ModelKinds.h"
#include "simulations/RoomPainterTables.h"
#include "town_places.h"

namespace {

// Each marker's region, bounded by `border`: it holds one colour that is
// neither the border nor navy, reaches no other marker and not the edge.
template <typename Points>
std::vector<TRegion> CheckRegions(const Surface& mask, const Points& markers, TColor border) {
    // Regions are returned in marker order, so regions[k] belongs to markers[k]; the callers rely
    // on this when they index by place number or by paint table row.
    std::vector<TRegion> regions;
    // std::size accepts both a plain array and a vector, so the markers may come straight from a
    // table or from a vector built by the caller.
    for (std::size_t i = 0; i < std::size(markers); ++i) {
        const TPoint m = markers[i];
        // An empty point set is how a marker that sits on a border pixel shows up, which the first
        // expectation reports.
        TRegion r = FillRegion(mask, m, border);
        EXPECT_FALSE(r.Points.empty()) << "marker " << i + 1 << " lies on the border";
        EXPECT_FALSE(r.TouchesEdge) << "region " << i + 1 << " is not enclosed";
        // A region with two colours means two surfaces run together without a border line, or the
        // painted colour is not flat.
        EXPECT_EQ(r.Colours.size(), 1u) << "region " << i + 1;
        EXPECT_FALSE(r.Colours.count(clNavy)) << "region " << i + 1 << " holds navy";
        // Every pair is checked from both sides, so two markers in one region give two "meet"
        // failures, for (1, 2) and for (2, 1).
        for (std::size_t j = 0; j < std::size(markers); ++j)
            if (j != i) {
                EXPECT_FALSE(r.Contains(markers[j])) << "regions " << i + 1 << " and " << j + 1 << " meet";
            }
        regions.push_back(std::move(r));
    }
    return regions;
}

// Every pixel that is not the border lies in one of the regions.
void CheckNoOtherRegion(const Surface& mask, const std::vector<TRegion>& regions, TColor border) {
    // Stray pixels are counted one by one rather than as regions, so the message gives how much of
    // the mask no marker reaches.
    int stray = 0;
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            if (mask.Get(x, y) == border) continue;
            bool inside = false;
            // The || stops calling Contains once one region has held the pixel.
            for (const auto& r : regions) inside = inside || r.Contains({x, y});
            stray += !inside;
        }
    EXPECT_EQ(stray, 0) << "pixels in no region";
}

}  // namespace

// The town picture and its mask must both be TownWidth by TownHeight, so that a sample point names
// the same pixel in each.
TEST(DataMasks, TownMaskHasOneEnclosedRegionPerPlace) {
    auto town = LoadPicture("mesto.bmp");
    auto mask = LoadPicture("mesto_m.bmp");
    ASSERT_EQ(town->Width(), TownWidth);
    ASSERT_EQ(town->Height(), TownHeight);
    ASSERT_EQ(mask->Width(), TownWidth);
    ASSERT_EQ(mask->Height(), TownHeight);
    std::vector<TPoint> samples;
    // The samples follow TownPlaceTable's order, so the region for place k sits at index k - 1, as
    // the closed-place check below assumes.
    for (const auto& p : TownPlaceTable) samples.push_back(p.SamplePoint);
    const auto regions = CheckRegions(mask->Pixels(), samples, clBlack);
    CheckNoOtherRegion(mask->Pixels(), regions, clBlack);
    std::set<TColor> colours;
    for (const auto& r : regions) colours.insert(r.Colours.begin(), r.Colours.end());
    // Each region has exactly one colour, so this set reaches TownPlaceCount only when no two
    // places share a colour; one shared colour makes it one short.
    EXPECT_EQ(colours.size(), std::size_t(TownPlaceCount)) << "places share a colour";
    // The town game blacks these out from their anchors: no leak into others.
    for (Byte closed : TownGameClosedPlaces) EXPECT_FALSE(regions[closed - 1u].TouchesEdge);
}

// Hovering a place shows its name plate at the plate's point: the plate
// stands on its place or beside it, not over another part of the town.
TEST(DataMasks, NamePlatesStandAtTheirPlaces) {
    constexpr double kBeside = 3;  // pixels between the plate and its place at most
    auto mask = LoadPicture("mesto_m.bmp");
    for (const TTownPlaceCase& place : kTownPlaces) {
        SCOPED_TRACE(place.PlaceCode);
        auto plate = LoadPicture(std::string("hl_obr\\nazvy\\") + place.PlaceCode + ".bmp");
        const TRect r = Bounds(place.Plate.X, place.Plate.Y, plate->Width(), plate->Height());
        const TRegion region = FillRegion(mask->Pixels(), place.Sample, clBlack);
        ASSERT_FALSE(region.Points.empty());
        // The assert below guarantees at least one point, so this start value is always replaced.
        double nearest = 1e9;
        for (const TPoint& p : region.Points) {
            // dx and dy are zero when the point lies within the plate's span on that axis, because
            // Right and Bottom are exclusive; with Left 10 and Right 20, p.X 25 gives max(-15, 0,
            // 6) = 6 and p.X 12 gives 0.
            const int dx = std::max({r.Left - p.X, 0, p.X - (r.Right - 1)}), dy = std::max({r.Top - p.Y, 0, p.Y - (r.Bottom - 1)});
            // A plate that overlaps its place gives a distance of 0.
            nearest = std::min(nearest, std::hypot(double(dx), double(dy)));
        }
        EXPECT_LE(nearest, kBeside) << "the plate (" << r.Left << ", " << r.Top << ")-(" << r.Right << ", " << r.Bottom
                                    << ") stands " << nearest << " px from its place";
    }
}

TEST(DataMasks, FramesShowTheTownThroughAMagentaWindowOnly) {
    for (const char* frame : {"hl_obr\\pozadi.bmp", "hry\\citoje\\pozadi.bmp"}) {
        auto b = LoadPicture(frame);
        ASSERT_EQ(b->Width(), 640);
        ASSERT_EQ(b->Height(), 480);
        int wrong = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                // The window starts at (6, 6), is 628 pixels wide and TownHeight tall; x = 633 is
                // the last column inside it and x = 634 is outside.
                const bool window = x >= 6 && x < 6 + 628 && y >= 6 && y < 6 + TownHeight;
                // The two bools differ when a pixel is magenta outside the window or is not
                // magenta inside it, and each such pixel counts as one fault.
                wrong += (b->Pixels().Get(x, y) == clFuchsia) != window;
            }
        EXPECT_EQ(wrong, 0) << frame;
    }
}

TEST(DataMasks, BodyMaskHasThreeRegionsAroundItsMarkers) {
    auto mask = LoadPicture("simul\\modelka\\mod_mask.bmp");
    const auto regions = CheckRegions(mask->Pixels(), BodyMaskMarkers, clBlack);
    CheckNoOtherRegion(mask->Pixels(), regions, clBlack);
}

TEST(DataMasks, RoomSurfacesAreFlatAroundTheirSeedsAndLeaveThePaletteFree) {
    auto palette = LoadPicture("simul\\malpok\\barvy.bmp");
    ASSERT_EQ(palette->Width(), 640);
    ASSERT_EQ(palette->Height(), 480);
    for (const auto& s : RoomSurfaceTable) {
        auto surface = LoadPicture(std::string("simul\\malpok\\steny\\") + s.Picture + ".bmp");
        ASSERT_EQ(surface->Width(), 640);
        ASSERT_EQ(surface->Height(), 480);
        std::set<TColor> colours;
        for (int i = 0; i < s.SeedCount; ++i) {
            // On a surface picture, magenta is everything that is not the surface, so magenta
            // serves as the border.
            const TRegion r = FillRegion(surface->Pixels(), s.Seeds[i], clFuchsia);
            EXPECT_FALSE(r.Points.empty()) << s.Picture << " seed " << i + 1 << " is outside the surface";
            colours.insert(r.Colours.begin(), r.Colours.end());
        }
        // The colours of all seeds' regions are pooled, so seeds may lie in separate patches but
        // must all share one flat colour.
        EXPECT_EQ(colours.size(), 1u) << s.Picture << " is not one flat colour";
        EXPECT_EQ(surface->Pixels().Get(PaintSwatchAt.X, PaintSwatchAt.Y), clFuchsia) << s.Picture << " covers the swatch";
        int overPalette = 0;
        // A pixel counts when neither the palette nor the surface is magenta there, that is, where
        // the two overlap.
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                overPalette += palette->Pixels().Get(x, y) != clFuchsia && surface->Pixels().Get(x, y) != clFuchsia;
        EXPECT_EQ(overPalette, 0) << s.Picture << " lies over the palette";
    }
}

TEST(DataMasks, PaletteMaskHasAFieldOfItsOwnColourPerPaint) {
    auto palette = LoadPicture("simul\\malpok\\barvy.bmp");
    std::vector<TPoint> markers;
    for (const auto& c : PaintColourTable) markers.push_back(c.Marker);
    // On the palette, magenta separates the fields.
    const auto regions = CheckRegions(palette->Pixels(), markers, clFuchsia);
    CheckNoOtherRegion(palette->Pixels(), regions, clFuchsia);
    // The markers were pushed in table order, so region i is paint i, and count works as an
    // equality test because each region holds one colour.
    for (std::size_t i = 0; i < regions.size(); ++i)
        EXPECT_TRUE(regions[i].Colours.count(PaintColourTable[i].Colour)) << "field " << i + 1 << " is not its paint";
}

namespace {

// The failures `check` reports that mention `text`, kept from the test's result.
template <typename Check>
int FailuresMentioning(Check check, const std::string& text) {
    testing::TestPartResultArray results;
    {
        // Failures are caught into results instead of being reported, so the faults planted on
        // purpose do not fail this test; the reporter is removed when the block closes, before the
        // counting.
        testing::ScopedFakeTestPartResultReporter reporter(testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                                                           &results);
        check();
    }
    int n = 0;
    // An empty text is found at position 0 of every message, so "" counts all failures.
    for (int i = 0; i < results.size(); ++i) n += std::string(results.GetTestPartResult(i).message()).find(text) != std::string::npos;
    return n;
}

}  // namespace

// The region checks themselves: small masks with the faults they must catch.
TEST(DataMasks, RegionChecksCatchSharedLeakingAndNavyRegions) {
    // Each mask starts as a 20 by 10 black surface that the lambda then paints.
    auto mask = [](auto paint) {
        Surface s;
        s.Resize(20, 10, clBlack);
        paint(s);
        return s;
    };
    // Fills the half-open box [l, r) by [t, b).
    auto box = [](Surface& s, int l, int t, int r, int b, TColor c) {
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) s.Set(x, y, c);
    };
    // One point lies in each box of the good mask: x 3 in the box from 1 to 7 and x 15 in the box
    // from 10 to 18.
    const std::vector<TPoint> points = {{3, 4}, {15, 4}};
    // Black columns 8 and 9 and the outer black ring keep both boxes enclosed and apart, so no
    // failure is expected.
    const Surface good = mask([&](Surface& s) { box(s, 1, 1, 8, 9, RGBColor(255, 0, 0)); box(s, 10, 1, 19, 9, RGBColor(0, 255, 0)); });
    EXPECT_EQ(FailuresMentioning([&] { CheckRegions(good, points, clBlack); }, ""), 0);
    // One red box covers both points.
    const Surface shared = mask([&](Surface& s) { box(s, 1, 1, 19, 9, RGBColor(255, 0, 0)); });
    EXPECT_GT(FailuresMentioning([&] { CheckRegions(shared, points, clBlack); }, "meet"), 0);
    // The red box begins at column 0 and so touches the edge.
    const Surface leaking = mask([&](Surface& s) { box(s, 0, 1, 8, 9, RGBColor(255, 0, 0)); box(s, 10, 1, 19, 9, RGBColor(0, 255, 0)); });
    EXPECT_GT(FailuresMentioning([&] { CheckRegions(leaking, points, clBlack); }, "not enclosed"), 0);
    const Surface navy = mask([&](Surface& s) { box(s, 1, 1, 8, 9, clNavy); box(s, 10, 1, 19, 9, RGBColor(0, 255, 0)); });
    EXPECT_GT(FailuresMentioning([&] { CheckRegions(navy, points, clBlack); }, "navy"), 0);
    // A single blue pixel at (9, 0) lies outside both boxes.
    const Surface stray = mask([&](Surface& s) { box(s, 1, 1, 8, 9, RGBColor(255, 0, 0)); box(s, 10, 1, 19, 9, RGBColor(0, 255, 0)); box(s, 9, 0, 10, 1, RGBColor(0, 0, 255)); });
    // This call is made outside the interceptor, so any failure it reports fails the test; only
    // the stray pixel may be caught.
    const auto regions = CheckRegions(stray, points, clBlack);
    EXPECT_GT(FailuresMentioning([&] { CheckNoOtherRegion(stray, regions, clBlack); }, "no region"), 0);
}
