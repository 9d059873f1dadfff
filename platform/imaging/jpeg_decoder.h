#pragma once
// JPEG decoding on libjpeg-turbo, bounded in time and memory.
#include <cstdint>

#include "platform/imaging/byte_source.h"
#include "platform/imaging/dib_picture.h"

// Working memory that libjpeg may take for one picture (a progressive picture keeps all its
// coefficients: about 2 bytes per pixel and colour component at full resolution).
inline constexpr long JpegMemoryLimit = 256L * 1024 * 1024;
// Scans a progressive file may carry; encoders use about ten.
inline constexpr int JpegMaxScans = 64;
// Pixels per byte of file beyond which a picture is refused before decoding: every complete
// Huffman-coded picture spends at least one bit on each 8 x 8 block, so only damaged files (or
// arithmetic-coded ones of extreme compression) are this small.
inline constexpr uint64_t JpegMaxPixelsPerByte = 1024;

// Decodes the JPEG picture in Source at full size: colour pictures to 24-bit rows of blue, green,
// red; grayscale pictures to 8-bit rows with a 256-entry gray colour table. Rows are stored
// top-down. Libjpeg's warnings count as errors. Throws EImageError naming the source for a file
// that cannot be decoded, a CMYK or otherwise unsupported picture, a picture beyond the limits of
// image_limits.h, more scans than JpegMaxScans or more memory than JpegMemoryLimit.
TDibPicture DecodeJpeg(TByteSource& Source);
