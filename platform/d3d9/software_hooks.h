#pragma once
// What tests and tools may see of the software Direct3D 9 behind the interfaces: the back buffer
// of a device, the levels of a texture, the TextureCaps the adapter reports, a switch that sends
// every triangle through the general drawing path, how frames are drawn (at once or in bands of
// rows on the device's threads), and the choice of instruction set of the span routines.
#include <cstdint>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/pixels/pixel_view.h"

// A read-only view of a device's back buffer. Format is D3DFMT_R5G6B5, D3DFMT_X1R5G5B5 or
// D3DFMT_X8R8G8B8; row y starts at Pixels + y * Pitch. Valid until the device is released.
struct TSoftwareBackBuffer {
    D3DFORMAT Format = D3DFMT_UNKNOWN;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Pitch = 0;
    const uint8_t* Pixels = nullptr;

    // The same pixels in the platform's pixel vocabulary.
    pix::TPixelView View() const;
    // The pixel at (x, y) as 0xFFRRGGBB, 5- and 6-bit channels widened by repeating their top
    // bits.
    uint32_t Argb(int32_t x, int32_t y) const;
    // The pixel at (x, y) as stored (16 or 32 bits).
    uint32_t Raw(int32_t x, int32_t y) const;
};

// Fills *backBuffer for a device made by the software adapter; false for any other device.
bool GetSoftwareBackBuffer(IDirect3DDevice9* device, TSoftwareBackBuffer* backBuffer);

// The number of levels of a texture made by a software device; 0 for any other texture.
UINT GetSoftwareTextureLevelCount(IDirect3DBaseTexture9* texture);
// The size of one level; false when the texture is not a software one or the level does not
// exist.
bool GetSoftwareTextureLevelSize(IDirect3DBaseTexture9* texture, UINT level, UINT* width,
                                 UINT* height);

// Sets the TextureCaps that every software device reports from now on (D3DPTEXTURECAPS_POW2 at
// start); returns the previous value.
DWORD SetSoftwareTextureCaps(DWORD textureCaps);

// Pixels a device has visited since it was made, by the path that drew them. Spans count whole,
// also where the alpha test then leaves pixels out.
struct TSoftwareDrawStats {
    uint64_t ClearedPixels = 0;       // Clear
    uint64_t FilledPixels = 0;        // solid spans: one pre-packed value stored
    uint64_t CopiedPixels = 0;        // 1:1 texel rows copied from the converted texture
    uint64_t TexelBlendPixels = 0;    // 1:1 texel rows through the blend
    uint64_t BlendedSolidPixels = 0;  // solid spans through the blend
    uint64_t ScaledRowPixels = 0;     // rows of unrotated scaled rectangles
    uint64_t GeneralPixels = 0;       // the span routines, general or specialised to the state

    // The pixels drawn by any path (Clear aside).
    uint64_t DrawnPixels() const {
        return FilledPixels + CopiedPixels + TexelBlendPixels + BlendedSolidPixels +
               ScaledRowPixels + GeneralPixels;
    }
    TSoftwareDrawStats& operator+=(const TSoftwareDrawStats& s) {
        ClearedPixels += s.ClearedPixels;
        FilledPixels += s.FilledPixels;
        CopiedPixels += s.CopiedPixels;
        TexelBlendPixels += s.TexelBlendPixels;
        BlendedSolidPixels += s.BlendedSolidPixels;
        ScaledRowPixels += s.ScaledRowPixels;
        GeneralPixels += s.GeneralPixels;
        return *this;
    }
};
// The counts of everything the device drew since it was made, into the back buffer and into
// render targets alike. False for a device that is not a software one.
bool GetSoftwareDrawStats(IDirect3DDevice9* device, TSoftwareDrawStats* stats);

// With enabled false the device draws every triangle through its general per-pixel path instead
// of the fast paths (same pixels, slower). False for a device that is not a software one.
bool SetSoftwareFastPaths(IDirect3DDevice9* device, bool enabled);

// How a device draws a frame. Off: each draw at once, on the caller's thread. Auto: the same,
// except after a frame that shaded many pixels: then the next frame's draws are held until the
// frame is read (Present, the back buffer or the counts above, a texture lock) and drawn in bands
// of rows on several threads. Always: every frame held and drawn in bands, whatever its size
// (for tests). The pixels are the same in every mode; a path may be chosen per band, so the counts
// by path may differ. At start Auto, or what the environment variable MAZE_BANDS names (off,
// auto, always). A build without threads (the web build) draws every frame at once in any mode.
// False for a device that is not a software one.
enum class TSoftwareBanding { Off, Auto, Always };
bool SetSoftwareBanding(IDirect3DDevice9* device, TSoftwareBanding banding);
// The number of threads, the caller's among them, that a held frame is drawn on (1 to 256), or 0:
// one per core, or the number the environment variable MAZE_BANDS gives (MAZE_BANDS=4). False for
// a device that is not a software one, or a count out of range.
bool SetSoftwareBandCount(IDirect3DDevice9* device, int32_t bands);
// What one thread drew of the last frame drawn in bands: the pixels (drawn and cleared) and the
// pieces of the frame it took.
struct TSoftwareBandShare {
    uint64_t Pixels = 0;
    int32_t Pieces = 0;
};
// One share per thread the frame was given; empty when no frame was drawn in bands yet.
bool GetSoftwareBandShares(IDirect3DDevice9* device, std::vector<TSoftwareBandShare>* shares);

// The instruction set of the span routines specialised to the render state (all devices, from
// now on). False, with no change, when the CPU lacks it. At start: the best the CPU has, or the
// one the environment variable MAZE_SIMD names (scalar, sse2, avx2, avx512).
enum class TSoftwareSimd { Scalar, Sse2, Avx2, Avx512 };
bool SetSoftwareSimd(TSoftwareSimd simd);
TSoftwareSimd GetSoftwareSimd();

// Pixels given to each kind of span routine since start, by all devices: the specialised spans
// and the rows of unrotated scaled rectangles by instruction set (indexed by TSoftwareSimd), the
// general span for states no specialised routine covers, and the spans a specialised routine
// handed to the general one because their values were out of its range.
struct TSoftwareSpanCounts {
    uint64_t Span[4] = {};
    uint64_t Row[4] = {};
    uint64_t General = 0;
    uint64_t OutOfRange = 0;
};
TSoftwareSpanCounts GetSoftwareSpanCounts();
