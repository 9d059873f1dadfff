#pragma once
// JPEG decoding on libjpeg-turbo, bounded in time and memory.
#include <cstdint>

#include "platform/imaging/byte_source.h"
#include "platform/imaging/dib_picture.h"

// Working memory that libjpeg may take for one picture (a progressive picture keeps all its
// coefficients: about 2 bytes per pixel and colour component at full resolution).
inline constexpr long JpegMemoryLimit = 256L * 1024 * 1024;

// Decodes the JPEG picture in Source at full size: colour pictures to 24-bit rows of blue, green,
// red; grayscale pictures to 8-bit rows with a 256-entry gray colour table. Rows are stored
// top-down. Libjpeg's warnings count as errors. Throws EImageError naming the source for a file
// that cannot be decoded, a CMYK or otherwise unsupported picture, a picture beyond the limits of
// image_limits.h, more decoding work than its budget (jpeg_work.h) or more memory than
// JpegMemoryLimit. The work of the whole file is reckoned from its scan headers before decoding
// starts, and counted again scan by scan as the decoder goes.
TDibPicture DecodeJpeg(TByteSource& Source);
