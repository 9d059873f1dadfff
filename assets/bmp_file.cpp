#include "assets/bmp_file.h"

#include <fstream>

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeBmp32(const TRgbaImage& Image) {
    const uint32_t width = static_cast<uint32_t>(Image.Width());
    const uint32_t height = static_cast<uint32_t>(Image.Height());
    const uint32_t infoSize = 108;
    const uint32_t pixelOffset = 14 + infoSize;
    const uint32_t imageBytes = width * 4 * height;  // rows of whole 32-bit words need no padding

    std::vector<uint8_t> out;
    out.reserve(pixelOffset + imageBytes);
    // File header.
    out.push_back('B');
    out.push_back('M');
    Put32(out, pixelOffset + imageBytes);
    Put32(out, 0);
    Put32(out, pixelOffset);
    // Info header: positive height, rows stored bottom-up, pixels described by bit masks.
    Put32(out, infoSize);
    Put32(out, width);
    Put32(out, height);
    Put16(out, 1);   // planes
    Put16(out, 32);  // bits per pixel
    Put32(out, 3);   // BI_BITFIELDS
    Put32(out, imageBytes);
    Put32(out, 2835);  // 72 dots per inch
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0x00FF0000);                      // red
    Put32(out, 0x0000FF00);                      // green
    Put32(out, 0x000000FF);                      // blue
    Put32(out, 0xFF000000);                      // alpha
    Put32(out, 0x73524742);                      // colour space "sRGB"
    for (int i = 0; i < 12; ++i) Put32(out, 0);  // end points and gamma, unused for sRGB
    for (uint32_t row = height; row-- > 0;) {
        for (uint32_t x = 0; x < width; ++x) {
            const TRgba& p = Image.At(static_cast<int32_t>(x), static_cast<int32_t>(row));
            out.push_back(p.B);
            out.push_back(p.G);
            out.push_back(p.R);
            out.push_back(p.A);
        }
    }
    return out;
}

bool WriteFile(const std::string& FileName, const std::vector<uint8_t>& Bytes) {
    std::ofstream file(FileName, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(Bytes.data()),
               static_cast<std::streamsize>(Bytes.size()));
    file.close();
    return static_cast<bool>(file);
}
