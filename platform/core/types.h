// Basic types shared by the whole platform layer and the program.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>

// Strings are UTF-8 inside the program; code page 1250 appears only at file formats.
using String = std::string;

using Byte = std::uint8_t;
using Word = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using Cardinal = std::uint32_t;
using LongBool = std::int32_t;

// Colours as the class library stores them: red + 256*green + 65536*blue.
using TColor = std::int32_t;

constexpr TColor RGBColor(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }
constexpr int GetRValue(TColor c) { return c & 0xFF; }
constexpr int GetGValue(TColor c) { return (c >> 8) & 0xFF; }
constexpr int GetBValue(TColor c) { return (c >> 16) & 0xFF; }

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNavy = 0x800000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clBtnFace = 0xF0F0F0;      // the desktop scheme's button face
constexpr TColor clWindowText = 0x000000;
constexpr TColor clNone = 0x1FFFFFFF;

struct TPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint&) const = default;
};

// a + b, held at the ends of int's range rather than overflowing: the
// coordinates of rectangles and points arrive from callers unchecked.
constexpr int SaturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

// A rectangle with its right and bottom edges outside it. Every rectangle
// whose right is not past its left, or bottom not below its top, is empty;
// the operations below return an empty result as {} (all zero).
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    // `inner` lies wholly inside (an edge may lie on this one's).
    bool Contains(const TRect& inner) const {
        return inner.Left >= Left && inner.Top >= Top && inner.Right <= Right && inner.Bottom <= Bottom;
    }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    // The part inside both.
    TRect Intersect(const TRect& other) const {
        const TRect r{std::max(Left, other.Left), std::max(Top, other.Top), std::min(Right, other.Right),
                      std::min(Bottom, other.Bottom)};
        return r.IsEmpty() ? TRect{} : r;
    }
    // The smallest rectangle holding both; an empty one adds nothing.
    TRect Union(const TRect& other) const {
        if (IsEmpty()) return other.IsEmpty() ? TRect{} : other;
        if (other.IsEmpty()) return *this;
        return TRect{std::min(Left, other.Left), std::min(Top, other.Top), std::max(Right, other.Right),
                     std::max(Bottom, other.Bottom)};
    }
    // Moved by (dx, dy); each edge saturates at int's range.
    TRect Offset(int dx, int dy) const {
        return TRect{SaturatingAdd(Left, dx), SaturatingAdd(Top, dy), SaturatingAdd(Right, dx),
                     SaturatingAdd(Bottom, dy)};
    }
    bool operator==(const TRect&) const = default;
};

inline TRect Rect(int l, int t, int r, int b) { return TRect{l, t, r, b}; }
inline TRect Bounds(int l, int t, int w, int h) { return TRect{l, t, l + w, t + h}; }
inline TPoint Point(int x, int y) { return TPoint{x, y}; }

// Root of the class library's object tree.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// The class library's short string: a length byte and up to 255 characters
// of code page 1250. Passed by reference across the print library's boundary.
struct ShortString {
    Byte Length = 0;
    char Chars[255] = {};
};
