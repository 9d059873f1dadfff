// PNG decoding in the browser, where libspng cannot be built: the header is checked here, the
// chunks are checked and the pixels decoded by the page's PNG decoder (web_png_library.js on
// pngjs), which hands back the samples at the file's own depth, the palette and the colour key;
// the samples become texels here exactly as the desktop build's decoder makes them.
#include <array>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "platform/imaging/image_error.h"
#include "platform/imaging/image_faults.h"
#include "platform/imaging/image_limits.h"
#include "platform/imaging/picture_kind.h"
#include "platform/imaging/png_decoder.h"

extern "C" {
// Decodes the File bytes: on success writes Width x Height pixels of four samples (red, green,
// blue, alpha; 16-bit samples at 16-bit pictures, bytes otherwise; palette pictures give the
// index as red) to Samples, the palette's colours as 0xAARRGGBB to Palette, and to Info the
// number of palette entries, whether there is a colour key and its three samples; returns 0.
// Otherwise writes the fault, the words after the file name, to Fault and returns 1.
int maze_png_decode(const uint8_t* File, size_t Size, void* Samples, uint32_t* Palette,
                    int32_t* Info, char* Fault, size_t FaultSize);
}

namespace {

// Deflate turns one byte into at most 1032 (a run of 258-byte copies, each coded in under two
// bits), so a file cannot hold more pixel bytes than 1032 times its own size.
constexpr uint64_t MostInflatedPerByte = 1032;

struct THeader {
    uint32_t Width = 0;
    uint32_t Height = 0;
    int Depth = 0;
    int ColorType = 0;
    int Interlace = 0;
};

uint32_t Get32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

int ChannelsOf(int colorType) {
    switch (colorType) {
        case 2:
            return 3;
        case 4:
            return 2;
        case 6:
            return 4;
        default:  // gray and palette indices
            return 1;
    }
}

bool DepthFits(int colorType, int depth) {
    switch (colorType) {
        case 0:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6:
            return depth == 8 || depth == 16;
        default:
            return false;
    }
}

// The header chunk, which must come first, and what it shows the picture would cost.
THeader ReadHeader(const std::vector<uint8_t>& file, const std::string& name) {
    if (RecogniseSignature(file) != TPictureKind::Png) {
        if (file.size() < 2) throw EImageError(name, "is not a PNG file");
        char text[64];
        std::snprintf(text, sizeof text, "is not a PNG file (it starts with 0x%02X 0x%02X)",
                      file[0], file[1]);
        throw EImageError(name, text);
    }
    if (file.size() < 33)
        throw EImageError(name, "is truncated: the file ends before the PNG picture does");
    const uint8_t* ihdr = file.data() + 8;
    if (Get32(ihdr) != 13 || std::memcmp(ihdr + 4, "IHDR", 4) != 0)
        throw EImageError(name, "has damaged PNG data: it does not start with its header (IHDR)");
    THeader h;
    h.Width = Get32(ihdr + 8);
    h.Height = Get32(ihdr + 12);
    h.Depth = ihdr[16];
    h.ColorType = ihdr[17];
    h.Interlace = ihdr[20];
    if (h.Width > static_cast<uint32_t>(kMaxTextureSide)) {
        throw EImageError(name, "is wider than " + Decimal(kMaxTextureSide) +
                                    " pixels, the widest texture the device takes");
    }
    if (h.Height > static_cast<uint32_t>(kMaxTextureSide)) {
        throw EImageError(name, "is taller than " + Decimal(kMaxTextureSide) +
                                    " pixels, the tallest texture the device takes");
    }
    if (h.Width == 0 || h.Height == 0)
        throw EImageError(name, "has damaged PNG data: its header gives a side of 0 pixels");
    if (!DepthFits(h.ColorType, h.Depth)) {
        throw EImageError(name, "has damaged PNG data: colour type " + Decimal(h.ColorType) +
                                    " at " + Decimal(h.Depth) + " bits is no PNG picture");
    }
    if (ihdr[18] != 0 || ihdr[19] != 0 || h.Interlace > 1) {
        throw EImageError(name,
                          "has damaged PNG data: its header names a compression, filter or "
                          "interlace method that does not exist");
    }
    const uint64_t bitsPerRow =
        uint64_t{h.Width} * static_cast<uint64_t>(ChannelsOf(h.ColorType)) * h.Depth;
    const uint64_t pixelBytes = (bitsPerRow + 7) / 8 * h.Height;
    if (pixelBytes / MostInflatedPerByte > file.size()) {
        throw EImageError(name, "declares " + Decimal(h.Width) + " x " + Decimal(h.Height) +
                                    " pixels, more than its " + Decimal(file.size()) +
                                    " bytes can hold compressed");
    }
    return h;
}

std::vector<uint8_t> ReadAll(TByteSource& source) {
    std::vector<uint8_t> file;
    try {
        file.resize(source.Size());
    } catch (const std::bad_alloc&) {
        throw EImageError(source.Name(), "cannot be read: not enough memory for its " +
                                             Decimal(source.Size()) + " bytes");
    }
    if (source.ReadAt(0, file) != file.size())
        throw EImageError(source.Name(), "is truncated: the file ends before the PNG picture does");
    return file;
}

// A sample of Depth bits on the 0-255 scale: scaled to the full range below 8 bits, rounded from
// 16.
uint8_t To8(uint32_t v, int depth) {
    if (depth == 16) return static_cast<uint8_t>((v * 255u + 32767u) / 65535u);
    if (depth == 8) return static_cast<uint8_t>(v);
    return static_cast<uint8_t>(v * 255u / ((1u << depth) - 1));
}

}  // namespace

TDibPicture DecodePng(TByteSource& Source) {
    const std::string& name = Source.Name();
    const std::vector<uint8_t> file = ReadAll(Source);
    const THeader h = ReadHeader(file, name);

    TDibPicture picture =
        NewArgbPicture(static_cast<int32_t>(h.Width), static_cast<int32_t>(h.Height), name);

    const bool wide = h.Depth == 16;
    const size_t count = size_t{h.Width} * h.Height * 4;
    std::vector<uint16_t> wideSamples;
    std::vector<uint8_t> samples;
    try {
        if (wide) {
            wideSamples.resize(count);
        } else {
            samples.resize(count);
        }
    } catch (const std::bad_alloc&) {
        throw EImageError(
            name, NoMemoryForPicture(picture.Width, picture.Height, count * (wide ? 2 : 1)));
    }
    std::array<uint32_t, 256> palette{};
    std::array<int32_t, 8> info{};
    std::array<char, 512> fault{};
    void* out = wide ? static_cast<void*>(wideSamples.data()) : samples.data();
    if (maze_png_decode(file.data(), file.size(), out, palette.data(), info.data(), fault.data(),
                        fault.size()) != 0) {
        throw EImageError(name, fault.data());
    }

    const auto entries = static_cast<size_t>(info[0]);
    const bool keyed = info[1] != 0;
    const auto sample = [&](size_t i) -> uint32_t { return wide ? wideSamples[i] : samples[i]; };
    for (int32_t y = 0; y < picture.Height; ++y) {
        uint8_t* row = picture.Row(y);
        for (int32_t x = 0; x < picture.Width; ++x, row += 4) {
            const size_t at = (static_cast<size_t>(y) * h.Width + static_cast<size_t>(x)) * 4;
            uint32_t argb;
            if (h.ColorType == 3) {
                const auto index = static_cast<unsigned>(sample(at));
                if (index >= entries)
                    throw EImageError(name, ColourOutsideTable(x, y, index, entries));
                argb = palette[index];
            } else {
                const uint32_t r = sample(at), g = sample(at + 1), b = sample(at + 2);
                uint32_t a = To8(sample(at + 3), h.Depth);
                const bool gray = h.ColorType == 0;
                if (keyed && r == static_cast<uint32_t>(info[2]) &&
                    (gray ||
                     (g == static_cast<uint32_t>(info[3]) && b == static_cast<uint32_t>(info[4]))))
                    a = 0;
                argb = a << 24 | uint32_t{To8(r, h.Depth)} << 16 | uint32_t{To8(g, h.Depth)} << 8 |
                       To8(b, h.Depth);
            }
            std::memcpy(row, &argb, 4);
        }
    }
    return picture;
}
