/*
 * Turns rows of text into one row-major block of cells in two passes: the first marks walls with
 * 1, the second replaces each mark with its neighbour code. Lookups check the bounds first, so a
 * cell outside the grid is neither wall nor floor.
 */
#include "app/tile_map.h"

#include <limits>
#include <new>

#include "util/memory.h"

TTileMap::TTileMap(std::span<const std::string> Rows) {
    Load(Rows);
}

TTileMap::~TTileMap() {
    FreeMem(Cells);
}

void TTileMap::Load(std::span<const std::string> Rows) {
    FreeMem(Cells);
    // Cleared before anything below can throw, so a failed load leaves an empty map and no
    // dangling pointer.
    Cells = nullptr;
    Width = Height = Stride = 0;
    if (Rows.empty()) return;

    const size_t width = Rows[0].size();
    const size_t height = Rows.size();
    constexpr size_t kMax = std::numeric_limits<int32_t>::max();
    // Dividing the limit keeps the check itself from overflowing; the product times 4 must fit the
    // int32_t passed to AllocZero.
    if (width > kMax || height > kMax || (width != 0 && height > kMax / 4 / width)) {
        throw std::bad_alloc();
    }
    Cells = static_cast<int32_t*>(AllocZero(static_cast<int32_t>(width * height * 4)));
    Width = static_cast<int32_t>(width);
    Height = static_cast<int32_t>(height);
    Stride = Width;

    for (int32_t r = 0; r < Height; ++r) {
        const std::string& row = Rows[static_cast<size_t>(r)];
        for (int32_t c = 0; c < Width && static_cast<size_t>(c) < row.size(); ++c) {
            Cells[c + r * Stride] = row[static_cast<size_t>(c)] == ' ' ? 0 : 1;
        }
    }
    // IsWall asks only whether a value is non-zero, so rewriting in place is order independent.
    for (int32_t r = 0; r < Height; ++r) {
        for (int32_t c = 0; c < Width; ++c) {
            int32_t& cell = Cells[c + r * Stride];
            if (cell > 0) {
                // A wall with walls only to its right and below becomes 1 + 2 + 4 = 7; an isolated
                // one stays 1.
                cell = 1 + (IsWall(c, r - 1) ? 1 : 0) + (IsWall(c + 1, r) ? 2 : 0) +
                       (IsWall(c, r + 1) ? 4 : 0) + (IsWall(c - 1, r) ? 8 : 0);
            }
        }
    }
}

bool TTileMap::IsWall(int32_t Column, int32_t Row) const {
    return Inside(Column, Row) && Cells[Column + Row * Stride] != 0;
}

bool TTileMap::IsFloor(int32_t Column, int32_t Row) const {
    // Not the negation of IsWall: both are false outside the grid, which is how CanStand refuses
    // positions beyond the edge.
    return Inside(Column, Row) && Cells[Column + Row * Stride] == 0;
}

int32_t TTileMap::GetCell(int32_t Column, int32_t Row) const {
    return Inside(Column, Row) ? Cells[Column + Row * Stride] : 0;
}
