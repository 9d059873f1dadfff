/*
 * Plays a graphics device in memory, so a test can load a picture and read back the colours that
 * arrived. CreateTexture makes a record and an array of texels keyed by it; WriteTexture logs the
 * call and converts the source rows into that array; Texel and Picture read it. Creation has to
 * come first, because the lookups use at(), which throws for an unknown record. The device owns
 * the records: FreeTexture deletes one, the destructor those that remain.
 */
#include "tests/gfx/loader/recording_device.h"

#include <cstring>

#include "platform/d3d9/d3d9.h"  // deleting a texture record releases its (nil) texture reference

TRecordingDevice::~TRecordingDevice() {
    // FreeTexture takes its record out of the map, so none is deleted twice.
    for (auto& [tex, texels] : Texels) delete tex;
}

PTextureInfo TRecordingDevice::CreateTexture(int32_t Width, int32_t Height) {
    // Counted before the refusal, so a refused request still shows as a call.
    ++CreateCalls;
    if (RefuseTextures) return nullptr;
    auto* tex = new TTextureInfo;
    tex->Width = Width;
    tex->Height = Height;
    tex->TexWidth = Width;
    tex->TexHeight = Height;
    if (PowerOfTwo) {
        // Doubling starts at 4: a width of 3 gives 4, 5 gives 8, and 8 stays 8.
        for (tex->TexWidth = 4; tex->TexWidth < Width;) tex->TexWidth *= 2;
        for (tex->TexHeight = 4; tex->TexHeight < Height;) tex->TexHeight *= 2;
    }
    tex->Format = 21;  // D3DFMT_A8R8G8B8
    Texels[tex].assign(static_cast<size_t>(tex->TexWidth) * tex->TexHeight, Untouched);
    return tex;
}

bool TRecordingDevice::FreeTexture(PTextureInfo Tex) {
    if (Tex == nullptr) return false;
    Texels.erase(Tex);
    delete Tex;
    return true;
}

// The 32-bit writer: 8 bits through the palette, 15 and 16 bits with their channels in the top
// bits of each byte, 24 bits opaque, 32 bits unchanged.
bool TRecordingDevice::WriteTexture(PTextureInfo Tex, const void* Pixels, int32_t Width,
                                    int32_t Height, int32_t BitDepth, int32_t Pitch,
                                    const TArgb* Palette) {
    if (Tex == nullptr) return false;
    // Logged before the depth and palette are looked at, so a call that converts nothing still
    // leaves a record.
    Writes.push_back({Width, Height, BitDepth, Pitch, Palette != nullptr});
    if (BitDepth == 8 && Palette == nullptr) return true;
    std::vector<TArgb>& texels = Texels.at(Tex);
    for (int32_t r = 0; r < Height; ++r) {
        // Pitch is signed: for a bottom-up picture it is negative and each step goes back in
        // memory.
        const auto* src = static_cast<const uint8_t*>(Pixels) + static_cast<ptrdiff_t>(r) * Pitch;
        // Rows lie TexWidth apart, which can exceed the picture's Width; the texels between keep
        // their old value.
        TArgb* dst = texels.data() + static_cast<size_t>(r) * Tex->TexWidth;
        for (int32_t x = 0; x < Width; ++x) {
            uint32_t p = 0;
            switch (BitDepth) {
                case 8:
                    dst[x] = Palette[src[x]];
                    break;
                case 15:
                    std::memcpy(&p, src + 2 * x, 2);
                    dst[x] = 0xFF000000u | ((p & 0x7C00) << 9) | ((p & 0x03E0) << 6) |
                             ((p & 0x001F) << 3);
                    break;
                case 16:
                    std::memcpy(&p, src + 2 * x, 2);
                    dst[x] = 0xFF000000u | ((p & 0xF800) << 8) | ((p & 0x07E0) << 5) |
                             ((p & 0x001F) << 3);
                    break;
                case 24:
                    // The source bytes are in the order blue, green, red.
                    dst[x] = 0xFF000000u | (uint32_t{src[3 * x + 2]} << 16) |
                             (uint32_t{src[3 * x + 1]} << 8) | src[3 * x];
                    break;
                case 32:
                    std::memcpy(&p, src + 4 * x, 4);
                    dst[x] = p;
                    break;
                default:
                    return true;
            }
        }
    }
    return true;
}

TArgb TRecordingDevice::Texel(PTextureInfo Tex, int32_t X, int32_t Y) const {
    return Texels.at(Tex).at(static_cast<size_t>(Y) * Tex->TexWidth + X);
}

std::vector<std::vector<TArgb>> TRecordingDevice::Picture(PTextureInfo Tex) const {
    std::vector<std::vector<TArgb>> rows(Tex->Height, std::vector<TArgb>(Tex->Width));
    for (int32_t y = 0; y < Tex->Height; ++y) {
        for (int32_t x = 0; x < Tex->Width; ++x) rows[y][x] = Texel(Tex, x, y);
    }
    return rows;
}
