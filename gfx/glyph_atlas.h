#pragma once
// The textures a font's glyphs live in: square pages of the device, filled shelf by shelf from a
// copy kept in memory (coverage in alpha, white in red, green and blue), written to the device
// only when a page is about to be drawn from.
#include <cstdint>
#include <optional>
#include <vector>

#include "gfx/gfx_device.h"
#include "gfx/gfx_types.h"

// Where a glyph lies: its page and the texel of its top-left corner.
struct TAtlasSlot {
    int32_t Page = -1;
    int32_t X = 0;
    int32_t Y = 0;
};

class TGlyphAtlas {
  public:
    // Pages of Side x Side texels, at most MaxPages of them, made by Device.
    TGlyphAtlas(TGfxDevice& Device, int32_t Side, int32_t MaxPages);
    ~TGlyphAtlas();
    TGlyphAtlas(const TGlyphAtlas&) = delete;
    TGlyphAtlas& operator=(const TGlyphAtlas&) = delete;

    // Places a Width x Height image of coverage values (rows packed); none when it fits on no page
    // (all pages full, or the image larger than a page).
    std::optional<TAtlasSlot> Add(int32_t Width, int32_t Height, const uint8_t* Coverage);
    // Forgets every glyph placed; the pages are kept and filled again from the top.
    void Clear();
    // The texture of Page holding every glyph placed on it so far; nil when the device makes none.
    PTextureInfo Texture(int32_t Page) {
        if (Page >= 0 && static_cast<size_t>(Page) < pages_.size() &&
            !pages_[static_cast<size_t>(Page)].Dirty) {
            return pages_[static_cast<size_t>(Page)].Texture;
        }
        return WriteTexture(Page);
    }
    // Whether Page holds glyphs its texture does not have yet.
    bool Unwritten(int32_t Page) const {
        return Page >= 0 && static_cast<size_t>(Page) < pages_.size() &&
               pages_[static_cast<size_t>(Page)].Dirty;
    }

    TGfxDevice& Device() const { return device_; }

  private:
    struct TPage {
        PTextureInfo Texture = nullptr;
        std::vector<uint32_t> Texels;
        int32_t ShelfX = 0;  // the next glyph's left edge on the open shelf
        int32_t ShelfY = 0;  // the open shelf's top row
        int32_t ShelfHeight = 0;
        bool Dirty = true;  // placed glyphs the texture does not have yet
    };

    bool Place(TPage& Page, int32_t Width, int32_t Height, TAtlasSlot& Slot);
    PTextureInfo WriteTexture(int32_t Page);

    TGfxDevice& device_;
    int32_t side_;
    int32_t maxPages_;
    std::vector<TPage> pages_;
    size_t open_ = 0;  // the first page that may still have room
};
