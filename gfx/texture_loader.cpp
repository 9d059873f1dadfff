#include "gfx/texture_loader.h"

#include <array>
#include <cstring>

#include "platform/imaging/bitmap.h"
#include "platform/imaging/jpeg_image.h"
#include "platform/imaging/png_image.h"
#include "util/files.h"
#include "util/strings.h"

namespace {

// The colour key: every pixel of the 32-bit picture becomes transparent when its colour is the key
// and opaque otherwise, keeping its colour either way.
void ApplyColorKey(TBitmap& bitmap, TArgb colorKey) {
    bitmap.SetPixelFormat(pf32bit);
    const uint32_t key = colorKey & 0x00FFFFFFu;
    const int32_t height = bitmap.Height();
    const int32_t width = bitmap.Width();
    for (int32_t row = 0; row < height; ++row) {
        uint8_t* line = bitmap.ScanLine(row);
        for (int32_t x = 0; x < width; ++x) {
            uint32_t p;
            std::memcpy(&p, line + 4 * x, 4);
            p = (p & 0x00FFFFFFu) == key ? (p & 0x00FFFFFFu) : (p | 0xFF000000u);
            std::memcpy(line + 4 * x, &p, 4);
        }
    }
}

// The colour table of an 8-bit picture as opaque ARGB values. Entries the picture's table does not
// have stay opaque black.
void ReadPaletteTable(TBitmap& bitmap, std::array<TArgb, 256>& table) {
    std::array<PALETTEENTRY, 256> entries{};
    GetPaletteEntries(bitmap.Palette(), 0, 256, entries.data());
    for (size_t i = 0; i < table.size(); ++i) {
        const PALETTEENTRY& e = entries[i];
        table[i] = 0xFF000000u | (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
    }
}

}  // namespace

int32_t GetBitDepth(TBitmap& Bitmap) {
    DIBSECTION section{};
    GetObject(Bitmap.Handle(), sizeof section, &section);
    int32_t depth = section.dsBmih.biBitCount;
    if (depth == 16 && section.dsBitfields[0] == 0x7C00) depth = 15;
    return depth;
}

PTextureInfo LoadTextureEx(TGfxDevice& Device, const std::string& FileName, bool UseColorKey,
                           TArgb ColorKey) {
    // Nothing made yet: no texture, no palette, and 32 bits unless the picture says otherwise.
    PTextureInfo result = nullptr;
    const TArgb* palette = nullptr;
    int32_t bitDepth = 32;
    std::array<TArgb, 256> table{};

    // A file that is missing or cannot be used ends the load before anything is made.
    if (!FileExists(FileName)) return result;

    // The bitmap, and the JPEG or PNG image below, are released on every way out of their scope.
    TBitmap bitmap;

    // Decoding by the lower-cased extension: ".jpg" files through the JPEG image, ".png" files
    // through the PNG image (32 bits with their alpha), every other file as BMP.
    const std::string extension = LowerCase(ExtractFileExt(FileName));
    if (extension == ".jpg") {
        TJPEGImage jpeg;
        jpeg.LoadFromFile(FileName);
        bitmap.Assign(jpeg);
    } else if (extension == ".png") {
        TPNGImage png;
        png.LoadFromFile(FileName);
        bitmap.Assign(png);
    } else {
        bitmap.LoadFromFile(FileName);
    }

    if (UseColorKey) {
        // With the key, the picture goes to the device at 32 bits with the key's pixels clear.
        ApplyColorKey(bitmap, ColorKey);
    } else {
        // Without it, the picture keeps its own depth, and 8-bit pictures bring their colour
        // table. Pictures of 1 and 4 bits, which WriteTexture has no conversion for, are
        // expanded to 8 bits with the same colour table first.
        bitDepth = GetBitDepth(bitmap);
        if (bitDepth == 1 || bitDepth == 4) {
            bitmap.SetPixelFormat(pf8bit);
            bitDepth = GetBitDepth(bitmap);
        }
        if (bitDepth == 8) {
            ReadPaletteTable(bitmap, table);
            palette = table.data();
        }
    }

    // The texture, of the picture's size; a device that makes none ends the load with nil.
    result = Device.CreateTexture(bitmap.Width(), bitmap.Height());
    if (result == nullptr) return nullptr;

    // The pixels, from the top row, at the signed row distance of the bitmap's storage, taken
    // as a number: for a picture of one row, ScanLine(1) is only an address.
    const uint8_t* row0 = bitmap.ScanLine(0);
    const uint8_t* row1 = bitmap.ScanLine(1);
    const auto pitch =
        static_cast<int32_t>(reinterpret_cast<intptr_t>(row1) - reinterpret_cast<intptr_t>(row0));
    Device.WriteTexture(result, row0, bitmap.Width(), bitmap.Height(), bitDepth, pitch, palette);

    // The texture now belongs to the caller; the bitmap goes with this scope.
    return result;
}

PTextureInfo LoadTexture(TGfxDevice& Device, const std::string& FileName) {
    return LoadTextureEx(Device, FileName, false, 0);
}
