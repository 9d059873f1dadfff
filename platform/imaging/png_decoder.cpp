#include "platform/imaging/png_decoder.h"

#include <spng.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include "platform/imaging/image_error.h"
#include "platform/imaging/image_faults.h"
#include "platform/imaging/image_limits.h"
#include "platform/imaging/picture_kind.h"
#include "platform/imaging/png_faults.h"

namespace {

// Deflate turns one byte into at most 1032 (a run of 258-byte copies, each coded in under two
// bits), so a file cannot hold more pixel bytes than 1032 times its own size.
constexpr uint64_t MostInflatedPerByte = 1032;

// The source read in blocks, so that libspng's many small reads (chunk headers, checksums) cost
// no call to the file system each. A read error is kept to be raised once libspng has returned.
class TBlockReader {
  public:
    explicit TBlockReader(TByteSource& Source) : source_(Source), block_(64 * 1024) {}

    static int Read(spng_ctx*, void* user, void* dest, size_t length) {
        return static_cast<TBlockReader*>(user)->Fill(static_cast<uint8_t*>(dest), length);
    }

    void RethrowReadError() const {
        if (error_) std::rethrow_exception(error_);
    }

  private:
    int Fill(uint8_t* dest, size_t length) {
        try {
            while (length > 0) {
                if (next_ == filled_) {
                    next_ = 0;
                    filled_ = source_.ReadAt(offset_, block_);
                    offset_ += filled_;
                    if (filled_ == 0) return SPNG_IO_EOF;
                }
                const size_t n = std::min(length, filled_ - next_);
                std::memcpy(dest, block_.data() + next_, n);
                next_ += n;
                dest += n;
                length -= n;
            }
            return 0;
        } catch (...) {
            error_ = std::current_exception();
            return SPNG_IO_ERROR;
        }
    }

    TByteSource& source_;
    std::vector<uint8_t> block_;
    uint64_t offset_ = 0;  // of the byte after the block in the source
    size_t next_ = 0;      // next byte of the block to hand out
    size_t filled_ = 0;    // bytes held in the block
    std::exception_ptr error_;
};

using TSpngContext = std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)>;

// Raises the fault of a libspng call that did not succeed.
void Check(int error, const TBlockReader& reader, const std::string& name) {
    if (error == 0) return;
    if (error == SPNG_IO_ERROR) reader.RethrowReadError();
    throw EImageError(name, DescribePngFault(error));
}

int ChannelsOf(uint8_t colorType) {
    switch (colorType) {
        case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA:
            return 2;
        case SPNG_COLOR_TYPE_TRUECOLOR:
            return 3;
        case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA:
            return 4;
        default:  // gray and palette indices
            return 1;
    }
}

// A picture whose pixel bytes, before compression, are more than its file could inflate to.
void CheckCompressedSize(const spng_ihdr& ihdr, uint64_t fileSize, const std::string& name) {
    const uint64_t bitsPerRow =
        uint64_t{ihdr.width} * static_cast<uint64_t>(ChannelsOf(ihdr.color_type)) * ihdr.bit_depth;
    const uint64_t pixelBytes = (bitsPerRow + 7) / 8 * ihdr.height;
    if (pixelBytes / MostInflatedPerByte > fileSize) {
        throw EImageError(name, "declares " + Decimal(ihdr.width) + " x " + Decimal(ihdr.height) +
                                    " pixels, more than its " + Decimal(fileSize) +
                                    " bytes can hold compressed");
    }
}

// A file that does not start with the PNG signature.
void CheckSignature(TByteSource& source) {
    std::array<uint8_t, PictureSignatureSize> head{};
    const size_t count = source.ReadAt(0, head);
    if (RecogniseSignature(std::span(head).first(count)) == TPictureKind::Png) return;
    if (count < 2) throw EImageError(source.Name(), "is not a PNG file");
    char text[64];
    std::snprintf(text, sizeof text, "is not a PNG file (it starts with 0x%02X 0x%02X)", head[0],
                  head[1]);
    throw EImageError(source.Name(), text);
}

// The colours of a palette picture's entries in the blue, green, red, alpha order, with the alpha
// of its tRNS chunk; the number of entries.
size_t ReadPalette(spng_ctx* ctx, std::array<uint32_t, 256>& table, const TBlockReader& reader,
                   const std::string& name) {
    spng_plte plte{};
    const int missing = spng_get_plte(ctx, &plte);
    if (missing == SPNG_ECHUNKAVAIL)
        throw EImageError(name, "is a palette picture with no palette");
    Check(missing, reader, name);
    spng_trns trns{};
    const int error = spng_get_trns(ctx, &trns);
    if (error != SPNG_ECHUNKAVAIL) Check(error, reader, name);
    if (trns.n_type3_entries > plte.n_entries) {
        throw EImageError(name, "has transparency (tRNS) for " + Decimal(trns.n_type3_entries) +
                                    " colours, more than the " + Decimal(plte.n_entries) +
                                    " of its palette");
    }
    for (uint32_t i = 0; i < plte.n_entries; ++i) {
        const spng_plte_entry& e = plte.entries[i];
        const uint32_t alpha = i < trns.n_type3_entries ? trns.type3_alpha[i] : 255;
        table[i] = alpha << 24 | uint32_t{e.red} << 16 | uint32_t{e.green} << 8 | e.blue;
    }
    return plte.n_entries;
}

// A row of packed palette indices at the start of Row replaced by the colours they name, from the
// right, so that no index is overwritten before it is read.
void ExpandIndices(uint8_t* row, int32_t y, int32_t width, int depth,
                   const std::array<uint32_t, 256>& table, size_t entries,
                   const std::string& name) {
    for (int32_t x = width - 1; x >= 0; --x) {
        const size_t bit = static_cast<size_t>(x) * static_cast<size_t>(depth);
        const unsigned index =
            (row[bit / 8] >> (8 - depth - static_cast<int>(bit % 8))) & ((1u << depth) - 1);
        if (index >= entries) throw EImageError(name, ColourOutsideTable(x, y, index, entries));
        std::memcpy(row + 4 * static_cast<size_t>(x), &table[index], 4);
    }
}

// RGBA bytes to the blue, green, red, alpha order of 32-bit pictures, in place: red and blue
// trade places in each pixel read as a little-endian number, four pixels at a time where SSE2 is.
uint32_t SwapRedBlue(uint32_t p) {
    return (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
}

void SwapRedBlue(uint8_t* row, int32_t width) {
    int32_t x = 0;
#ifdef __SSE2__
    const __m128i greenAlpha = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
    const __m128i low = _mm_set1_epi32(0xFF);
    for (; x + 4 <= width; x += 4) {
        auto* at = reinterpret_cast<__m128i*>(row + 4 * static_cast<size_t>(x));
        const __m128i p = _mm_loadu_si128(at);
        const __m128i red = _mm_and_si128(_mm_srli_epi32(p, 16), low);
        const __m128i blue = _mm_slli_epi32(_mm_and_si128(p, low), 16);
        _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(p, greenAlpha), _mm_or_si128(red, blue)));
    }
#endif
    for (; x < width; ++x) {
        uint8_t* at = row + 4 * static_cast<size_t>(x);
        uint32_t p;
        std::memcpy(&p, at, 4);
        p = SwapRedBlue(p);
        std::memcpy(at, &p, 4);
    }
}

// 16-bit RGBA samples rounded to 8 bits, in the blue, green, red, alpha order.
void Round16(const uint16_t* samples, uint8_t* row, int32_t width) {
    const auto round = [](uint16_t v) {
        return static_cast<uint8_t>((v * 255u + 32767u) / 65535u);
    };
    for (int32_t x = 0; x < width; ++x, samples += 4, row += 4) {
        row[0] = round(samples[2]);
        row[1] = round(samples[1]);
        row[2] = round(samples[0]);
        row[3] = round(samples[3]);
    }
}

}  // namespace

TDibPicture DecodePng(TByteSource& Source) {
    const std::string& name = Source.Name();
    CheckSignature(Source);
    TSpngContext ctx(spng_ctx_new(0), spng_ctx_free);
    if (!ctx) throw EImageError(name, "not enough memory to start decoding a PNG picture");
    TBlockReader reader(Source);

    // Damage in a chunk the picture needs is an error; a damaged ancillary chunk is dropped.
    spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_DISCARD);
    spng_set_image_limits(ctx.get(), kMaxTextureSide, kMaxTextureSide);
    spng_set_chunk_limits(ctx.get(), PngChunkSizeLimit, PngChunkCacheLimit);
    Check(spng_set_png_stream(ctx.get(), TBlockReader::Read, &reader), reader, name);

    spng_ihdr ihdr{};
    Check(spng_get_ihdr(ctx.get(), &ihdr), reader, name);
    CheckCompressedSize(ihdr, Source.Size(), name);

    TDibPicture picture =
        NewArgbPicture(static_cast<int32_t>(ihdr.width), static_cast<int32_t>(ihdr.height), name);

    // Palette pictures are decoded to their indices, which are checked against the palette and
    // looked up here. 16-bit pictures are decoded at 16 bits and rounded here (libspng's 8-bit
    // output would cut them): row by row, or whole when interlacing visits each row in several
    // passes.
    const bool indexed = ihdr.color_type == SPNG_COLOR_TYPE_INDEXED;
    std::array<uint32_t, 256> table{};
    const size_t entries = indexed ? ReadPalette(ctx.get(), table, reader, name) : 0;
    const bool wide = ihdr.bit_depth == 16;
    const bool interlaced = ihdr.interlace_method != 0;
    std::vector<uint16_t> samples;
    const size_t wideRow = size_t{ihdr.width} * 4;
    if (wide) {
        const size_t count = interlaced ? wideRow * ihdr.height : wideRow;
        try {
            samples.resize(count);
        } catch (const std::bad_alloc&) {
            throw EImageError(
                name, NoMemoryForPicture(picture.Width, picture.Height, count * sizeof(uint16_t)));
        }
    }
    const int format = indexed ? SPNG_FMT_PNG : wide ? SPNG_FMT_RGBA16 : SPNG_FMT_RGBA8;
    const int flags =
        indexed ? SPNG_DECODE_PROGRESSIVE : SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE;
    size_t imageBytes = 0;
    Check(spng_decoded_image_size(ctx.get(), format, &imageBytes), reader, name);
    const size_t rowBytes = imageBytes / ihdr.height;
    Check(spng_decode_image(ctx.get(), nullptr, 0, format, flags), reader, name);

    int error = 0;
    do {
        spng_row_info info{};
        error = spng_get_row_info(ctx.get(), &info);
        if (error != 0) break;
        const auto row = static_cast<int32_t>(info.row_num);
        if (wide) {
            uint16_t* dest = samples.data() + (interlaced ? wideRow * info.row_num : 0);
            error = spng_decode_row(ctx.get(), dest, wideRow * sizeof(uint16_t));
            if (!interlaced && (error == 0 || error == SPNG_EOI))
                Round16(dest, picture.Row(row), picture.Width);
        } else {
            // Plain rows are put in order while they are still in the cache.
            error = spng_decode_row(ctx.get(), picture.Row(row), rowBytes);
            if (!indexed && !interlaced && (error == 0 || error == SPNG_EOI))
                SwapRedBlue(picture.Row(row), picture.Width);
        }
    } while (error == 0);
    if (error != SPNG_EOI) Check(error, reader, name);
    // The chunks after the picture, up to the end marker, must be there and intact too.
    Check(spng_decode_chunks(ctx.get()), reader, name);

    for (int32_t y = 0; y < picture.Height; ++y) {
        if (indexed) {
            ExpandIndices(picture.Row(y), y, picture.Width, ihdr.bit_depth, table, entries, name);
        } else if (!interlaced) {
            continue;  // done row by row above
        } else if (wide) {
            Round16(samples.data() + wideRow * static_cast<size_t>(y), picture.Row(y),
                    picture.Width);
        } else {
            SwapRedBlue(picture.Row(y), picture.Width);
        }
    }
    return picture;
}
