/*
 * Packs glyph images into square pages in memory and sends a page to the device when its texture
 * is asked for. Add finds room through Place, copies the coverage in and marks the page dirty;
 * WriteTexture uploads a dirty page and clears the mark, so glyphs added between two draws can
 * share one upload. The open page index only moves forward until Clear, after which slots handed
 * out earlier no longer hold.
 */
#include "gfx/glyph_atlas.h"

#include <algorithm>

namespace {

// Texels between glyphs, so that no glyph's edge ever meets another's.
constexpr int32_t kSpacing = 1;
constexpr uint32_t kClearTexel = 0x00FFFFFFu;  // white, no coverage

}  // namespace

TGlyphAtlas::TGlyphAtlas(TGfxDevice& Device, int32_t Side, int32_t MaxPages)
    : device_(Device), side_(Side), maxPages_(MaxPages) {}

// The device is held by reference and frees the textures here, so it must outlive the atlas.
TGlyphAtlas::~TGlyphAtlas() {
    for (TPage& page : pages_) {
        if (page.Texture != nullptr) device_.FreeTexture(page.Texture);
    }
}

// On an empty page of side 256, a 10 x 12 glyph goes to (1, 1) and leaves ShelfX 11 and
// ShelfHeight 13. The next on that shelf starts at X 12; a new shelf would put its first glyph at
// Y 14.
bool TGlyphAtlas::Place(TPage& Page, int32_t Width, int32_t Height, TAtlasSlot& Slot) {
    if (Page.ShelfX + Width + kSpacing > side_) {
        // The open shelf is full: a new one below it.
        Page.ShelfY += Page.ShelfHeight;
        Page.ShelfX = 0;
        Page.ShelfHeight = 0;
    }
    if (Page.ShelfY + Height + kSpacing > side_ || Width + kSpacing > side_) return false;
    Slot.X = Page.ShelfX + kSpacing;
    Slot.Y = Page.ShelfY + kSpacing;
    Page.ShelfX += Width + kSpacing;
    Page.ShelfHeight = std::max(Page.ShelfHeight, Height + kSpacing);
    return true;
}

std::optional<TAtlasSlot> TGlyphAtlas::Add(int32_t Width, int32_t Height, const uint8_t* Coverage) {
    // Past this check a fresh page is sure to have room, so the loop below ends with a slot or at
    // the page limit.
    if (Width <= 0 || Height <= 0 || Width + 2 * kSpacing > side_ || Height + 2 * kSpacing > side_)
        return std::nullopt;
    TAtlasSlot slot;
    for (;; ++open_) {
        if (open_ == pages_.size()) {
            if (static_cast<int32_t>(pages_.size()) >= maxPages_) return std::nullopt;
            pages_.emplace_back().Texels.assign(static_cast<size_t>(side_) * side_, kClearTexel);
        }
        if (Place(pages_[open_], Width, Height, slot)) break;
    }
    // Taken after the loop, since emplace_back may move the pages.
    TPage& page = pages_[open_];
    slot.Page = static_cast<int32_t>(open_);
    for (int32_t y = 0; y < Height; ++y) {
        uint32_t* row = page.Texels.data() + static_cast<size_t>(slot.Y + y) * side_ + slot.X;
        const uint8_t* in = Coverage + static_cast<size_t>(y) * Width;
        // Coverage 0x80 becomes 0x80FFFFFF.
        for (int32_t x = 0; x < Width; ++x) row[x] = uint32_t{in[x]} << 24 | kClearTexel;
    }
    page.Dirty = true;
    return slot;
}

void TGlyphAtlas::Clear() {
    for (TPage& page : pages_) {
        std::fill(page.Texels.begin(), page.Texels.end(), kClearTexel);
        page.ShelfX = page.ShelfY = page.ShelfHeight = 0;
        page.Dirty = true;
    }
    open_ = 0;
}

PTextureInfo TGlyphAtlas::WriteTexture(int32_t Page) {
    if (Page < 0 || static_cast<size_t>(Page) >= pages_.size()) return nullptr;
    TPage& page = pages_[static_cast<size_t>(Page)];
    if (!page.Dirty) return page.Texture;
    if (page.Texture == nullptr) page.Texture = device_.CreateTexture(side_, side_);
    if (page.Texture == nullptr) return nullptr;
    // The device writes a picture into the top-left corner of a texture: the rows down to the
    // lowest glyph placed, whole.
    const int32_t rows = std::min(side_, page.ShelfY + page.ShelfHeight + kSpacing);
    device_.WriteTexture(page.Texture, page.Texels.data(), side_, rows, 32, side_ * 4, nullptr);
    page.Dirty = false;
    return page.Texture;
}
