/*
 * Implements the pixel-level drawing that surfaces share: resizing and filling a surface, reading
 * and writing single pixels, and the gfx operations that fill, copy and stretch rectangles. Each
 * pixel is three bytes, stored blue, green, red, and is reached through Row. FillArea, CopyArea
 * and StretchArea first cut their target to the clip and to the destination surface, then return
 * the rectangle they wrote, or an empty one. When source and destination are the same surface,
 * CopyArea and StretchArea copy the needed source pixels into a temporary surface and call
 * themselves again with it, so no pixel is read after it has been overwritten.
 */
#include "platform/gfx/pixels.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

void Surface::Resize(int w, int h, TColor fill) {
    // Negative sizes become zero.
    w = std::max(w, 0);
    h = std::max(h, 0);
    // When the size is unchanged the method returns at once, so the fill colour is not applied and
    // the pixels stay as they were.
    if (w == width && h == height) {
        return;
    }
    // A new surface is built and filled, then the top-left part that both sizes share is copied
    // over row by row. For example, 4x3 resized to 2x5 copies 2 pixels (6 bytes) of rows 0 to 2,
    // and rows 3 and 4 keep the fill colour.
    Surface resized;
    resized.width = w;
    resized.height = h;
    resized.pixels.resize(std::size_t(w) * std::size_t(h) * 3);
    resized.Fill(fill);
    const int keepW = std::min(w, width);
    // When no column is kept, no row is copied at all.
    const int keepH = keepW > 0 ? std::min(h, height) : 0;
    for (int y = 0; y < keepH; ++y) {
        std::memcpy(resized.Row(y), Row(y), std::size_t(keepW) * 3);
    }
    *this = std::move(resized);
}

void Surface::Fill(TColor c) {
    const Byte bgr[3] = {Byte(GetBValue(c)), Byte(GetGValue(c)), Byte(GetRValue(c))};
    // A grey colour has three equal bytes, so a plain byte fill is enough. Other colours are
    // written as whole three-byte triples, and any trailing bytes short of a full pixel are left
    // alone.
    if (bgr[0] == bgr[1] && bgr[1] == bgr[2]) {
        std::fill(pixels.begin(), pixels.end(), bgr[0]);
        return;
    }
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3) {
        std::memcpy(&pixels[i], bgr, 3);
    }
}

// x and y are not checked here; the caller keeps them inside the surface.
TColor Surface::Get(int x, int y) const {
    const Byte* p = Row(y) + std::size_t(x) * 3;
    // Bytes are stored blue first, so they are read back in reverse to build the colour.
    return RGBColor(p[2], p[1], p[0]);
}

void Surface::Set(int x, int y, TColor c) {
    Byte* p = Row(y) + std::size_t(x) * 3;
    p[0] = Byte(GetBValue(c));
    p[1] = Byte(GetGValue(c));
    p[2] = Byte(GetRValue(c));
}

namespace gfx {

TRect SurfaceRect(const Surface& s) { return TRect{0, 0, s.width, s.height}; }

TRect SafeBounds(int left, int top, int width, int height) {
    return TRect{left, top, SaturatingAdd(left, width), SaturatingAdd(top, height)};
}

namespace {
// Reads eight bytes through memcpy so the pointer needs no alignment. Only equality of two words
// is tested, so byte order does not matter.
std::uint64_t Word(const Byte* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}
}  // namespace

std::pair<std::size_t, std::size_t> DifferingSpan(const Byte* a, const Byte* b, std::size_t n) {
    // Worked example: n = 24 with only byte 10 differing. Forward, word 0..7 matches and first
    // becomes 8; word 8..15 differs, so bytes 8 and 9 are stepped and first stops at 10. Backward,
    // word 16..23 matches and last becomes 16; fewer than 8 bytes remain above first, so bytes
    // step down to 11, giving {10, 11}.
    std::size_t first = 0;
    while (first + 8 <= n && Word(a + first) == Word(b + first)) first += 8;
    while (first < n && a[first] == b[first]) ++first;
    if (first == n) return {n, n};
    // The backward byte loop needs no lower bound: a[first] differs from b[first], so it stops
    // with last greater than first.
    std::size_t last = n;
    while (last >= first + 8 && Word(a + last - 8) == Word(b + last - 8)) last -= 8;
    while (a[last - 1] == b[last - 1]) --last;
    return {first, last};
}

TRect FillArea(Surface& s, const TRect& clip, const TRect& r, TColor c) {
    const TRect area = r.Intersect(clip).Intersect(SurfaceRect(s));
    if (area.IsEmpty()) {
        return {};
    }
    const Byte bgr[3] = {Byte(GetBValue(c)), Byte(GetGValue(c)), Byte(GetRValue(c))};
    // Only the first row is written pixel by pixel; each later row is a single copy of that
    // finished row.
    Byte* first = s.Row(area.Top) + std::size_t(area.Left) * 3;
    for (int x = 0; x < area.Width(); ++x) {
        std::memcpy(first + std::size_t(x) * 3, bgr, 3);
    }
    for (int y = area.Top + 1; y < area.Bottom; ++y) {
        std::memcpy(s.Row(y) + std::size_t(area.Left) * 3, first, std::size_t(area.Width()) * 3);
    }
    return area;
}

namespace {

bool Matches(const Byte* p, const Byte key[3]) { return p[0] == key[0] && p[1] == key[1] && p[2] == key[2]; }

// The part of a source rectangle that lies inside the source surface, as a
// surface of its own (used when source and destination are one surface).
Surface CopyOut(const Surface& src, const TRect& r) {
    Surface part;
    part.width = r.Width();
    part.height = r.Height();
    part.pixels.resize(std::size_t(part.width) * std::size_t(part.height) * 3);
    // part is packed from (0,0), so r must lie inside src; both callers pass rectangles already
    // cut to the source surface.
    for (int y = 0; y < part.height; ++y) {
        std::memcpy(part.Row(y), src.Row(r.Top + y) + std::size_t(r.Left) * 3, std::size_t(part.width) * 3);
    }
    return part;
}

}  // namespace

TRect CopyArea(Surface& dst, const TRect& clip, TPoint to, const Surface& src, const TRect& srcRect,
               ColourKey key) {
    if (srcRect.IsEmpty()) {
        return {};
    }
    // Only the source pixels that exist are drawn.
    const TRect readable = srcRect.Intersect(SurfaceRect(src));
    if (readable.IsEmpty()) {
        return {};
    }
    // Both rectangles meet the surfaces, so the shift stays small enough
    // once the destination is clipped.
    const long long shiftX = (long long)to.X - srcRect.Left;
    const long long shiftY = (long long)to.Y - srcRect.Top;
    // target is the readable part moved by the shift. The clamps keep each edge an int even for
    // extreme positions, and the clip and surface intersection that follows removes anything out
    // there.
    const TRect target{int(std::clamp<long long>(readable.Left + shiftX, INT_MIN, INT_MAX)),
                       int(std::clamp<long long>(readable.Top + shiftY, INT_MIN, INT_MAX)),
                       int(std::clamp<long long>(readable.Right + shiftX, INT_MIN, INT_MAX)),
                       int(std::clamp<long long>(readable.Bottom + shiftY, INT_MIN, INT_MAX))};
    const TRect area = target.Intersect(clip).Intersect(SurfaceRect(dst));
    if (area.IsEmpty()) {
        return {};
    }
    const int dx = int(shiftX);
    const int dy = int(shiftY);
    // A copy within one surface reads from a snapshot. The source pixels behind area are copied
    // out, and the call repeats with that snapshot placed at area's top-left. The snapshot is a
    // different surface, so the repeat takes the other path and recurses only once.
    if (&src == &dst) {
        const TRect from = area.Offset(-dx, -dy);
        const Surface part = CopyOut(src, from);
        return CopyArea(dst, clip, TPoint{area.Left, area.Top}, part, SurfaceRect(part), key);
    }
    const std::size_t rowBytes = std::size_t(area.Width()) * 3;
    // The key is compared as stored bytes, blue first, against each source pixel.
    const Byte keyBgr[3] = {Byte(GetBValue(key.colour)), Byte(GetGValue(key.colour)), Byte(GetRValue(key.colour))};
    TRect changed{};
    for (int y = area.Top; y < area.Bottom; ++y) {
        Byte* out = dst.Row(y) + std::size_t(area.Left) * 3;
        const Byte* in = src.Row(y - dy) + std::size_t(area.Left - dx) * 3;
        if (!key.active) {
            // Only what differs: a window redrawn whole from its buffer then
            // reports, and shows, just what changed.
            if (std::memcmp(out, in, rowBytes) == 0) {
                continue;
            }
            // Only the bytes between the first and last difference are rewritten. The changed
            // rectangle grows by that row's pixels, with first / 3 rounding down and (last + 2) /
            // 3 rounding up; first = 4 and last = 8 cover pixels 1 and 2 of the row.
            const auto [first, last] = DifferingSpan(out, in, rowBytes);
            std::memcpy(out + first, in + first, last - first);
            changed = changed.Union(TRect{area.Left + int(first / 3), y, area.Left + int((last + 2) / 3), y + 1});
            continue;
        }
        // Runs of pixels that are not the key go across in one copy each.
        std::size_t i = 0;
        while (i < rowBytes) {
            while (i < rowBytes && Matches(in + i, keyBgr)) {
                i += 3;
            }
            // At the row's end start may equal i, giving a zero-length copy.
            const std::size_t start = i;
            while (i < rowBytes && !Matches(in + i, keyBgr)) {
                i += 3;
            }
            std::memcpy(out + start, in + start, i - start);
        }
    }
    // A keyed copy reports the whole area, even where only key pixels were skipped; an unkeyed one
    // reports only the rows that differed.
    return key.active ? area : changed;
}

TRect StretchArea(Surface& dst, const TRect& clip, const TRect& dstRect, const Surface& src,
                  const TRect& srcRect, ColourKey key) {
    if (dstRect.IsEmpty() || srcRect.IsEmpty()) {
        return {};
    }
    // Sizes in 64 bits: a caller's rectangle may span more than an int.
    const long long dstW = (long long)dstRect.Right - dstRect.Left;
    const long long dstH = (long long)dstRect.Bottom - dstRect.Top;
    const long long srcW = (long long)srcRect.Right - srcRect.Left;
    const long long srcH = (long long)srcRect.Bottom - srcRect.Top;
    // Equal sizes are a plain copy, and CopyArea handles the same-surface case and the tracking of
    // differing pixels.
    if (dstW == srcW && dstH == srcH) {
        return CopyArea(dst, clip, TPoint{dstRect.Left, dstRect.Top}, src, srcRect, key);
    }
    const TRect area = dstRect.Intersect(clip).Intersect(SurfaceRect(dst));
    if (area.IsEmpty()) {
        return {};
    }
    // For the same surface, the readable source part is snapshotted and srcRect is moved into the
    // snapshot's coordinates at its full size, so the scale is unchanged. Columns outside the
    // snapshot then fall outside its surface and are skipped.
    if (&src == &dst) {
        const TRect readable = srcRect.Intersect(SurfaceRect(src));
        if (readable.IsEmpty()) {
            return {};
        }
        const Surface part = CopyOut(src, readable);
        return StretchArea(dst, clip, dstRect, part, srcRect.Offset(-readable.Left, -readable.Top), key);
    }
    // Destination pixel i of n takes source pixel i * m / n of m. Source
    // column of every destination column in the area; -1 where it falls
    // outside the source surface.
    auto sourceOf = [](long long offset, long long dstSize, long long srcStart, long long srcSize) {
        // offset is never negative and dstSize is positive, so the division rounds down. The
        // product is taken in 128 bits because both factors can exceed 32 bits. Example: dstW 4,
        // srcW 2 and srcStart 10 give columns 10, 10, 11, 11.
        return srcStart + (long long)((__int128)offset * srcSize / dstSize);
    };
    // Source columns depend only on x, so they are worked out once and reused for every row.
    std::vector<int> columns(std::size_t(area.Width()));
    for (int x = area.Left; x < area.Right; ++x) {
        const long long sx = sourceOf((long long)x - dstRect.Left, dstW, srcRect.Left, srcW);
        columns[std::size_t(x - area.Left)] = (sx >= 0 && sx < src.width) ? int(sx) : -1;
    }
    const Byte keyBgr[3] = {Byte(GetBValue(key.colour)), Byte(GetGValue(key.colour)), Byte(GetRValue(key.colour))};
    TRect changed{};
    for (int y = area.Top; y < area.Bottom; ++y) {
        const long long sy = sourceOf((long long)y - dstRect.Top, dstH, srcRect.Top, srcH);
        // Rows whose source row lies outside the source surface are left as they are and are not
        // counted as changed.
        if (sy < 0 || sy >= src.height) {
            continue;
        }
        Byte* out = dst.Row(y) + std::size_t(area.Left) * 3;
        const Byte* in = src.Row(int(sy));
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i] < 0) {
                continue;
            }
            const Byte* p = in + std::size_t(columns[i]) * 3;
            if (!key.active || !Matches(p, keyBgr)) {
                std::memcpy(out + i * 3, p, 3);
            }
        }
        // Each drawn row is reported across the full area width, including skipped key pixels and
        // columns with no source.
        changed = changed.Union(TRect{area.Left, y, area.Right, y + 1});
    }
    return changed;
}

}  // namespace gfx
