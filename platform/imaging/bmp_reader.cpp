/*
 * Reads a BMP picture from a byte source into a TDibPicture. ReadBmp has the headers parsed first,
 * then fills in the shape, the masks and the colour table, and last the pixels, either straight
 * from the file or through the RLE decoder. The table has to be in place before the pixels,
 * because colour indices are checked against its size. Pictures with masks the device does not
 * take are converted at the end.
 */
#include "platform/imaging/bmp_reader.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "platform/imaging/bitfields.h"
#include "platform/imaging/bmp_header.h"
#include "platform/imaging/bmp_rle.h"
#include "platform/imaging/image_error.h"
#include "platform/imaging/image_faults.h"
#include "platform/imaging/pixel_convert.h"

namespace {

std::vector<PALETTEENTRY> ReadColorTable(TByteSource& source, const TBmpLayout& l) {
    // Room for the largest table: ParseBmpHeaders allows at most 256 entries, of 3 or 4 bytes
    // each.
    std::array<uint8_t, 256 * 4> raw{};
    const size_t bytes = size_t{l.TableEntries} * l.TableEntrySize;
    const size_t got = source.ReadAt(l.TableOffset, std::span(raw).first(bytes));
    if (got < bytes) {
        throw EImageError(source.Name(), "colour table ends after " + Decimal(got) + " of " +
                                             Decimal(bytes) + " bytes");
    }
    std::vector<PALETTEENTRY> table(l.TableEntries);
    for (size_t i = 0; i < table.size(); ++i) {
        const uint8_t* e = raw.data() + i * l.TableEntrySize;  // blue, green, red[, reserved]
        // The file stores blue first and PALETTEENTRY red first, so the order is turned round; a
        // fourth byte in the file is dropped.
        table[i] = PALETTEENTRY{e[2], e[1], e[0], 0};
    }
    return table;
}

void ReadUncompressed(TByteSource& source, const TBmpLayout& l, TDibPicture& p) {
    const uint64_t needed = StrideOf(p.Width, p.BitCount) * uint64_t(p.Height);
    const uint64_t available = source.Size() - l.PixelOffset;
    const auto ends = [&](uint64_t got) {
        return EImageError(source.Name(), "pixel data ends after " + Decimal(got) + " of " +
                                              Decimal(needed) + " bytes");
    };
    // Checked before allocating, so a small file that declares a huge picture fails without taking
    // the memory. The check after the read covers a source that delivers less than its size
    // promised.
    if (available < needed) throw ends(available);
    AllocatePixels(p, source.Name());
    const size_t got = source.ReadAt(l.PixelOffset, p.Bits.span());
    if (got < needed) throw ends(got);
}

void ReadRle(TByteSource& source, const TBmpLayout& l, TDibPicture& p) {
    // Data after the longest valid stream is left unread, so trailing bytes in the file cost no
    // memory.
    const uint64_t length = std::min(source.Size() - l.PixelOffset, MaxRleBytes(p));
    std::vector<uint8_t> data;
    try {
        data.resize(length);
    } catch (const std::bad_alloc&) {
        throw EImageError(source.Name(),
                          "not enough memory for " + Decimal(length) + " bytes of RLE data");
    }
    // Shrinks to what was really read, so that the decoder reports a short read as missing data
    // instead of decoding the zeros of the buffer.
    data.resize(source.ReadAt(l.PixelOffset, data));
    AllocatePixels(p, source.Name());
    DecodeRle(data, l.PixelOffset, p, source.Name());
}

// Every pixel of a picture with a short colour table must name an entry of the table.
void CheckColorIndices(const TDibPicture& p, const std::string& name) {
    const size_t entries = p.ColorTable.size();
    // With a full table no index can be out of range, which spares the scan: 4-bit pixels reach 15
    // at most, and 16 entries cover that.
    if (entries >= (size_t{1} << p.BitCount)) return;
    for (int32_t y = 0; y < p.Height; ++y) {
        const uint8_t* row = p.Row(y);
        for (int32_t x = 0; x < p.Width; ++x) {
            const uint8_t index = IndexAt(row, x, p.BitCount);
            if (index >= entries) {
                throw EImageError(name, ColourOutsideTable(x, y, index, entries));
            }
        }
    }
}

// Pictures of colour masks the device does not take as they are become 32-bit pictures.
bool IsPassedOnLayout(const TDibPicture& p) {
    return (p.BitCount != 16 && p.BitCount != 32) || IsDeviceLayout(p.Masks, p.BitCount);
}

}  // namespace

TDibPicture ReadBmp(TByteSource& Source) {
    const std::string& name = Source.Name();
    std::array<uint8_t, BmpHeadBytes> head{};
    const size_t headBytes = static_cast<size_t>(std::min<uint64_t>(Source.Size(), head.size()));
    const size_t got = Source.ReadAt(0, std::span(head).first(headBytes));
    // After a short read the parser is told that the file ends where the bytes did; its size
    // checks then keep it from reading past the end of the span.
    const TBmpLayout l =
        ParseBmpHeaders(std::span(head).first(got), got < headBytes ? got : Source.Size(), name);

    TDibPicture p;
    p.Width = l.Width;
    p.Height = l.Height;
    p.TopDown = l.TopDown;
    p.BitCount = l.BitCount;
    p.Masks = l.Masks;
    if (l.TableEntries > 0) p.ColorTable = ReadColorTable(Source, l);
    if (l.Compression == BI_RLE8 || l.Compression == BI_RLE4) {
        ReadRle(Source, l, p);  // checks the colours as it decodes them
    } else {
        ReadUncompressed(Source, l, p);
        if (p.BitCount <= 8) CheckColorIndices(p, name);
    }
    // Replaces the picture as a whole, so its bit count and masks change together with its pixels.
    if (!IsPassedOnLayout(p)) p = ConvertTo32(p, name);
    return p;
}
