#pragma once
// Writing PNG files (libspng's encoder): whole 32-bit pictures with alpha.
#include <cstdint>
#include <span>
#include <vector>

// The bytes of an 8-bit red-green-blue-alpha PNG file of a Width x Height picture of ARGB pixels
// (alpha in the top byte), given top row first. Throws std::invalid_argument when a side is not
// positive or Pixels does not hold Width x Height pixels, and std::runtime_error with the encoder's
// own words when it fails (in the browser, where no encoder is built in, always).
std::vector<uint8_t> EncodePng32(int32_t Width, int32_t Height, std::span<const uint32_t> Pixels);
