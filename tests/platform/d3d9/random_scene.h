#pragma once
// Random scenes for the pixel tests that draw one scene two ways and compare the bytes: render
// states, textures, draws and sprites, from a seeded generator.
#include <cstdint>
#include <initializer_list>
#include <random>
#include <utility>
#include <vector>

#include "d3d_test_device.h"

class TRandomScene {
  public:
    explicit TRandomScene(uint32_t seed) : rng_(seed) {}

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(int percent) { return Int(0, 99) < percent; }
    template <class T>
    T Pick(std::initializer_list<T> values) {
        return values.begin()[Int(0, static_cast<int>(values.size()) - 1)];
    }
    uint32_t Color() {
        switch (Int(0, 3)) {
            case 0:
                return 0xFFFFFFFFu;
            case 1:
                return static_cast<uint32_t>(rng_()) | 0xFF000000u;
            case 2:
                return static_cast<uint32_t>(rng_()) & 0x00FFFFFFu;
            default:
                return static_cast<uint32_t>(rng_());
        }
    }
    // A coordinate in 1/256 pixel steps around the target, now and then far outside it.
    float Coord(int extent) {
        if (Chance(5)) return static_cast<float>(Int(-1000000, 1000000)) + Int(0, 255) / 256.0f;
        return static_cast<float>(Int(-12 * 256, (extent + 12) * 256)) / 256.0f;
    }
    std::mt19937& Rng() { return rng_; }

  private:
    std::mt19937 rng_;
};

// One set of render states, applied alike to both devices.
struct TStates {
    std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>> render;
    std::vector<std::pair<D3DTEXTURESTAGESTATETYPE, DWORD>> stage;
    std::vector<std::pair<D3DSAMPLERSTATETYPE, DWORD>> sampler;
};

struct TTexture {
    UINT Width, Height;
    D3DFORMAT Format;
    std::vector<uint32_t> Texels;
};

// The vertices of one random draw, as a fan or list of TXyzrhwColorTex.
struct TDraw {
    D3DPRIMITIVETYPE Type = D3DPT_TRIANGLEFAN;
    std::vector<TXyzrhwColorTex> Vertices;
};

TStates RandomStates(TRandomScene& r);
// States the specialised span routines cover, mostly, and now and then one they leave to the
// general span.
TStates SpanStates(TRandomScene& r);
void Apply(IDirect3DDevice9* d, const TStates& s);

TTexture RandomTexture(TRandomScene& r);
// A draw on a width x height target: 1:1 sprites, axis-aligned rectangles, fans of 3 to 7 points
// (convex or not) and lists of triangles, now and then far outside the target.
TDraw RandomDraw(TRandomScene& r, const TTexture& tex, int32_t width, int32_t height);
// A sprite: a rectangle of w x h pixels centred at (cx, cy), turned by angle, showing texture
// coordinates [u0, u1] x [v0, v1]; tiny, huge, clipped at the target's edges, unrotated now and
// then, and with corner colours alike or not.
std::vector<TXyzrhwColorTex> RandomSprite(TRandomScene& r, int32_t width, int32_t height);

// The vertices of d laid out for fvf (kFvfColorTex, or XYZRHW | TEX1 without the colour), their
// stride, and the number of triangles.
struct TDrawBytes {
    std::vector<uint8_t> Bytes;
    UINT Stride = 0;
    UINT Count = 0;
};
TDrawBytes LayOut(const TDraw& d, DWORD fvf);
