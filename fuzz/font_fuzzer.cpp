// Font files through FreeType on arbitrary bytes: each is refused with an EFontError or becomes a
// font that measures and draws a string of many scripts, its glyphs written to textures and
// drawn from them within their bounds, through a device of the contract that keeps textures in
// memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "gfx/font.h"
#include "gfx/text.h"
#include "platform/d3d9/d3d9.h"
#include "platform/fonts/font_error.h"
#include "tests/support/idle_gfx_device.h"

namespace {

// Textures as plain memory: every texel written is read, every vertex checked against its
// texture, so that a glyph placed or drawn out of its page is found by the sanitizers or here.
class TMemoryDevice final : public TIdleGfxDevice {
  public:
    PTextureInfo CreateTexture(int32_t Width, int32_t Height) override {
        auto* tex = new TTextureInfo;
        tex->Width = tex->TexWidth = Width;
        tex->Height = tex->TexHeight = Height;
        return tex;
    }
    bool FreeTexture(PTextureInfo Tex) override {
        delete Tex;
        return Tex != nullptr;
    }
    bool WriteTexture(PTextureInfo Tex, const void* Pixels, int32_t Width, int32_t Height,
                      int32_t BitDepth, int32_t Pitch, const TArgb*) override {
        if (Width > Tex->TexWidth || Height > Tex->TexHeight || BitDepth != 32) std::abort();
        const auto* bytes = static_cast<const uint8_t*>(Pixels);
        uint32_t sum = 0;
        for (int32_t y = 0; y < Height; ++y) {
            for (int32_t i = 0; i < Width * 4; ++i) sum += bytes[y * Pitch + i];
        }
        sink_ = sink_ + sum;
        return true;
    }
    bool DrawTexColorFan(PTextureInfo Tex, std::span<const TTexColorVertex> Vertices) override {
        for (const TTexColorVertex& v : Vertices) {
            if (!(v.U >= 0 && v.U <= 1 && v.V >= 0 && v.V <= 1)) std::abort();
        }
        return Tex != nullptr;
    }

  private:
    volatile uint32_t sink_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TMemoryDevice device;
    std::unique_ptr<TFont> font;
    try {
        font = LoadFontFromMemory(device, std::span(data, size), "fuzz.ttf", 16);
    } catch (const EFontError&) {
        return 0;
    }
    const char* text =
        "AVTo Wa fi 0123 \xC3\xA9\xC3\x85\xC3\x9F \xCE\xB1\xCE\xA9 \xD0\x96\xD0\xB6\n"
        "\xE4\xB8\xAD \xEF\xBF\xBD \xFF\xC3( end";
    MeasureText(*font, text);
    DrawText(*font, 10, 20, text, 0xFFFFFFFFu);
    return 0;
}
