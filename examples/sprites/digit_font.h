#pragma once
// Numbers on the screen in a font of the show's own: digits of 3 x 5 blocks, each block a square
// of Pixel screen pixels, cleared onto the back buffer through the device.
#include <cstdint>

#include "gfx/gfx_device.h"
#include "gfx/gfx_types.h"

// The blocks of Digit (0-9), row by row from the top, three bits a row with the left block in
// bit 2: bit (14 - 3 * row - column) is set when the block at (column, row) is lit.
uint16_t DigitBlocks(int32_t Digit);

// Draws Value in decimal with its top-left corner at (X, Y) on a plate of PlateColor reaching
// one block beyond the digits; returns the width drawn in pixels, plate included.
int32_t DrawNumber(TGfxDevice& Device, int32_t X, int32_t Y, uint32_t Value, int32_t Pixel,
                   TArgb Color, TArgb PlateColor);
