#pragma once
// A picture of 8-bit red, green, blue and alpha pixels and its 32-bit BMP file.
#include <cstdint>
#include <string>
#include <vector>

struct TRgba {
    uint8_t R = 0, G = 0, B = 0;
    uint8_t A = 255;  // 0 transparent, 255 opaque
    friend bool operator==(const TRgba&, const TRgba&) = default;
};

class TRgbaImage {
  public:
    TRgbaImage(int32_t Width, int32_t Height)
        : width_(Width), height_(Height), pixels_(static_cast<size_t>(Width) * Height) {}
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    TRgba& At(int32_t X, int32_t Y) { return pixels_[static_cast<size_t>(Y) * width_ + X]; }
    const TRgba& At(int32_t X, int32_t Y) const {
        return pixels_[static_cast<size_t>(Y) * width_ + X];
    }

  private:
    int32_t width_;
    int32_t height_;
    std::vector<TRgba> pixels_;
};

// The bytes of the library's 32-bit BMP file of the picture (see platform/imaging/bmp_writer.h).
std::vector<uint8_t> EncodeBmp32(const TRgbaImage& Image);

// Writes the file; false when it cannot be written.
bool WriteFile(const std::string& FileName, const std::vector<uint8_t>& Bytes);
