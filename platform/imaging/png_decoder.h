#pragma once
// PNG decoding on libspng, bounded in time and memory.
#include <cstddef>

#include "platform/imaging/byte_source.h"
#include "platform/imaging/dib_picture.h"

// Memory that the chunks beside the picture may take (text, colour profiles, ...), inflated, and
// the largest single chunk. A file that needs more is refused.
inline constexpr size_t PngChunkCacheLimit = size_t{4} << 20;
inline constexpr size_t PngChunkSizeLimit = size_t{4} << 20;

// Decodes the PNG picture in Source, any colour type, bit depth and interlacing the standard
// allows, into 32-bit rows of blue, green, red and straight (not premultiplied) alpha, top-down.
// 16-bit samples are rounded to 8 bits, fewer than 8 bits scaled to the full range; a tRNS chunk
// gives palette entries their alpha and makes its colour key transparent; colours are the
// file's samples with no gamma or colour-profile correction. Ancillary chunks are skipped. Throws
// EImageError naming the source for a file that is not a whole, intact PNG picture, a side
// beyond kMaxTextureSide (image_limits.h), more pixels than its compressed bytes could hold, or
// chunks beyond the limits above.
TDibPicture DecodePng(TByteSource& Source);
