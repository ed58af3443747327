#include "tools/datagen/TownLayout.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <stdexcept>

#include "shell/TownPlaceTable.h"
#include "tools/datagen/Art.h"
#include "tools/datagen/Professions.h"

namespace {

// How far a region reaches from its place's house, label and paths.
constexpr double Reach = 36;
// The width of the black border between two regions, in distance units:
// a point belongs to the nearer place only when it is this much nearer.
constexpr double Border = 3;
// What a house and a label keep from every other place's house, label and
// paths: room for the border and a little of each region around them.
constexpr double Clearance = 6;
// Regions keep this far from the picture's edges.
constexpr int Margin = 2;

struct TSegment {
    TPoint A, B;
};

double DistanceToRect(double x, double y, const TRect& r) {
    const double dx = std::max({double(r.Left) - x, 0.0, x - double(r.Right - 1)});
    const double dy = std::max({double(r.Top) - y, 0.0, y - double(r.Bottom - 1)});
    return std::hypot(dx, dy);
}

double DistanceToSegment(double x, double y, const TSegment& s) {
    const double vx = s.B.X - s.A.X, vy = s.B.Y - s.A.Y, len2 = vx * vx + vy * vy;
    double t = len2 > 0 ? ((x - s.A.X) * vx + (y - s.A.Y) * vy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (s.A.X + t * vx), y - (s.A.Y + t * vy));
}

double RectToRect(const TRect& a, const TRect& b) {
    const int dx = std::max({a.Left - (b.Right - 1), b.Left - (a.Right - 1), 0});
    const int dy = std::max({a.Top - (b.Bottom - 1), b.Top - (a.Bottom - 1), 0});
    return std::hypot(double(dx), double(dy));
}

// The least of `distanceAt` over the segment's points, a pixel apart.
template <typename Distance>
double LeastAlong(const TSegment& s, Distance distanceAt) {
    const int steps = std::max({std::abs(s.B.X - s.A.X), std::abs(s.B.Y - s.A.Y), 1});
    double best = 1e9;
    for (int k = 0; k <= steps; ++k)
        best = std::min(best, distanceAt(s.A.X + double(s.B.X - s.A.X) * k / steps, s.A.Y + double(s.B.Y - s.A.Y) * k / steps));
    return best;
}

double SegmentToRect(const TSegment& s, const TRect& r) {
    return LeastAlong(s, [&](double x, double y) { return DistanceToRect(x, y, r); });
}

double SegmentToSegment(const TSegment& a, const TSegment& b) {
    return LeastAlong(a, [&](double x, double y) { return DistanceToSegment(x, y, b); });
}

TPoint NearestIn(const TRect& r, TPoint p) {
    return {std::clamp(p.X, r.Left, r.Right - 1), std::clamp(p.Y, r.Top, r.Bottom - 1)};
}

// What a place's region is drawn around: its house and label, the path
// from its sample point to its name plate and the path to its label.
struct TSites {
    TRect House, Label;
    TSegment ToPlate, ToLabel;
    bool HasLabel = false;

    double Distance(double x, double y) const {
        double d = std::min(DistanceToRect(x, y, House), DistanceToSegment(x, y, ToPlate));
        if (HasLabel) d = std::min({d, DistanceToRect(x, y, Label), DistanceToSegment(x, y, ToLabel)});
        return d;
    }
    double To(const TRect& r) const {
        double d = std::min(RectToRect(House, r), SegmentToRect(ToPlate, r));
        if (HasLabel) d = std::min({d, RectToRect(Label, r), SegmentToRect(ToLabel, r)});
        return d;
    }
    double To(const TSegment& s) const {
        double d = std::min(SegmentToRect(s, House), SegmentToSegment(s, ToPlate));
        if (HasLabel) d = std::min({d, SegmentToRect(s, Label), SegmentToSegment(s, ToLabel)});
        return d;
    }
    TRect Bounds() const {
        TRect b = House;
        auto add = [&](const TRect& r) {
            b = Rect(std::min(b.Left, r.Left), std::min(b.Top, r.Top), std::max(b.Right, r.Right), std::max(b.Bottom, r.Bottom));
        };
        add(Rect(std::min(ToPlate.A.X, ToPlate.B.X), std::min(ToPlate.A.Y, ToPlate.B.Y), std::max(ToPlate.A.X, ToPlate.B.X) + 1,
                 std::max(ToPlate.A.Y, ToPlate.B.Y) + 1));
        if (HasLabel) add(Label);
        return b;
    }
};

// The label's lines and size: the name on one line, or on two split at the
// blank nearest its middle.
struct TLabelShape {
    std::vector<String> Lines;
    int Width = 0, Height = 0;
};

std::vector<TLabelShape> LabelShapes(const String& name) {
    auto probe = NewPicture(1, 1, clWhite);
    TCanvas* c = probe->Canvas();
    SetTownLabelFont(c);
    auto shape = [&](std::vector<String> lines) {
        TLabelShape s{std::move(lines)};
        for (const String& l : s.Lines) s.Width = std::max(s.Width, c->TextWidth(l) + 4);
        s.Height = int(s.Lines.size()) * c->TextHeight(name) + 2;
        return s;
    };
    std::vector<TLabelShape> shapes = {shape({name})};
    std::size_t best = String::npos;
    for (std::size_t b = name.find(' '); b != String::npos; b = name.find(' ', b + 1))
        if (best == String::npos || std::abs(int(b) - int(name.size()) / 2) < std::abs(int(best) - int(name.size()) / 2))
            best = b;
    if (best != String::npos) shapes.push_back(shape({name.substr(0, best), name.substr(best + 1)}));
    return shapes;
}

// The bounds of the house the town draws over (x, y) at `scale`.
TRect TownHouseBounds(int x, int y, double scale) {
    auto sized = [scale](int v) { return int(std::lround(v * scale)); };
    return Rect(x - sized(16), y - sized(13) - sized(10) + 1, x + sized(16), y + sized(8));
}

bool InsideTown(const TRect& r, int margin) {
    return r.Left >= margin && r.Top >= margin && r.Right <= TownWidth - margin && r.Bottom <= TownHeight - margin;
}

}  // namespace

void SetTownLabelFont(TCanvas* c) {
    c->Font.Name = "Arial";
    c->Font.Style = fsBold;
    c->Font.Charset = 238;
    c->Font.Color = clBlack;
    c->Font.SetHeight(-13);
}

int TTownLayout::RegionAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= TownWidth || y >= TownHeight) return -1;
    return Region[std::size_t(y) * TownWidth + std::size_t(x)];
}

TTownLayout LayOutTown(const std::vector<TRect>& plates) {
    const int count = TownPlaceCount;
    std::vector<TSites> sites(static_cast<std::size_t>(count));
    TTownLayout layout;
    layout.Places.resize(static_cast<std::size_t>(count));

    // Paths to the plates, and houses as large as their neighbours allow.
    for (int i = 0; i < count; ++i) {
        const TPoint s = TownPlaceTable[i].SamplePoint;
        sites[std::size_t(i)].ToPlate = {s, NearestIn(plates[std::size_t(i)], s)};
    }
    for (int i = 0; i < count; ++i) {
        const TPoint s = TownPlaceTable[i].SamplePoint;
        auto& look = layout.Places[std::size_t(i)];
        for (double scale : {1.0, 0.8, 0.6}) {
            look.HouseScale = scale;
            look.House = TownHouseBounds(s.X, s.Y, scale);
            bool clear = InsideTown(look.House, Margin + 1);
            for (int j = 0; j < count && clear; ++j) {
                if (j == i) continue;
                clear = SegmentToRect(sites[std::size_t(j)].ToPlate, look.House) >= Clearance &&
                        (j > i || RectToRect(layout.Places[std::size_t(j)].House, look.House) >= Clearance);
            }
            if (clear) break;
        }
        sites[std::size_t(i)].House = look.House;
    }

    // Labels, the most crowded places first: each at the free spot nearest
    // its house, below it where there is room.
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) order[std::size_t(i)] = i;
    auto neighbours = [&](int i) {
        int n = 0;
        for (int j = 0; j < count; ++j) {
            const TPoint a = TownPlaceTable[i].SamplePoint, b = TownPlaceTable[j].SamplePoint;
            n += j != i && std::hypot(a.X - b.X, a.Y - b.Y) < 80;
        }
        return n;
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return neighbours(a) > neighbours(b); });
    std::vector<TRect> bounds(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) bounds[std::size_t(i)] = sites[std::size_t(i)].Bounds();
    for (int i : order) {
        const TTownPlace& place = TownPlaceTable[i];
        const TPoint s = place.SamplePoint;
        TSites& own = sites[std::size_t(i)];
        double bestCost = 1e9;
        TLabelShape bestShape;
        TRect bestLabel{};
        for (const TLabelShape& shape : LabelShapes(ProfessionName(place.ProfessionNumber))) {
            const double shapeCost = shape.Lines.size() > 1 ? 10 : 0;
            for (int top = s.Y - 90; top <= s.Y + 90; top += 2)
                for (int left = s.X - 110 - shape.Width / 2; left <= s.X + 110 - shape.Width / 2; left += 2) {
                    const TRect label = Bounds(left, top, shape.Width, shape.Height);
                    const TSegment link = {s, NearestIn(label, s)};
                    const double length = DistanceToRect(s.X, s.Y, label);
                    const double cost = shapeCost + length + 0.15 * std::abs(left + shape.Width / 2 - s.X) +
                                        (top < s.Y ? 8 : 0);
                    if (cost >= bestCost || !InsideTown(label, Margin + 2)) continue;
                    if (RectToRect(label, own.House) < 2) continue;
                    // What the label and its link span: a place farther
                    // off than its bounds is clear of them.
                    const TRect span = Rect(std::min(label.Left, s.X), std::min(label.Top, s.Y),
                                            std::max(label.Right, s.X + 1), std::max(label.Bottom, s.Y + 1));
                    bool clear = true;
                    for (int j = 0; j < count && clear; ++j) {
                        const TSites& other = sites[std::size_t(j)];
                        if (j == i || RectToRect(bounds[std::size_t(j)], span) >= Clearance) continue;
                        clear = other.To(label) >= Clearance && other.To(link) >= Clearance;
                    }
                    if (!clear) continue;
                    bestCost = cost;
                    bestShape = shape;
                    bestLabel = label;
                }
        }
        if (bestShape.Lines.empty()) throw std::logic_error(String("no room for the label of ") + place.PlaceCode);
        layout.Places[std::size_t(i)].Label = bestLabel;
        layout.Places[std::size_t(i)].LabelLines = bestShape.Lines;
        own.Label = bestLabel;
        own.ToLabel = {s, NearestIn(bestLabel, s)};
        own.HasLabel = true;
        bounds[std::size_t(i)] = own.Bounds();
    }

    // Each point goes to the nearest place within reach, unless a second
    // lies almost as near: that is the border.
    layout.Region.assign(std::size_t(TownWidth) * TownHeight, -1);
    std::vector<TRect> reach(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const TRect b = sites[std::size_t(i)].Bounds();
        const int r = int(Reach) + 1;
        reach[std::size_t(i)] = Rect(b.Left - r, b.Top - r, b.Right + r, b.Bottom + r);
    }
    for (int y = Margin; y < TownHeight - Margin; ++y)
        for (int x = Margin; x < TownWidth - Margin; ++x) {
            int best = -1;
            double d1 = 1e9, d2 = 1e9;
            for (int i = 0; i < count; ++i) {
                if (!reach[std::size_t(i)].Contains(x, y)) continue;
                const double d = sites[std::size_t(i)].Distance(x, y);
                if (d < d1) d2 = d1, d1 = d, best = i;
                else if (d < d2) d2 = d;
            }
            if (best >= 0 && d1 <= Reach && d2 - d1 >= Border)
                layout.Region[std::size_t(y) * TownWidth + std::size_t(x)] = static_cast<signed char>(best);
        }

    // Only the part of each region joined to its sample point stays: a
    // piece cut off by a neighbour would be a place with no one in it.
    std::vector<bool> kept(layout.Region.size());
    for (int i = 0; i < count; ++i) {
        std::deque<TPoint> todo = {TownPlaceTable[i].SamplePoint};
        while (!todo.empty()) {
            const TPoint p = todo.front();
            todo.pop_front();
            if (layout.RegionAt(p.X, p.Y) != i) continue;
            const std::size_t at = std::size_t(p.Y) * TownWidth + std::size_t(p.X);
            if (kept[at]) continue;
            kept[at] = true;
            todo.push_back({p.X + 1, p.Y});
            todo.push_back({p.X - 1, p.Y});
            todo.push_back({p.X, p.Y + 1});
            todo.push_back({p.X, p.Y - 1});
        }
    }
    for (std::size_t at = 0; at < kept.size(); ++at)
        if (!kept[at]) layout.Region[at] = -1;
    return layout;
}
