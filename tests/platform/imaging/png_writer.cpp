/*
 * Encodes PNG files from a sample callback with libspng, and takes finished files apart into
 * chunks and puts them together again so that tests can alter them. Encoding packs the samples
 * into rows first and then lets the library write the whole file to memory. Splitting drops the
 * signature and checksums; joining restores both, except where a chunk carries a checksum of its
 * own. The remaining helpers make chunk bodies, which join into files that libspng's encoder never
 * sees.
 */
#include "tests/platform/imaging/png_writer.h"

#include <spng.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

uint32_t Get32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// The samples of File as libspng's encoder takes them: rows of packed samples, the first in the
// high bits of a byte below 8 bits, host-endian 16-bit samples.
std::vector<uint8_t> PackedSamples(const TPngFile& f, size_t& rowBytes) {
    const int channels = ChannelsOf(f);
    const size_t bitsPerRow = size_t{f.Width} * static_cast<size_t>(channels) * f.BitDepth;
    // Each row starts on a whole byte: 13 one-bit samples take 13 bits, rounded up to 2 bytes.
    rowBytes = (bitsPerRow + 7) / 8;
    std::vector<uint8_t> out(rowBytes * f.Height);
    for (uint32_t y = 0; y < f.Height; ++y) {
        uint8_t* row = out.data() + rowBytes * y;
        size_t bit = 0;
        for (uint32_t x = 0; x < f.Width; ++x) {
            for (int c = 0; c < channels; ++c, bit += f.BitDepth) {
                const uint16_t v = f.Sample(x, y, c);
                if (f.BitDepth == 16) {
                    std::memcpy(row + bit / 8, &v, 2);
                } else {
                    // The first sample lands in the high bits: at depth 2 the second one has bit =
                    // 2 and is shifted left by 4. The bits are ORed into a zeroed buffer, so a
                    // sample wider than the depth would spill into its neighbour.
                    row[bit / 8] |= static_cast<uint8_t>(v << (8 - f.BitDepth - bit % 8));
                }
            }
        }
    }
    return out;
}

// Turns libspng's error codes, where 0 is success, into an exception that names the failed step.
void Must(int error, const char* what) {
    if (error != 0) throw std::runtime_error(std::string(what) + ": " + spng_strerror(error));
}

}  // namespace

int ChannelsOf(const TPngFile& f) {
    switch (f.ColorType) {
        case 2:
            return 3;
        case 4:
            return 2;
        case 6:
            return 4;
        // Gray and palette pictures both have one sample per pixel; for a palette it is the index.
        default:
            return 1;
    }
}

std::vector<uint8_t> WritePng(const TPngFile& f) {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{f.Width,
                   f.Height,
                   f.BitDepth,
                   f.ColorType,
                   0,
                   0,
                   static_cast<uint8_t>(f.Interlaced ? 1 : 0)};
    // The header goes in before the palette and the palette before the transparency, since what is
    // valid in the later ones depends on the earlier.
    Must(spng_set_ihdr(ctx, &ihdr), "IHDR");
    if (!f.Palette.empty()) {
        spng_plte plte{};
        plte.n_entries = static_cast<uint32_t>(f.Palette.size());
        for (size_t i = 0; i < f.Palette.size(); ++i) {
            plte.entries[i] = {f.Palette[i][0], f.Palette[i][1], f.Palette[i][2], 255};
        }
        Must(spng_set_plte(ctx, &plte), "PLTE");
    }
    if (!f.PaletteAlpha.empty() || f.KeyColour) {
        spng_trns trns{};
        if (f.KeyColour) {
            // The first key value fills both gray and red, because it serves as either one
            // depending on the colour type.
            trns.gray = (*f.KeyColour)[0];
            trns.red = (*f.KeyColour)[0];
            trns.green = (*f.KeyColour)[1];
            trns.blue = (*f.KeyColour)[2];
        }
        trns.n_type3_entries = static_cast<uint32_t>(f.PaletteAlpha.size());
        for (size_t i = 0; i < f.PaletteAlpha.size(); ++i) trns.type3_alpha[i] = f.PaletteAlpha[i];
        Must(spng_set_trns(ctx, &trns), "tRNS");
    }
    size_t rowBytes = 0;
    std::vector<uint8_t> samples = PackedSamples(f, rowBytes);
    // SPNG_ENCODE_FINALIZE also writes the end chunk, so the buffer fetched next is a complete
    // file.
    Must(spng_encode_image(ctx, samples.data(), samples.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE),
         "encode");
    int error = 0;
    size_t size = 0;
    void* buffer = spng_get_png_buffer(ctx, &size, &error);
    Must(error, "buffer");
    // libspng hands the buffer over to the caller, so it is copied and then released with free,
    // apart from the context.
    std::vector<uint8_t> out(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + size);
    std::free(buffer);
    spng_ctx_free(ctx);
    return out;
}

std::vector<TPngChunk> SplitPng(std::span<const uint8_t> File) {
    std::vector<TPngChunk> chunks;
    size_t at = 8;
    // A chunk takes 12 bytes beyond its data: length, type and checksum. The checksum is stepped
    // over, not kept, so JoinPng computes a new one after an edit.
    while (at + 12 <= File.size()) {
        const uint32_t length = Get32(File.data() + at);
        TPngChunk c;
        c.Type.assign(reinterpret_cast<const char*>(File.data() + at + 4), 4);
        c.Data.assign(File.begin() + static_cast<ptrdiff_t>(at + 8),
                      File.begin() + static_cast<ptrdiff_t>(at + 8 + length));
        chunks.push_back(std::move(c));
        at += 12 + length;
    }
    return chunks;
}

std::vector<uint8_t> PngSignature() {
    return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
}

std::vector<uint8_t> JoinPng(const std::vector<TPngChunk>& Chunks) {
    std::vector<uint8_t> out = PngSignature();
    for (const TPngChunk& c : Chunks) {
        Put32(out, static_cast<uint32_t>(c.Data.size()));
        // The checksum covers type and data but not the length before them. An offset is kept
        // instead of a pointer because the inserts may move the buffer.
        const size_t typeAt = out.size();
        out.insert(out.end(), c.Type.begin(), c.Type.end());
        out.insert(out.end(), c.Data.begin(), c.Data.end());
        const auto crc = static_cast<uint32_t>(
            crc32(0, out.data() + typeAt, static_cast<uInt>(4 + c.Data.size())));
        // A Crc set on the chunk wins over the computed one, which is how tests make a damaged
        // chunk.
        Put32(out, c.Crc.value_or(crc));
    }
    return out;
}

std::vector<uint8_t> Deflate(std::span<const uint8_t> Data) {
    // compressBound gives the worst case, so the output fits even if the data does not shrink.
    // compress2 then replaces size with the real length, to which the vector is cut.
    uLongf size = compressBound(static_cast<uLong>(Data.size()));
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, Data.data(), static_cast<uLong>(Data.size()), 9) != Z_OK)
        throw std::runtime_error("compress2 failed");
    out.resize(size);
    return out;
}

TPngChunk ZeroBomb(const char* Type, size_t Size) {
    // A name, its terminating zero and compression method 0 open both zTXt and iCCP chunks, so the
    // same body serves either type.
    std::vector<uint8_t> data = {'b', 'o', 'm', 'b', 0, 0};
    const std::vector<uint8_t> packed = Deflate(std::vector<uint8_t>(Size, 0));
    data.insert(data.end(), packed.begin(), packed.end());
    return {Type, data, {}};
}

std::vector<uint8_t> HeaderData(uint32_t Width, uint32_t Height, uint8_t BitDepth,
                                uint8_t ColorType, bool Interlaced) {
    std::vector<uint8_t> out;
    Put32(out, Width);
    Put32(out, Height);
    // The 13 header bytes end with compression and filter method, both 0, and the interlace flag.
    // Nothing is checked here, so sizes an encoder might refuse can be declared.
    out.insert(out.end(), {BitDepth, ColorType, 0, 0, static_cast<uint8_t>(Interlaced ? 1 : 0)});
    return out;
}
