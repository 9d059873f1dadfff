#pragma once
// PNG files for the tests: whole pictures encoded by libspng's encoder from samples the test
// chooses, and the chunks of a file taken apart and put together again, so that a test can damage,
// add or drop chunks (with their checksums made right or left wrong).
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct TPngFile {
    uint32_t Width = 13;
    uint32_t Height = 11;
    uint8_t ColorType = 6;  // 0 gray, 2 RGB, 3 palette, 4 gray and alpha, 6 RGBA
    uint8_t BitDepth = 8;
    bool Interlaced = false;
    // Sample Channel of pixel (x, y) (the palette index for palette pictures), below 2^BitDepth.
    std::function<uint16_t(uint32_t x, uint32_t y, int channel)> Sample;
    std::vector<std::array<uint8_t, 3>> Palette;
    std::vector<uint8_t> PaletteAlpha;                 // tRNS of a palette picture
    std::optional<std::array<uint16_t, 3>> KeyColour;  // tRNS of a gray ([0]) or RGB picture
};

// Samples per pixel of a colour type.
int ChannelsOf(const TPngFile& File);

std::vector<uint8_t> WritePng(const TPngFile& File);

struct TPngChunk {
    std::string Type;  // four letters
    std::vector<uint8_t> Data;
    std::optional<uint32_t> Crc;  // none: the right checksum
};

// The chunks after the signature. The test's own files only: nothing is checked.
std::vector<TPngChunk> SplitPng(std::span<const uint8_t> File);
// The signature and the chunks.
std::vector<uint8_t> JoinPng(const std::vector<TPngChunk>& Chunks);
// The PNG signature, the bytes every PNG file starts with.
std::vector<uint8_t> PngSignature();
// Data compressed by zlib as a PNG's IDAT, zTXt and iCCP chunks hold it.
std::vector<uint8_t> Deflate(std::span<const uint8_t> Data);
// A zTXt or iCCP chunk whose compressed part inflates to Size zero bytes (after a name and a
// compression method byte): a zlib bomb when Size is large.
TPngChunk ZeroBomb(const char* Type, size_t Size);
// The 13 bytes of an IHDR chunk.
std::vector<uint8_t> HeaderData(uint32_t Width, uint32_t Height, uint8_t BitDepth,
                                uint8_t ColorType, bool Interlaced = false);
