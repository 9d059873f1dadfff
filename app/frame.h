#pragma once
// The frame routine: the scene state, its constants, and RenderFrame, which the main form's timer
// runs on every tick: set-up on the first tick, then the whole scene drawn in passes (floor,
// shadows, wall bases, player, wall tops), then the player moved by the arrow keys.
#include <cstdint>

#include "app/tile_map.h"
#include "gfx/gfx_device.h"
#include "gfx/gfx_types.h"

inline constexpr int32_t CellSize = 24;   // pixels per cell, both axes
inline constexpr int32_t FloorTile = 16;  // plain floor in the sheet's top row
inline constexpr TArgb BackgroundColor = 0xFF200080;
inline constexpr TArgb ShadowColor = 0xFF000000;
inline constexpr TArgb PlayerColor = 0xFF4060FF;
inline constexpr int32_t PlayerStep = 2;      // pixels per tick on each moving axis
inline constexpr int32_t PlayerHalfSize = 9;  // half the collision box
inline constexpr int32_t PlayerStartX = 320;
inline constexpr int32_t PlayerStartY = 240;
inline constexpr const char* TilesFileName = "./tiles.bmp";

// The scene state. The player's position is the centre of its collision box and the light.
extern int32_t PlayerX;
extern int32_t PlayerY;
extern TTileMap* Map;          // built on the first tick, kept for the run
extern bool FirstFrame;        // true until the first tick's set-up has finished
extern PTextureInfo TilesTex;  // the tile sheet; nil when it could not be loaded
extern TGfxDevice* Device;     // set once by the main form when it is shown

// One tick: set-up (first tick only), the frame, then movement. When the set-up got no tile sheet
// (missing, or no texture made of it), the first tick ends by saying so once through the
// application's error report: which file, in which folder, and where to start the game from.
void RenderFrame();

// True when the player's 18 x 18 collision box centred on (X, Y) lies on floor cells only.
bool CanStand(int32_t X, int32_t Y);

// Puts the scene back as it is before the first tick: the player at its start, no map, no tile
// sheet (a loaded one is freed through Device), FirstFrame set. Device is left as it is. For
// tests; the program never calls it.
void ResetScene();
