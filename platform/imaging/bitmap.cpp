#include "platform/imaging/bitmap.h"

#include <algorithm>
#include <stdexcept>

#include "platform/imaging/bmp_reader.h"
#include "platform/imaging/byte_source.h"
#include "platform/imaging/image_error.h"
#include "platform/imaging/jpeg_image.h"
#include "platform/imaging/pixel_convert.h"

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

void TBitmap::LoadFromFile(const std::string& FileName) {
    Picture.reset();
    Name = FileName;
    TFileSource source(FileName);
    Picture = std::make_shared<TDibPicture>(ReadBmp(source));
}

void TBitmap::LoadFromMemory(std::span<const uint8_t> Data, const std::string& Name) {
    Picture.reset();
    this->Name = Name;
    TMemorySource source(Data, Name);
    Picture = std::make_shared<TDibPicture>(ReadBmp(source));
}

void TBitmap::Assign(const TJPEGImage& Source) {
    Picture = Source.DecodedPicture();
    Name = Source.SourceName();
}

TPixelFormat TBitmap::PixelFormat() const {
    if (!Picture) return pfDevice;
    switch (Picture->BitCount) {
        case 1:
            return pf1bit;
        case 4:
            return pf4bit;
        case 8:
            return pf8bit;
        case 16:
            return Picture->Masks.Red == Masks555.Red ? pf15bit : pf16bit;
        case 24:
            return pf24bit;
        case 32:
            return pf32bit;
        default:
            return pfCustom;
    }
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
    if (!Picture || Value == PixelFormat()) return;
    if (Value == pf32bit) {
        Picture = std::make_shared<TDibPicture>(ConvertTo32(*Picture, Name));
    } else if (Value == pf8bit && Picture->BitCount < 8) {
        Picture = std::make_shared<TDibPicture>(ExpandTo8(*Picture, Name));
    } else {
        throw EImageError(Name, "converting a " + std::to_string(Picture->BitCount) +
                                    "-bit picture to pixel format " + std::to_string(Value) +
                                    " is not supported");
    }
}

uint8_t* TBitmap::ScanLine(int32_t Row) {
    if (!Picture || Row < 0 || Row >= std::max(Picture->Height, 2)) {
        throw std::out_of_range("scan line index " + std::to_string(Row) + " out of range");
    }
    Unshare();
    if (Row < Picture->Height) return Picture->Row(Row);
    // Row 1 of a one-row picture: one pitch on from row 0, computed as a number because no
    // storage lies there.
    const auto base = reinterpret_cast<uintptr_t>(Picture->Row(0));
    return reinterpret_cast<uint8_t*>(base + static_cast<uintptr_t>(Picture->Pitch()));
}

HBITMAP TBitmap::Handle() const {
    return Picture ? BitmapHandleOf(Picture.get()) : nullptr;
}

HPALETTE TBitmap::Palette() const {
    return Picture && !Picture->ColorTable.empty() ? PaletteHandleOf(Picture.get()) : nullptr;
}

void TBitmap::Unshare() {
    if (Picture && Picture.use_count() > 1) Picture = std::make_shared<TDibPicture>(*Picture);
}
