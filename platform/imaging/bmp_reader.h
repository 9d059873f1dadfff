#pragma once
// Our BMP reader: the headers of bmp_header.h, uncompressed pixels at 1, 4, 8, 16, 24 and 32 bits,
// BI_BITFIELDS, BI_RLE8 and BI_RLE4, bottom-up and top-down.
#include "platform/imaging/byte_source.h"
#include "platform/imaging/dib_picture.h"

// Reads the BMP picture in Source. The picture keeps the file's depth, row order, colour table
// and colour masks, and the fourth byte of 32-bit pixels, with one exception: 16- and 32-bit
// pixels whose masks are none of the layouts in dib_picture.h are unpacked to 32 bits, blue,
// green, red, alpha. RLE pictures are held uncompressed at their 8 or 4 bits. Throws EImageError
// naming the source when the file is not a BMP picture that this reader accepts.
TDibPicture ReadBmp(TByteSource& Source);
