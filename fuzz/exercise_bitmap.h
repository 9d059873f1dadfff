#pragma once
// What the fuzz targets do with a picture that was read: everything the loader does with it,
// reading every byte it would pass on.
#include <cstdint>

#include "platform/imaging/bitmap.h"
#include "platform/imaging/gdi_objects.h"
#include "platform/imaging/image_error.h"

// Conversions of pictures larger than this are skipped: they only cost time.
inline constexpr int64_t FuzzMaxConvertedPixels = int64_t{1} << 20;

inline uint32_t SumRows(TBitmap& bitmap, int32_t bytesPerRow) {
    uint32_t sum = 0;
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        const uint8_t* row = bitmap.ScanLine(y);
        for (int32_t i = 0; i < bytesPerRow; ++i) sum += row[i];
    }
    return sum;
}

inline void ExerciseBitmap(TBitmap& bitmap) {
    DIBSECTION section{};
    GetObject(bitmap.Handle(), sizeof section, &section);
    PALETTEENTRY entries[256]{};
    GetPaletteEntries(bitmap.Palette(), 0, 256, entries);
    if (int64_t{bitmap.Width()} * bitmap.Height() > FuzzMaxConvertedPixels) return;
    volatile uint32_t sink = 0;
    const int64_t bits = int64_t{bitmap.Width()} * section.dsBmih.biBitCount;
    sink = sink + SumRows(bitmap, static_cast<int32_t>((bits + 7) / 8));
    try {
        if (section.dsBmih.biBitCount < 8) bitmap.SetPixelFormat(pf8bit);
        bitmap.SetPixelFormat(pf32bit);
    } catch (const EImageError&) {
        return;  // out of memory
    }
    sink = sink + SumRows(bitmap, bitmap.Width() * 4);
}
