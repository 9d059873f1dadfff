#pragma once
// The bitmap object records and queries that the loader reads a bitmap through, with their Windows
// names: GetObject fills a DIBSECTION (bit count, row layout, colour masks), GetPaletteEntries
// reads the colour table as PALETTEENTRY records.
#include <cstdint>

#include "platform/windows/win_types.h"

struct TBitmapHandle;
struct TPaletteHandle;
using HBITMAP = TBitmapHandle*;
using HPALETTE = TPaletteHandle*;

inline constexpr DWORD BI_RGB = 0;
inline constexpr DWORD BI_RLE8 = 1;
inline constexpr DWORD BI_RLE4 = 2;
inline constexpr DWORD BI_BITFIELDS = 3;
inline constexpr DWORD BI_JPEG = 4;  // the pixels are a whole JPEG file
inline constexpr DWORD BI_PNG = 5;   // the pixels are a whole PNG file

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;  // bytes per stored row, a multiple of 4
    WORD bmPlanes;
    WORD bmBitsPixel;
    void* bmBits;  // the stored row with the lowest address
};

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;  // negative for rows stored top-down
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

struct DIBSECTION {
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3];  // red, green and blue masks of 16- and 32-bit pictures
    HANDLE dshSection;
    DWORD dsOffset;
};

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

// Fills Buffer with the DIBSECTION of Bitmap when Size allows one, else with its BITMAP when
// Size allows that; returns the number of bytes written, 0 for a nil handle or a smaller Size.
int GetObject(HBITMAP Bitmap, int Size, void* Buffer);

// Copies up to Count colour-table entries, starting at entry Start, into Entries and returns how
// many were copied. With nil Entries, returns the number of entries in the table.
UINT GetPaletteEntries(HPALETTE Palette, UINT Start, UINT Count, PALETTEENTRY* Entries);
