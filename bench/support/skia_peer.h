#pragma once
// Skia, through the Node package @napi-rs/canvas, runs in a Node script of its own
// (bench/skia/sprites_skia.mjs). The sprite benchmark hands it the sprite lists in files, reads
// back its frames for the image check and its timings for the table. Files of one folder:
//   <list>.sprites     the list: texture and sprites (written here)
//   <list>.rgba        Skia's frame of the list, 640 x 480 RGBA (written by the script)
//   figures.txt        Skia's timings, one line per list (written by the script)
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sprite_lists.h"

// Writes list to <dir>/<list name>.sprites: int32 width, height, how it is drawn (0 opaque,
// 1 blended, 2 additive light), count; the texels
// (A8R8G8B8, rows packed); then per sprite int32 alpha, bright and the four corners as float x, y
// pairs. Throws when the file cannot be written.
void WriteSpriteListFile(const std::string& dir, const TSpriteList& list);

// Skia's frame of a list as R5G6B5 (rounded to nearest), or nothing when the script left none.
std::optional<std::vector<uint8_t>> ReadSkiaFrame565(const std::string& dir,
                                                     const std::string& list);

// Skia's figures by list: name value pairs from lines "<list> <name> <value> ...", e.g.
// "W1 wall_ms 3.2 cpu_ms 3.1" or "W5 sprites 1800 sprites_wall 1790 cpu_ms 5.0 wall_ms 5.0".
// Empty when the file is missing.
std::map<std::string, std::map<std::string, double>> ReadSkiaFigures(const std::string& dir);
