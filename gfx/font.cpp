/*
 * Loads font data, renders glyphs on demand and remembers them. A character leads to a glyph
 * index, and the index to one stored glyph, which is trimmed and packed into the atlas when first
 * needed. The character tables hold pointers into the index map, so all of them are emptied
 * together with the atlas when its pages run out. The size and file checks throw EFontError before
 * a TFont is built.
 */
#include "gfx/font.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "gfx/builtin_glyph_source.h"
#include "platform/fonts/font_error.h"
#include "platform/fonts/font_file_source.h"
#include "platform/fonts/font_limits.h"

namespace {

// Characters beyond ASCII remembered at once; past this the memory starts afresh.
constexpr size_t kMostRememberedCharacters = 65536;

// The image cut to the rows and columns that carry coverage, its placement kept.
void Trim(TGlyphImage& Image) {
    // The bounds start inside out, so the first covered pixel sets all four, and right still at -1
    // after the scan means that nothing is covered.
    int32_t left = Image.Width, right = -1, top = Image.Height, bottom = -1;
    for (int32_t y = 0; y < Image.Height; ++y) {
        for (int32_t x = 0; x < Image.Width; ++x) {
            if (Image.Coverage[static_cast<size_t>(y) * Image.Width + x] == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // A blank glyph, such as a space, shrinks to 0 x 0, which MakeGlyph takes as the sign to leave
    // the atlas alone. Its advance is untouched.
    if (right < 0) {
        Image.Width = Image.Height = 0;
        Image.Coverage.clear();
        return;
    }
    const int32_t width = right - left + 1;
    const int32_t height = bottom - top + 1;
    std::vector<uint8_t> cut(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y) {
        std::memcpy(cut.data() + static_cast<size_t>(y) * width,
                    Image.Coverage.data() + static_cast<size_t>(top + y) * Image.Width + left,
                    static_cast<size_t>(width));
    }
    // Left grows to the right and Top grows upwards, hence the opposite signs: cutting 2 columns
    // and 3 rows from a glyph at Left 1, Top 10 leaves it at Left 3, Top 7.
    Image.Left += left;
    Image.Top -= top;
    Image.Width = width;
    Image.Height = height;
    Image.Coverage = std::move(cut);
}

// A pen move of a hostile font is kept within 2^24 pixels, so that no sum along a string overflows.
constexpr int64_t kMostPenMove = int64_t{1} << 30;

std::vector<uint8_t> ReadFontFile(const std::string& FileName) {
    // Tested first because some platforms open a folder as a stream and fail only on reading. The
    // error code keeps the test from throwing; a missing file falls through to the open below.
    std::error_code error;
    if (std::filesystem::is_directory(FileName, error)) {
        throw EFontError(FileName, "the font file cannot be read: it is a folder");
    }
    // Cleared so that a value left by an earlier call is not given as the reason for this failure.
    errno = 0;
    std::ifstream in(FileName, std::ios::binary);
    if (!in) {
        // Saved at once, since building the message may change errno.
        const int err = errno;
        throw EFontError(FileName, std::string("the font file cannot be opened") +
                                       (err != 0 ? std::string(" (") + std::strerror(err) + ")"
                                                 : std::string()));
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure. The size is settled before the buffer is allocated, so an
    // oversized file costs no memory.
    if (size < 0 || !in) throw EFontError(FileName, "the font file cannot be read");
    if (size == 0) throw EFontError(FileName, "the font file is empty");
    if (size > kMaxFontFileBytes) {
        throw EFontError(FileName, "the font file is larger than " +
                                       std::to_string(kMaxFontFileBytes >> 20) + " MB");
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0, std::ios::beg);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        throw EFontError(FileName, "the font file cannot be read to its end");
    }
    return bytes;
}

}  // namespace

// source_ is declared before metrics_ and atlas_ in the class, so it is already set when they are
// built from it; members are initialised in declaration order. Source must not be null.
TFont::TFont(TGfxDevice& Device, std::unique_ptr<TGlyphSource> Source)
    : source_(std::move(Source)),
      metrics_(source_->Metrics()),
      atlas_(Device, AtlasSideFor(source_->MaxGlyphSide()), kMaxAtlasPages) {
    // The table is allocated only for a font with kerning; while the pointer is null, Kerning
    // answers 0 without asking the source.
    if (source_->HasKerning()) kerning_ = std::make_unique<std::array<TKerningSlot, 4096>>();
}

TFont::~TFont() = default;

TFontGlyph TFont::MakeGlyph(uint32_t Index) {
    TGlyphImage image = source_->RenderGlyph(Index);
    // Trimmed before packing, so that blank margins take no room in the atlas.
    Trim(image);
    TFontGlyph glyph{.Index = Index,
                     .Width = image.Width,
                     .Height = image.Height,
                     .Left = image.Left,
                     .Top = image.Top,
                     .Advance = std::clamp(image.Advance, -kMostPenMove, kMostPenMove),
                     .Slot = {}};
    if (image.Width == 0) return glyph;
    std::optional<TAtlasSlot> slot = atlas_.Add(image.Width, image.Height, image.Coverage.data());
    if (!slot) {
        // Every page is full: the atlas starts over with this glyph.
        StartOver();
        slot = atlas_.Add(image.Width, image.Height, image.Coverage.data());
    }
    if (slot) {
        glyph.Slot = *slot;
    } else {
        glyph.Width = glyph.Height = 0;  // larger than a page: it advances but shows nothing
    }
    return glyph;
}

// Stored slots point into the pages being cleared, so no glyph may outlive them. ascii_ and
// others_ point into byIndex_ and would dangle if they were kept. The raised count lets a caller
// notice that slots it copied earlier are stale.
void TFont::StartOver() {
    ++startsOver_;
    atlas_.Clear();
    byIndex_.clear();
    ascii_.fill(nullptr);
    others_.clear();
}

// The slow path of Glyph, taken for an ASCII character not met since the last start over and for
// every character from 128 up.
const TFontGlyph& TFont::FindGlyph(char32_t Character) {
    if (Character >= ascii_.size()) {
        const auto known = others_.find(Character);
        if (known != others_.end()) return *known->second;
    }
    // Characters that map to the same index share one entry in byIndex_, so their glyph is
    // rendered once.
    const uint32_t index = source_->GlyphIndex(Character);
    auto found = byIndex_.find(index);
    if (found == byIndex_.end()) {
        TFontGlyph glyph = MakeGlyph(index);  // may start the atlas over
        // Stored only after MakeGlyph returns: it may empty byIndex_, which would also remove an
        // entry made beforehand.
        found = byIndex_.emplace(index, glyph).first;
    }
    // Elements of an unordered_map keep their address when it rehashes, so this pointer holds
    // until byIndex_ is cleared.
    const TFontGlyph* glyph = &found->second;
    if (Character < ascii_.size()) {
        ascii_[Character] = glyph;
    } else {
        // Only the shortcuts are dropped. The glyphs stay in byIndex_, so a forgotten character
        // costs another index lookup, not another rendering.
        if (others_.size() >= kMostRememberedCharacters) others_.clear();
        others_.emplace(Character, glyph);
    }
    return *glyph;
}

int64_t TFont::FindKerning(uint32_t LeftGlyph, uint32_t RightGlyph) {
    // Kerning keeps the result in the pair's slot, so the source is asked again only after another
    // pair has taken that slot.
    return std::clamp(source_->Kerning(LeftGlyph, RightGlyph), -kMostPenMove, kMostPenMove);
}

namespace {

void CheckPixelSize(const std::string& Name, int32_t PixelSize) {
    // Both limits are themselves allowed.
    if (PixelSize >= kMinFontPixels && PixelSize <= kMaxFontPixels) return;
    throw EFontError(
        Name, "a font " + std::to_string(PixelSize) + " pixels high is outside the sizes drawn, " +
                  std::to_string(kMinFontPixels) + " to " + std::to_string(kMaxFontPixels));
}

}  // namespace

std::unique_ptr<TFont> LoadFontFromMemory(TGfxDevice& Device, std::span<const uint8_t> Bytes,
                                          const std::string& Name, int32_t PixelSize) {
    CheckPixelSize(Name, PixelSize);
    if (Bytes.empty()) throw EFontError(Name, "the font file is empty");
    if (static_cast<int64_t>(Bytes.size()) > kMaxFontFileBytes) {
        throw EFontError(Name, "the font file is larger than " +
                                   std::to_string(kMaxFontFileBytes >> 20) + " MB");
    }
    // The source gets its own copy because glyphs are rendered later, on demand, when the caller's
    // bytes may be gone.
    std::vector<uint8_t> copy(Bytes.begin(), Bytes.end());
    return std::make_unique<TFont>(Device, MakeFontFileSource(std::move(copy), Name, PixelSize));
}

std::unique_ptr<TFont> LoadFont(TGfxDevice& Device, const std::string& FileName,
                                int32_t PixelSize) {
    // Checked before the file is touched, so a wrong size is reported without reading anything.
    CheckPixelSize(FileName, PixelSize);
    return std::make_unique<TFont>(Device,
                                   MakeFontFileSource(ReadFontFile(FileName), FileName, PixelSize));
}

std::unique_ptr<TFont> CreateBuiltinFont(TGfxDevice& Device, int32_t Scale) {
    // Only the source differs from a file font; trimming, packing and remembering work the same
    // way through TGlyphSource.
    return std::make_unique<TFont>(Device, MakeBuiltinGlyphSource(Scale));
}
