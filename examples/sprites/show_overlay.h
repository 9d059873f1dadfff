#pragma once
// The writing over the show: the count and the keys in DejaVu Sans from the system's fonts, the
// time the last frame took in the library's built-in font, each on a dark plate, drawn with
// alpha blending whatever mode the sprites are drawn in.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "gfx/font.h"
#include "gfx/gfx_device.h"

// Where the show finds its font (Debian's fonts-dejavu-core).
inline constexpr const char* ShowFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TShowOverlay {
  public:
    // Loads the fonts into textures of Device; raises EFontError, naming the file, when the
    // font file cannot be used.
    explicit TShowOverlay(TGfxDevice& Device);

    // Draws the overlay on a Width x Height screen, in the blend mode the device is in (the show
    // sets alpha blending for it, for the glyphs' soft edges).
    void Draw(size_t Count, double FrameMs, int32_t Width, int32_t Height);

  private:
    TGfxDevice& device_;
    std::unique_ptr<TFont> countFont_;
    std::unique_ptr<TFont> helpFont_;
    std::unique_ptr<TFont> timeFont_;
};
