/*
 * Checks a three-dimensional grid stored in one flat array, whose inclusive bounds may be
 * negative. The cases write through coordinates and read through the flat index, or the reverse,
 * so a wrong offset or stride shows up as a wrong value. Coordinates outside the box must throw
 * instead of landing in another cell.
 */
#include "peeling/TriList.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

TEST(TriListTest, BoxBoundsSetLengthsAndOffsets) {
    // Both bounds belong to the box, so a length is max - min + 1: -2 to 1 gives 4, and -1 to -1
    // gives 1.
    const TriList<int> grid(-2, 1, 0, 2, -1, -1);
    EXPECT_EQ(grid.X_Length, 4);
    EXPECT_EQ(grid.Y_Length, 3);
    EXPECT_EQ(grid.Z_Length, 1);
    EXPECT_EQ(grid.length, 12);
    EXPECT_EQ(grid.arr.size(), 12u);
    EXPECT_EQ(grid.X_Offset, -2);
    EXPECT_EQ(grid.Y_Offset, 0);
    EXPECT_EQ(grid.Z_Offset, -1);
    EXPECT_EQ(grid.minX(), -2);
    EXPECT_EQ(grid.maxY(), 2);
    EXPECT_EQ(grid.maxZ(), -1);
}

TEST(TriListTest, CellsAreStoredXSlowestZFastest) {
    TriList<int> grid(-1, 1, -1, 0, 0, 2);
    int expected = 0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 0; ++y)
            for (int z = 0; z <= 2; ++z) grid(x, y, z) = expected++;
    for (int i = 0; i < grid.length; ++i) EXPECT_EQ(grid[i], i) << "flat index " << i;
    grid[7] = 100;
    // Flat 7 = ((x + 1) * 2 + (y + 1)) * 3 + z with x = 0, y = -1, z = 1.
    EXPECT_EQ(grid(0, -1, 1), 100);
}

struct OutsideCase {
    int x, y, z;
};

class TriListOutsideTest : public ::testing::TestWithParam<OutsideCase> {};

TEST_P(TriListOutsideTest, AccessOutsideTheBoxFails) {
    TriList<int> grid(-1, 1, 0, 2, 3, 4);
    const OutsideCase c = GetParam();
    try {
        grid(c.x, c.y, c.z) = 1;
        FAIL() << "no error for (" << c.x << ", " << c.y << ", " << c.z << ")";
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()), "index is out of limit");
    }
}

// Each case leaves the box by one step on a single axis, so every one of the six bounds is tested
// alone.
INSTANTIATE_TEST_SUITE_P(EachFace, TriListOutsideTest,
                         ::testing::Values(OutsideCase{-2, 0, 3}, OutsideCase{2, 0, 3}, OutsideCase{0, -1, 3},
                                           OutsideCase{0, 3, 3}, OutsideCase{0, 0, 2}, OutsideCase{0, 0, 5}));

TEST(TriListTest, CornersOfTheBoxAreInside) {
    TriList<int> grid(-1, 1, 0, 2, 3, 4);
    grid(-1, 0, 3) = 1;
    grid(1, 2, 4) = 2;
    EXPECT_EQ(grid[0], 1);
    EXPECT_EQ(grid[grid.length - 1], 2);
}

} // namespace
