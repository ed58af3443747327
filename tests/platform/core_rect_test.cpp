// The rectangle's own operations, which every layer shares: the empty
// results, the edges that touch, and offsets at the ends of int's range.
#include <gtest/gtest.h>

#include <climits>

#include "platform/core/types.h"

namespace {

// One operation's two operands and its expected result; each table below checks both a op b and b
// op a, so every row also asserts that the operation is symmetric.
struct RectCase {
    const char* name;
    TRect a, b;
    TRect expected;
};

TEST(CoreRect, IntersectKeepsTheCommonPartAndGivesAllZeroWhenNoneIs) {
    // The all-zero {} is expected wherever no area is shared: touching at x=10 gives a common
    // strip 10..10 of zero width, and an inverted rectangle (left > right) counts as empty against
    // anything.
    const RectCase cases[] = {
        {"overlap", {0, 0, 10, 10}, {5, 6, 20, 20}, {5, 6, 10, 10}},
        {"inside", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
        {"edges touch", {0, 0, 10, 10}, {10, 0, 20, 10}, {}},
        {"apart", {0, 0, 10, 10}, {30, 30, 40, 40}, {}},
        {"inverted", {10, 10, 0, 0}, {0, 0, 10, 10}, {}},
    };
    for (const RectCase& c : cases) {
        EXPECT_EQ(c.a.Intersect(c.b), c.expected) << c.name;
        EXPECT_EQ(c.b.Intersect(c.a), c.expected) << c.name << ", the other way round";
    }
}

TEST(CoreRect, UnionBoundsBothAndAnEmptyRectangleWhereverItLiesAddsNothing) {
    // An empty or inverted operand is ignored wherever it lies: {100,100,100,200} has zero width
    // far outside a, yet the union stays {0,0,10,10}.
    const RectCase cases[] = {
        {"apart", {0, 0, 10, 10}, {20, 5, 30, 8}, {0, 0, 30, 10}},
        {"empty far away", {0, 0, 10, 10}, {100, 100, 100, 200}, {0, 0, 10, 10}},
        {"inverted", {0, 0, 10, 10}, {50, 50, 40, 40}, {0, 0, 10, 10}},
        // Two empty rectangles make the all-zero one, not either of them.
        {"both empty", {5, 5, 5, 9}, {7, 7, 3, 3}, {}},
    };
    for (const RectCase& c : cases) {
        EXPECT_EQ(c.a.Union(c.b), c.expected) << c.name;
        EXPECT_EQ(c.b.Union(c.a), c.expected) << c.name << ", the other way round";
    }
}

TEST(CoreRect, OffsetMovesEveryEdgeAndHoldsAtTheEndsOfTheIntRange) {
    struct Case {
        const char* name;
        TRect r;
        int dx, dy;
        TRect expected;
    };
    // Offset saturates rather than wraps: INT_MAX-1 + 10 stops at INT_MAX and INT_MIN+1 - 10 at
    // INT_MIN; in the last row -10 + INT_MAX stays exact while 10 + INT_MAX clamps, and -10 +
    // INT_MIN clamps while 10 + INT_MIN stays exact.
    const Case cases[] = {
        {"plain", {1, 2, 3, 4}, 10, -20, {11, -18, 13, -16}},
        {"past the largest", {INT_MAX - 5, 0, INT_MAX - 1, 10}, 10, 0, {INT_MAX, 0, INT_MAX, 10}},
        {"past the smallest", {0, INT_MIN + 1, 10, INT_MIN + 5}, 0, -10, {0, INT_MIN, 10, INT_MIN}},
        {"by the whole range", {-10, -10, 10, 10}, INT_MAX, INT_MIN, {INT_MAX - 10, INT_MIN, INT_MAX, INT_MIN + 10}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.r.Offset(c.dx, c.dy), c.expected) << c.name;
}

// Containment is inclusive on every edge: the identical rectangle is contained, while reaching one
// past the left (9) or the bottom (21) is not.
TEST(CoreRect, ContainsARectangleWhoseEdgesMayLieOnItsOwn) {
    const TRect outer{10, 10, 20, 20};
    EXPECT_TRUE(outer.Contains(TRect{10, 10, 20, 20}));
    EXPECT_TRUE(outer.Contains(TRect{12, 13, 14, 15}));
    EXPECT_FALSE(outer.Contains(TRect{9, 10, 20, 20}));
    EXPECT_FALSE(outer.Contains(TRect{10, 10, 20, 21}));
}

}  // namespace
