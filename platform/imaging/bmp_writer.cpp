/*
 * Builds a BMP file in one growing byte vector. EncodeBmp32 checks its input before it allocates,
 * then appends the file header, the info header and the pixels strictly in file order, since
 * nothing is patched afterwards. Every number goes through PutLe32 or PutLe16, which shift values
 * instead of copying memory, so the bytes come out the same on a host of either byte order.
 */
#include "platform/imaging/bmp_writer.h"

#include <limits>
#include <stdexcept>
#include <string>

// Only the low 16 bits of Value are written: 0x1234 gives the bytes 34 12, and higher bits are
// dropped.
void PutLe16(std::vector<uint8_t>& Out, uint32_t Value) {
    Out.push_back(static_cast<uint8_t>(Value));
    Out.push_back(static_cast<uint8_t>(Value >> 8));
}

void PutLe32(std::vector<uint8_t>& Out, uint32_t Value) {
    PutLe16(Out, Value & 0xFFFF);
    PutLe16(Out, Value >> 16);
}

void PutBmpFileHeader(std::vector<uint8_t>& Out, uint32_t FileSize, uint32_t PixelOffset) {
    Out.push_back('B');
    Out.push_back('M');
    PutLe32(Out, FileSize);
    PutLe32(Out, 0);
    PutLe32(Out, PixelOffset);
}

std::vector<uint8_t> EncodeBmp32(int32_t Width, int32_t Height, std::span<const uint32_t> Pixels) {
    // The signs are tested first because a negative side would turn into a huge unsigned number.
    // Two non-negative 32-bit sides cannot overflow the 64-bit product. A side of 0 with no pixels
    // passes and yields the headers alone, 122 bytes.
    if (Width < 0 || Height < 0 ||
        Pixels.size() != static_cast<uint64_t>(Width) * static_cast<uint64_t>(Height)) {
        throw std::invalid_argument("a BMP picture of " + std::to_string(Width) + " x " +
                                    std::to_string(Height) + " pixels was given " +
                                    std::to_string(Pixels.size()) + " pixels");
    }
    // 122 is the 14-byte file header plus the 108-byte info header. At most 1073741793 pixels
    // pass, so the largest file size is 4294967294, which still fits the 32-bit size field and the
    // sums below.
    if (Pixels.size() > (std::numeric_limits<uint32_t>::max() - 122) / 4) {
        throw std::invalid_argument("a BMP picture of " + std::to_string(Width) + " x " +
                                    std::to_string(Height) +
                                    " pixels is larger than a BMP file can hold");
    }
    const uint32_t width = static_cast<uint32_t>(Width);
    const uint32_t height = static_cast<uint32_t>(Height);
    constexpr uint32_t infoSize = 108;
    constexpr uint32_t pixelOffset = 14 + infoSize;
    const uint32_t imageBytes = width * 4 * height;  // rows of whole 32-bit words need no padding

    std::vector<uint8_t> out;
    out.reserve(pixelOffset + imageBytes);
    PutBmpFileHeader(out, pixelOffset + imageBytes, pixelOffset);
    // Info header: positive height, rows stored bottom-up, pixels described by bit masks.
    PutLe32(out, infoSize);
    PutLe32(out, width);
    PutLe32(out, height);
    PutLe16(out, 1);   // planes
    PutLe16(out, 32);  // bits per pixel
    PutLe32(out, 3);   // BI_BITFIELDS
    PutLe32(out, imageBytes);
    PutLe32(out, 2835);  // 72 dots per inch
    PutLe32(out, 2835);
    PutLe32(out, 0);
    PutLe32(out, 0);
    PutLe32(out, 0x00FF0000);                      // red
    PutLe32(out, 0x0000FF00);                      // green
    PutLe32(out, 0x000000FF);                      // blue
    PutLe32(out, 0xFF000000);                      // alpha
    PutLe32(out, 0x73524742);                      // colour space "sRGB"
    for (int i = 0; i < 12; ++i) PutLe32(out, 0);  // end points and gamma, unused for sRGB
    // The test comes before the decrement, so the unsigned counter ends at 0 without wrapping:
    // height 2 visits rows 1 and 0.
    for (uint32_t row = height; row-- > 0;) {
        // The size_t factor keeps the index out of 32-bit arithmetic. A pixel 0x80112233 is stored
        // as 33 22 11 80, as the masks above describe.
        for (uint32_t x = 0; x < width; ++x) PutLe32(out, Pixels[size_t{row} * width + x]);
    }
    return out;
}
