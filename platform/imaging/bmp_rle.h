#pragma once
// The run-length codes of BI_RLE8 and BI_RLE4 pictures.
#include <cstdint>
#include <span>
#include <string>

#include "platform/imaging/dib_picture.h"

// Decodes Data, the compressed pixels that start at byte DataOffset of the file, into Picture:
// an 8-bit (BI_RLE8) or 4-bit (BI_RLE4) bottom-up picture whose zeroed storage is allocated.
// Pixels that the codes skip keep colour 0. Throws EImageError naming Name for a run or a move
// that leaves the picture, a colour beyond the picture's colour table, and data that ends before
// the end-of-picture code.
void DecodeRle(std::span<const uint8_t> Data, uint64_t DataOffset, TDibPicture& Picture,
               const std::string& Name);

// The most bytes a valid stream for Picture can take; the reader reads no more than that.
uint64_t MaxRleBytes(const TDibPicture& Picture);
