/*
 * Builds grids from rows of text, where 'o' is a wall and a space is floor, and checks what the
 * map answers for each cell. The large maze in MapRows is checked by its totals and chosen cells,
 * the small layouts cell by cell. A wall's value tells which of its four neighbours are walls too,
 * while floor and everything outside the grid read as 0. Loading replaces size and cells together.
 */
#include "app/tile_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/maze_layout.h"

namespace {

// The framework makes a new fixture for each test, so each starts from a freshly built map.
class BuiltInMaze : public ::testing::Test {
  protected:
    TTileMap map{MapRows};
};

TEST_F(BuiltInMaze, IsTwentyByTwentyWith125Walls) {
    EXPECT_EQ(map.GetWidth(), 20);
    EXPECT_EQ(map.GetHeight(), 20);
    int walls = 0, floors = 0;
    for (int r = 0; r < 20; ++r) {
        for (int c = 0; c < 20; ++c) {
            walls += map.IsWall(c, r);
            floors += map.IsFloor(c, r);
            // Inside the grid a cell is exactly one of the two, which is why the totals below add
            // up to 400, or 20 x 20.
            EXPECT_NE(map.IsWall(c, r), map.IsFloor(c, r)) << c << "," << r;
        }
    }
    EXPECT_EQ(walls, 125);
    EXPECT_EQ(floors, 275);
}

TEST_F(BuiltInMaze, CarriesTheNeighbourCodes) {
    struct Case {
        int c, r, value;
    };
    // The values fit 1 for the wall itself, plus 1 for a wall above, 2 to the right, 4 below and 8
    // to the left. The top-left corner has walls to the right and below: 1 + 2 + 4 = 7.
    const Case cases[] = {
        // the four corners
        {0, 0, 7},
        {19, 0, 13},
        {0, 19, 4},
        {19, 19, 10},
        // the border meets the wall below it, and the bottom border the wall above
        {16, 0, 15},
        {6, 19, 12},
        // an isolated wall
        {7, 2, 1},
        // row 12
        {4, 12, 3},
        {5, 12, 9},
        {10, 12, 3},
        {11, 12, 15},
        {12, 12, 11},
        {13, 12, 9},
        // floor
        {1, 1, 0},
        {10, 10, 0},
    };
    for (const Case& k : cases) EXPECT_EQ(map.GetCell(k.c, k.r), k.value) << k.c << "," << k.r;
    // Walls on both sides and floor below give 1 + 2 + 8 = 11. Column 16 is left out because the
    // wall below it adds 4, making 15.
    for (int c = 1; c <= 18; ++c) {
        if (c != 16) {
            EXPECT_EQ(map.GetCell(c, 0), 11) << c;
        }
    }
    for (int r = 1; r <= 18; ++r) EXPECT_EQ(map.GetCell(0, r), 6) << r;
}

TEST_F(BuiltInMaze, AnswersNeitherFloorNorWallOutsideTheGrid) {
    struct Case {
        int c, r;
    };
    // The column needs its own check: counted row by row, (20, 5) would be index 120, which is the
    // wall at (0, 6).
    const Case outside[] = {{-1, 0}, {0, -1}, {20, 5}, {5, 20}, {-100000, 3}, {INT32_MAX, 0}};
    for (const Case& k : outside) {
        EXPECT_FALSE(map.IsWall(k.c, k.r)) << k.c << "," << k.r;
        EXPECT_FALSE(map.IsFloor(k.c, k.r)) << k.c << "," << k.r;
        EXPECT_EQ(map.GetCell(k.c, k.r), 0) << k.c << "," << k.r;
    }
}

TEST(TileMap, BuildsFromOtherLayouts) {
    struct Case {
        std::vector<std::string> rows;
        int width, height;
        std::vector<int> cells;  // row by row
    };
    // The first row alone sets the width. In "oo" over "o o o" the second row is cut to "o ", so
    // its first cell has only a wall above: 1 + 1 = 2.
    const Case cases[] = {
        {{"o o"}, 3, 1, {1, 0, 1}},
        // a longer row loses its extra characters
        {{"oo", "o o o"}, 2, 2, {7, 9, 2, 0}},
        // a shorter row reads as floor past its end
        {{"ooo", "o"}, 3, 2, {7, 11, 9, 2, 0, 0}},
        // a first row of length 0: no cells at all
        {{"", "ooo"}, 0, 2, {}},
        // no rows: an empty map
        {{}, 0, 0, {}},
    };
    for (const Case& k : cases) {
        TTileMap map(k.rows);
        ASSERT_EQ(map.GetWidth(), k.width);
        ASSERT_EQ(map.GetHeight(), k.height);
        for (int r = 0; r < k.height; ++r) {
            for (int c = 0; c < k.width; ++c) {
                EXPECT_EQ(map.GetCell(c, r), k.cells[static_cast<size_t>(r * k.width + c)])
                    << k.rows.size() << " rows, cell " << c << "," << r;
            }
        }
        EXPECT_FALSE(map.IsFloor(0, k.height));
        EXPECT_FALSE(map.IsWall(k.width, 0));
    }
}

TEST(TileMap, LoadingAgainReplacesTheGrid) {
    TTileMap map(MapRows);
    // The two walls touch only diagonally, which does not count, so both read 1.
    const std::vector<std::string> small = {"o ", " o"};
    map.Load(small);
    EXPECT_EQ(map.GetWidth(), 2);
    EXPECT_EQ(map.GetHeight(), 2);
    EXPECT_EQ(map.GetCell(0, 0), 1);
    EXPECT_EQ(map.GetCell(1, 1), 1);
    EXPECT_EQ(map.GetCell(5, 5), 0);
}

}  // namespace
