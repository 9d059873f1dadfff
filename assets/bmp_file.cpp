/*
 * Packs a picture row by row from the top into 32-bit words for the library's encoder, and writes
 * finished bytes to disk.
 */
#include "assets/bmp_file.h"

#include <fstream>

#include "platform/imaging/bmp_writer.h"

std::vector<uint8_t> EncodeBmp32(const TRgbaImage& Image) {
    std::vector<uint32_t> argb;
    argb.reserve(static_cast<size_t>(Image.Width()) * Image.Height());
    for (int32_t y = 0; y < Image.Height(); ++y) {
        for (int32_t x = 0; x < Image.Width(); ++x) {
            const TRgba& p = Image.At(x, y);
            // Alpha takes the top byte: opaque red becomes 0xFFFF0000.
            argb.push_back(uint32_t{p.A} << 24 | uint32_t{p.R} << 16 | uint32_t{p.G} << 8 | p.B);
        }
    }
    return EncodeBmp32(Image.Width(), Image.Height(), argb);
}

bool WriteFile(const std::string& FileName, const std::vector<uint8_t>& Bytes) {
    std::ofstream file(FileName, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(Bytes.data()),
               static_cast<std::streamsize>(Bytes.size()));
    // Closing flushes what is still buffered, so a late write error shows in the result below.
    file.close();
    return static_cast<bool>(file);
}
