#pragma once
// Encodes JPEG files for the tests with libjpeg: baseline or progressive, with a scan script of
// the test's choosing, Huffman or arithmetic coding, gray, colour or CMYK.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

struct TJpegScan {
    int Component = -1;  // -1: all components in one scan
    int Ss = 0, Se = 0, Ah = 0, Al = 0;
};

struct TJpegFile {
    int Width = 8;
    int Height = 8;
    int Components = 3;    // 1 gray, 3 colour, 4 CMYK
    bool KeepRgb = false;  // colour stored as RGB, full resolution, without the YCbCr transform
    int Quality = 100;
    bool Progressive = false;
    bool Arithmetic = false;
    std::vector<TJpegScan> Scans;  // a scan script of its own, in place of the default ones
    // The sample values of pixel (x, y): red, green, blue; gray in [0]; or C, M, Y, K.
    std::function<std::array<uint8_t, 4>(int x, int y)> Pixel;
};

std::vector<uint8_t> WriteJpeg(const TJpegFile& File);

// A progressive script of Count scans (at least 2) for a gray picture that libjpeg's encoder
// accepts: the DC scan (split in two when Count is odd) and single-coefficient AC scans, refined
// as often as needed.
std::vector<TJpegScan> GrayScanScript(int Count);

// Rewrites the size in the frame header of Data, leaving the compressed data as it was.
void PatchJpegSize(std::vector<uint8_t>& Data, uint16_t Width, uint16_t Height);
