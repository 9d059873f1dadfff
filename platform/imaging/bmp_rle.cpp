#include "platform/imaging/bmp_rle.h"

#include <algorithm>

#include "platform/imaging/image_error.h"
#include "platform/imaging/image_faults.h"

namespace {

// Writes colour indices into the rows of a bottom-up picture, counting rows from the bottom as
// the codes do. Each index must name an entry of the colour table.
class TIndexWriter {
  public:
    TIndexWriter(TDibPicture& p, const std::string& name)
        : picture_(p), name_(name), four_(p.BitCount == 4), entries_(p.ColorTable.size()) {}
    void Put(int64_t x, int64_t y, uint8_t index) {
        if (index >= entries_) {
            throw EImageError(name_,
                              ColourOutsideTable(x, picture_.Height - 1 - y, index, entries_));
        }
        uint8_t* row = picture_.Bits.data() + static_cast<size_t>(y) * picture_.Stride;
        if (!four_) {
            row[x] = index;
        } else if (x % 2 == 0) {
            row[x / 2] = static_cast<uint8_t>((row[x / 2] & 0x0F) | (index << 4));
        } else {
            row[x / 2] = static_cast<uint8_t>((row[x / 2] & 0xF0) | (index & 0x0F));
        }
    }

  private:
    TDibPicture& picture_;
    const std::string& name_;
    bool four_;
    size_t entries_;
};

}  // namespace

uint64_t MaxRleBytes(const TDibPicture& Picture) {
    // Moving one pixel at a time by the 4-byte delta code is the costliest way through a row.
    const uint64_t w = static_cast<uint64_t>(Picture.Width);
    const uint64_t h = static_cast<uint64_t>(Picture.Height);
    return 4 * w * h + 2 * h + 2;
}

void DecodeRle(std::span<const uint8_t> Data, uint64_t DataOffset, TDibPicture& Picture,
               const std::string& Name) {
    const bool four = Picture.BitCount == 4;
    const int64_t width = Picture.Width;
    const int64_t height = Picture.Height;
    TIndexWriter out(Picture, Name);
    int64_t x = 0;
    int64_t y = 0;  // row counted from the bottom
    size_t i = 0;
    const auto ends = [&] {
        return EImageError(Name, "RLE data ends after " + Decimal(Data.size()) +
                                     " bytes without the end-of-picture code");
    };
    // A run of count pixels at the current position must lie inside the current row.
    const auto checkRun = [&](size_t at, int64_t count) {
        if (y >= height) {
            throw EImageError(Name, "RLE run at byte " + Decimal(DataOffset + at) +
                                        " lies above the top row of the picture");
        }
        if (x + count > width) {
            throw EImageError(Name, "RLE run of " + Decimal(count) + " pixels at byte " +
                                        Decimal(DataOffset + at) + " goes past the end of row " +
                                        Decimal(height - 1 - y) + " (" + Decimal(width) +
                                        " pixels wide)");
        }
    };
    for (;;) {
        if (Data.size() - i < 2) throw ends();
        const size_t at = i;
        const uint8_t count = Data[i];
        const uint8_t value = Data[i + 1];
        i += 2;
        if (count > 0) {  // a run of one colour (RLE4: two alternating colours)
            checkRun(at, count);
            for (int k = 0; k < count; ++k) {
                const uint8_t index = !four ? value : (k % 2 == 0 ? value >> 4 : value & 0x0F);
                out.Put(x + k, y, index);
            }
            x += count;
            continue;
        }
        switch (value) {
            case 0:  // end of line
                x = 0;
                ++y;
                if (y > height) {
                    throw EImageError(Name, "end-of-line code at byte " + Decimal(DataOffset + at) +
                                                " lies above the top row of the picture");
                }
                break;
            case 1:  // end of picture
                return;
            case 2: {  // move right and up
                if (Data.size() - i < 2) throw ends();
                const int64_t dx = Data[i];
                const int64_t dy = Data[i + 1];
                i += 2;
                if (x + dx > width || y + dy >= height) {
                    throw EImageError(Name, "RLE move by (" + Decimal(dx) + ", " + Decimal(dy) +
                                                ") at byte " + Decimal(DataOffset + at) +
                                                " leaves the picture");
                }
                x += dx;
                y += dy;
                break;
            }
            default: {  // value literal pixels, padded to an even number of bytes
                const size_t bytes = four ? (value + 1u) / 2 : value;
                if (Data.size() - i < bytes) throw ends();
                checkRun(at, value);
                for (int k = 0; k < value; ++k) {
                    const uint8_t b = Data[i + (four ? k / 2 : k)];
                    const uint8_t index = !four ? b : (k % 2 == 0 ? b >> 4 : b & 0x0F);
                    out.Put(x + k, y, index);
                }
                x += value;
                i += std::min(bytes + (bytes & 1), Data.size() - i);
                break;
            }
        }
    }
}
