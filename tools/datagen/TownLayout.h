// Where the placeholder town puts each of its places: a house over the
// sample point, a name label beside it, and the place's region of the mask
// around the three, reaching the place's name plate. The regions are the
// points nearer to one place's house, label and paths than to any other
// place's, within a distance of them, with black borders between places.
#pragma once

#include <vector>

#include "platform/gfx/graphics.h"

struct TTownPlaceLook {
    double HouseScale = 1;
    TRect House;                     // the house's bounds
    TRect Label;                     // the name label's bounds
    std::vector<String> LabelLines;  // one line, or two split at a blank
};

struct TTownLayout {
    std::vector<TTownPlaceLook> Places;  // by TownPlaceTable row
    std::vector<signed char> Region;     // TownWidth × TownHeight: the row, or -1 for none
    int RegionAt(int x, int y) const;
};

// The labels' font, for measuring and drawing.
void SetTownLabelFont(TCanvas* c);

// `plates`: each place's name plate in town pixels, by TownPlaceTable row.
TTownLayout LayOutTown(const std::vector<TRect>& plates);
