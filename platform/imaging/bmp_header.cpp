/*
 * Turns the first bytes of a BMP file into a TBmpLayout, refusing with EImageError what does not
 * fit. ParseBmpHeaders walks the fields strictly in file order through TFieldReader, which keeps
 * the position, so a field that is not wanted still has to be skipped. Each size is checked
 * against the file before the fields it covers are read. The later steps build on the earlier
 * ones: the bit count and compression decide the masks, the masks decide where the headers end,
 * and that end bounds the colour table and the pixel data.
 */
#include "platform/imaging/bmp_header.h"

#include <algorithm>
#include <cstdio>

#include "platform/imaging/bitfields.h"
#include "platform/imaging/image_error.h"
#include "platform/imaging/image_faults.h"
#include "platform/imaging/image_limits.h"

namespace {

constexpr uint32_t FileHeaderSize = 14;

// Reads little-endian fields one after the other. The caller has checked that the file holds
// them.
class TFieldReader {
  public:
    explicit TFieldReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // Puts the value together byte by byte, so the result does not depend on the byte order or
    // alignment rules of the machine: bytes 0x28 0x00 give 0x0028.
    uint16_t U16() {
        const uint16_t v = static_cast<uint16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8));
        at_ += 2;
        return v;
    }
    uint32_t U32() {
        // The low half is read in a statement of its own because C++ does not fix the order in
        // which the operands of | are evaluated; two U16 calls in one expression could swap the
        // halves.
        const uint32_t low = U16();
        return low | (uint32_t{U16()} << 16);
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    void Skip(size_t bytes) { at_ += bytes; }

  private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

bool IsKnownHeaderSize(uint32_t size) {
    return size == 12 || size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// A BMP whose compression field says it wraps a whole JPEG or PNG file (BI_JPEG, BI_PNG) has no
// pixels of its own, and usually a bit count of 0: it is refused for what it holds before its
// other fields are judged.
void RefuseWrappedPicture(uint32_t compression, const std::string& name) {
    if (compression == BI_JPEG) {
        throw EImageError(name,
                          "holds a JPEG picture inside the BMP (compression 4), which is not "
                          "supported");
    }
    if (compression == BI_PNG) {
        throw EImageError(name,
                          "holds a PNG picture inside the BMP (compression 5), which is not "
                          "supported");
    }
}

// Checks that the compression and the bit count go together. It needs BitCount and TopDown already
// set, and it leaves only the four BI_ values named in TBmpLayout.
void CheckCompression(const TBmpLayout& l, const std::string& name) {
    switch (l.Compression) {
        case BI_RGB:
            return;
        case BI_RLE8:
        case BI_RLE4: {
            const int32_t wanted = l.Compression == BI_RLE8 ? 8 : 4;
            const char* kind = l.Compression == BI_RLE8 ? "BI_RLE8" : "BI_RLE4";
            if (l.BitCount != wanted) {
                throw EImageError(name, std::string(kind) + " compression needs " +
                                            Decimal(wanted) + " bits per pixel, not " +
                                            Decimal(l.BitCount));
            }
            if (l.TopDown) {
                throw EImageError(
                    name,
                    std::string(kind) + " pictures cannot be stored top-down (negative height)");
            }
            return;
        }
        case BI_BITFIELDS:
            if (l.BitCount != 16 && l.BitCount != 32) {
                throw EImageError(name,
                                  "BI_BITFIELDS compression needs 16 or 32 bits per pixel, "
                                  "not " +
                                      Decimal(l.BitCount));
            }
            return;
        default:
            throw EImageError(name, "compression " + Decimal(l.Compression) + " is not supported");
    }
}

}  // namespace

TBmpLayout ParseBmpHeaders(std::span<const uint8_t> Head, uint64_t FileSize,
                           const std::string& Name) {
    // The 4 extra bytes are the size field of the info header, so the signature, the pixel offset
    // and that size can be read before more is known about the file.
    if (FileSize < FileHeaderSize + 4) {
        throw EImageError(Name,
                          "is " + Decimal(FileSize) + " bytes long, too short for a BMP file");
    }
    if (Head[0] != 'B' || Head[1] != 'M') {
        char text[64];
        std::snprintf(text, sizeof text, "is not a BMP file (it starts with 0x%02X 0x%02X)",
                      Head[0], Head[1]);
        throw EImageError(Name, text);
    }
    TBmpLayout l;
    TFieldReader fields(Head);
    fields.Skip(2 + 4 + 4);  // "BM", the file size and two reserved words: not needed
    const uint32_t pixelOffset = fields.U32();
    l.HeaderSize = fields.U32();
    if (!IsKnownHeaderSize(l.HeaderSize)) {
        throw EImageError(Name, "has an info header of " + Decimal(l.HeaderSize) +
                                    " bytes; known sizes are 12, 40, 52, 56, 108 and 124");
    }
    // Covers the field reads below up to the end of the info header. A 40-byte header needs a file
    // of at least 54 bytes.
    if (FileSize < FileHeaderSize + l.HeaderSize) {
        throw EImageError(Name, "info header ends after " + Decimal(FileSize - FileHeaderSize) +
                                    " of " + Decimal(l.HeaderSize) + " bytes");
    }
    const bool core = l.HeaderSize == 12;
    // Held in 64 bits because a Windows header may give -2147483648, whose negation does not fit
    // in 32 bits.
    int64_t height = 0;
    uint32_t colorsUsed = 0;
    if (core) {
        // The core header has unsigned 16-bit sizes, so its height cannot be negative and its
        // pictures are bottom-up.
        l.Width = fields.U16();
        height = fields.U16();
        fields.Skip(2);  // planes
        l.BitCount = fields.U16();
        l.Compression = BI_RGB;
        l.TableEntrySize = 3;
        if (l.BitCount != 1 && l.BitCount != 4 && l.BitCount != 8 && l.BitCount != 24) {
            throw EImageError(Name, "bit count " + Decimal(l.BitCount) +
                                        " is not 1, 4, 8 or 24, the depths of an OS/2 core header");
        }
    } else {
        l.Width = fields.I32();
        height = fields.I32();
        fields.Skip(2);  // planes
        l.BitCount = fields.U16();
        l.Compression = fields.U32();
        fields.Skip(4 + 4 + 4);  // image size, horizontal and vertical resolution
        colorsUsed = fields.U32();
        fields.Skip(4);  // important colours
        // Comes before the bit count check, which would otherwise refuse a bit count of 0 with a
        // less helpful message.
        RefuseWrappedPicture(l.Compression, Name);
        if (l.BitCount != 1 && l.BitCount != 4 && l.BitCount != 8 && l.BitCount != 16 &&
            l.BitCount != 24 && l.BitCount != 32) {
            throw EImageError(Name,
                              "bit count " + Decimal(l.BitCount) + " is not 1, 4, 8, 16, 24 or 32");
        }
    }
    l.TopDown = height < 0;
    // Judges the magnitude while it is still 64 bits wide; the narrowing to Height comes
    // afterwards.
    CheckImageSize(l.Width, l.TopDown ? -height : height, Name);
    l.Height = static_cast<int32_t>(l.TopDown ? -height : height);
    CheckCompression(l, Name);

    // Colour masks: inside the larger headers, after the 40-byte one.
    uint64_t headersEnd = FileHeaderSize + l.HeaderSize;
    if (l.Compression == BI_BITFIELDS) {
        if (l.HeaderSize == 40) {
            // Masks after a 40-byte header lie outside HeaderSize, so they move the end of the
            // headers from byte 54 to byte 66 and need a size check of their own.
            headersEnd += 12;
            if (FileSize < headersEnd) {
                throw EImageError(Name, "colour masks end after " +
                                            Decimal(FileSize - (headersEnd - 12)) + " of 12 bytes");
            }
        }
        // The fields go on where the 40-byte header ends, inside a larger header or after it.
        l.Masks.Red = fields.U32();
        l.Masks.Green = fields.U32();
        l.Masks.Blue = fields.U32();
        // A fourth mask exists only in headers of 56 bytes or more; with 40 or 52 bytes the next
        // field would belong to something else, so alpha stays empty.
        l.Masks.Alpha = l.HeaderSize >= 56 ? fields.U32() : 0;
        CheckColorMasks(l.Masks, l.BitCount, Name);
    } else if (l.BitCount == 16) {
        l.Masks = Masks555;
    } else if (l.BitCount == 32) {
        l.Masks = Masks888;
    }

    l.TableOffset = headersEnd;
    l.PixelOffset = pixelOffset;
    // Besides refusing overlapping data, this keeps the subtraction for room below from wrapping
    // around, as both values are unsigned.
    if (l.PixelOffset < headersEnd) {
        throw EImageError(Name, "pixel data offset " + Decimal(l.PixelOffset) +
                                    " lies inside the headers, which end at byte " +
                                    Decimal(headersEnd));
    }
    // An offset equal to the file size passes here. The reader subtracts this offset from the file
    // size and relies on it not being larger.
    if (l.PixelOffset > FileSize) {
        throw EImageError(Name, "pixel data offset " + Decimal(l.PixelOffset) +
                                    " lies past the end of the file (" + Decimal(FileSize) +
                                    " bytes)");
    }
    if (l.BitCount <= 8) {
        // The table holds what the header declares, at most one entry per possible pixel value,
        // and ends where the pixel data begins: files with a short table rely on that.
        const uint32_t possible = 1u << l.BitCount;
        // A count of 0 stands for a full table, and a count above the possible values is cut to
        // them: at 4 bits both 0 and 300 give 16.
        const uint32_t declared =
            (colorsUsed == 0 || colorsUsed > possible) ? possible : colorsUsed;
        // Whole entries that fit before the pixels. With headers ending at byte 54 and pixels at
        // byte 1054, 4-byte entries give 1000 / 4 = 250, so a declared 256 is cut to 250.
        const uint64_t room = (l.PixelOffset - headersEnd) / l.TableEntrySize;
        l.TableEntries = static_cast<uint32_t>(std::min<uint64_t>(declared, room));
        if (l.TableEntries == 0) {
            throw EImageError(Name, "has no colour table, which a picture of " +
                                        Decimal(l.BitCount) + " bits per pixel needs");
        }
    }
    return l;
}
