#pragma once
// A picture of 8-bit red, green, blue pixels and its 24-bit BMP file.
#include <cstdint>
#include <string>
#include <vector>

struct TRgb {
    uint8_t R = 0, G = 0, B = 0;
    friend bool operator==(const TRgb&, const TRgb&) = default;
};

class TRgbImage {
public:
    TRgbImage(int32_t Width, int32_t Height) : width_(Width), height_(Height),
                                               pixels_(static_cast<size_t>(Width) * Height) {}
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    TRgb& At(int32_t X, int32_t Y) { return pixels_[static_cast<size_t>(Y) * width_ + X]; }
    const TRgb& At(int32_t X, int32_t Y) const {
        return pixels_[static_cast<size_t>(Y) * width_ + X];
    }

private:
    int32_t width_;
    int32_t height_;
    std::vector<TRgb> pixels_;
};

// The bytes of a 24-bit bottom-up BMP file of the picture (Windows header of 40 bytes).
std::vector<uint8_t> EncodeBmp24(const TRgbImage& Image);

// Writes the file; false when it cannot be written.
bool WriteFile(const std::string& FileName, const std::vector<uint8_t>& Bytes);
