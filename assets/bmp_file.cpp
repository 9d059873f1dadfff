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

std::vector<uint8_t> EncodeBmp24(const TRgbImage& Image) {
    const uint32_t width = static_cast<uint32_t>(Image.Width());
    const uint32_t height = static_cast<uint32_t>(Image.Height());
    const uint32_t rowBytes = (width * 3 + 3) / 4 * 4;
    const uint32_t pixelOffset = 14 + 40;
    const uint32_t imageBytes = rowBytes * height;

    std::vector<uint8_t> out;
    out.reserve(pixelOffset + imageBytes);
    // File header.
    out.push_back('B');
    out.push_back('M');
    Put32(out, pixelOffset + imageBytes);
    Put32(out, 0);
    Put32(out, pixelOffset);
    // Info header: positive height, rows stored bottom-up, no compression.
    Put32(out, 40);
    Put32(out, width);
    Put32(out, height);
    Put16(out, 1);   // planes
    Put16(out, 24);  // bits per pixel
    Put32(out, 0);   // BI_RGB
    Put32(out, imageBytes);
    Put32(out, 2835);  // 72 dots per inch
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (uint32_t row = height; row-- > 0;) {
        for (uint32_t x = 0; x < width; ++x) {
            const TRgb& p = Image.At(static_cast<int32_t>(x), static_cast<int32_t>(row));
            out.push_back(p.B);
            out.push_back(p.G);
            out.push_back(p.R);
        }
        for (uint32_t pad = width * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    return out;
}

bool WriteFile(const std::string& FileName, const std::vector<uint8_t>& Bytes) {
    std::ofstream file(FileName, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
    file.close();
    return static_cast<bool>(file);
}
