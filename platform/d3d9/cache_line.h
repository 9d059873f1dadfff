#pragma once
// The size of the lines caches move between cores. What one thread writes often is kept on lines
// of its own (alignas(kCacheLineBytes)): two threads writing to one line, even to different bytes
// of it, stall each other while the line moves between their cores.
#include <cstddef>

namespace soft3d {

inline constexpr size_t kCacheLineBytes = 64;

}  // namespace soft3d
