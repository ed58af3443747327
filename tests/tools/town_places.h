// The town's 43 places as the tests expect them, written out: the name
// plate's file name, a point inside the place's region of the mask, and
// where the plate's top-left corner goes (town pixels).
#pragma once

#include "platform/core/types.h"

struct TTownPlaceCase {
    const char* PlaceCode;
    // Sample needn't lie under the plate: komin's plate corner at (2512, 363) lies below its
    // sample at (2500, 350).
    TPoint Sample;
    TPoint Plate;
};

// The bound fixes 43 entries: more initialisers fail to compile, while fewer would leave trailing
// entries with a null PlaceCode. The list isn't ordered by x, e.g. labor at 1610 follows koupel at
// 2059 and elektro at 2566 sits among places near 1500, so a place is found by its code, not its
// position.
inline constexpr TTownPlaceCase kTownPlaces[43] = {
    {"hajovna", {50, 180}, {53, 125}},     {"les", {320, 170}, {281, 127}},       {"tezvez", {140, 140}, {138, 105}},
    {"pole", {333, 320}, {379, 287}},      {"farma", {500, 200}, {463, 198}},     {"vojtab", {333, 90}, {342, 37}},
    {"pekarna", {812, 120}, {816, 76}},    {"stavba", {781, 245}, {816, 163}},    {"nadlet", {874, 20}, {909, 30}},
    {"autmech", {1000, 300}, {921, 176}},  {"nadrazi", {1016, 116}, {1006, 64}},  {"obchod", {1110, 102}, {1098, 62}},
    {"opersal", {1268, 90}, {1256, 39}},   {"nepokoj", {1316, 90}, {1323, 39}},   {"zahrada", {1221, 218}, {1224, 127}},
    {"ulice", {1383, 343}, {1346, 248}},   {"haszbr", {1476, 246}, {1480, 180}},  {"zdrstr", {1474, 91}, {1461, 28}},
    {"vetstr", {1540, 81}, {1525, 21}},    {"elektro", {2566, 138}, {2576, 90}},  {"skola", {1648, 259}, {1621, 162}},
    {"doplet", {1655, 43}, {1671, 13}},    {"kader", {1760, 246}, {1754, 208}},   {"fotatel", {1824, 195}, {1819, 142}},
    {"krizov", {1880, 320}, {1864, 253}},  {"reznik", {1884, 196}, {1873, 160}},  {"umatel", {1922, 210}, {1919, 152}},
    {"restau", {1960, 287}, {1929, 251}},  {"malpok", {2037, 225}, {2034, 171}},  {"cukrar", {2041, 294}, {2041, 258}},
    {"koupel", {2059, 141}, {2052, 91}},   {"labor", {1610, 95}, {1610, 58}},     {"kosmet", {2131, 115}, {2129, 57}},
    {"krejcov", {2185, 149}, {2182, 96}},  {"divadlo", {2300, 135}, {2277, 66}},  {"komin", {2500, 350}, {2512, 363}},
    {"studio", {2461, 122}, {2456, 67}},   {"posta", {2509, 134}, {2504, 121}},   {"kultur", {2800, 110}, {2774, 40}},
    {"stadion", {3000, 110}, {2997, 32}},  {"zoo", {3222, 77}, {3226, 31}},       {"raketa", {3392, 22}, {3394, 18}},
    {"pristav", {3427, 308}, {3405, 128}}};
