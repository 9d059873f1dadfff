/*
 * Holds one decoded picture through a shared pointer and answers for its format, rows and device
 * handles. Assign only shares the source's picture, and a copy is made when ScanLine first hands
 * out a writable row. SetPixelFormat puts a newly converted picture in place of the old one, so
 * row addresses and handles obtained earlier do not belong to the new picture.
 */
#include "platform/imaging/bitmap.h"

#include <algorithm>
#include <stdexcept>

#include "platform/imaging/bmp_reader.h"
#include "platform/imaging/image_error.h"
#include "platform/imaging/pixel_convert.h"

TBitmap::TBitmap() : TPictureFile(ReadBmp, TPictureKind::Bmp) {}
TBitmap::~TBitmap() = default;

void TBitmap::Assign(const TPictureFile& Source) {
    picture_ = Source.DecodedPicture();
    name_ = Source.SourceName();
}

TPixelFormat TBitmap::PixelFormat() const {
    if (!picture_) return pfDevice;
    switch (picture_->BitCount) {
        case 1:
            return pf1bit;
        case 4:
            return pf4bit;
        case 8:
            return pf8bit;
        case 16:
            // Both 16-bit formats have the same bit count, so the red mask tells them apart.
            return picture_->Masks.Red == Masks555.Red ? pf15bit : pf16bit;
        case 24:
            return pf24bit;
        case 32:
            return pf32bit;
        default:
            return pfCustom;
    }
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
    if (!picture_ || Value == PixelFormat()) return;
    if (Value == pf32bit) {
        picture_ = std::make_shared<TDibPicture>(ConvertTo32(*picture_, name_));
    } else if (Value == pf8bit && picture_->BitCount < 8) {
        picture_ = std::make_shared<TDibPicture>(ExpandTo8(*picture_, name_));
    } else {
        throw EImageError(name_, "converting a " + std::to_string(picture_->BitCount) +
                                     "-bit picture to pixel format " + std::to_string(Value) +
                                     " is not supported");
    }
}

uint8_t* TBitmap::ScanLine(int32_t Row) {
    // The upper bound is at least 2, so a one-row picture admits rows 0 and 1, while a five-row
    // picture admits 0 to 4.
    if (!picture_ || Row < 0 || Row >= std::max(picture_->Height, 2)) {
        throw std::out_of_range("scan line index " + std::to_string(Row) + " out of range");
    }
    // Must come before the address is taken: the caller may write through it, and a copy made
    // afterwards would leave the address in the shared picture.
    Unshare();
    if (Row < picture_->Height) return picture_->Row(Row);
    // Row 1 of a one-row picture: one pitch on from row 0, computed as a number because no
    // storage lies there.
    const auto base = reinterpret_cast<uintptr_t>(picture_->Row(0));
    return reinterpret_cast<uint8_t*>(base + static_cast<uintptr_t>(picture_->Pitch()));
}

HBITMAP TBitmap::Handle() const {
    return picture_ ? BitmapHandleOf(picture_.get()) : nullptr;
}

HPALETTE TBitmap::Palette() const {
    return picture_ && !picture_->ColorTable.empty() ? PaletteHandleOf(picture_.get()) : nullptr;
}

void TBitmap::Unshare() {
    if (picture_ && picture_.use_count() > 1) picture_ = std::make_shared<TDibPicture>(*picture_);
}
