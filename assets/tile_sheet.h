#pragma once
// The tile sheet of the maze: 24 x 24 tiles in two rows, 18 tiles wide (432 x 48).
//   row 0, tiles 0-15: the top layer of a wall, drawn one cell above it: its cap, the stone seen
//                      from above. Tile n is for the wall whose neighbour bits are n (1 above,
//                      2 right, 4 below, 8 left): outlines on the open sides, none where it joins.
//   row 0, tile 16:    plain floor; tile 17: floor with a wall on its right (shaded toward it).
//   row 1, tiles 0-15: the base layer, drawn in the wall's own cell: the brick face of a wall with
//                      no wall below; under a wall below it is covered, and continues the cap.
//   row 1, tiles 16, 17: unused; copies of the floor.
// Alpha: the open sides of a cap over the floor (no wall above) have a soft rim, from alpha 1 at
// the outline to opaque four pixels in; its rounded back corners are transparent (alpha 0)
// outside the rounding. Everything else is opaque: a cap with a wall above it (it lies over that
// wall's base, so a rim there would show the wall through itself), the floor, the faces, and the
// bases under a wall below.
#include <cstdint>

#include "assets/bmp_file.h"

inline constexpr int32_t TileSize = 24;
inline constexpr int32_t SheetColumns = 18;
inline constexpr int32_t SheetRows = 2;

// Neighbour bits of a wall cell.
inline constexpr int32_t WallAbove = 1;
inline constexpr int32_t WallRight = 2;
inline constexpr int32_t WallBelow = 4;
inline constexpr int32_t WallLeft = 8;

TRgbaImage DrawTileSheet();
