#pragma once
// A font file's glyphs at one pixel size: FreeType on the desktop; the browser build has no
// FreeType and refuses every font file in plain words.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/fonts/glyph_source.h"

// The glyphs of the font file whose bytes are Bytes, drawn PixelSize pixels high (the em). Raises
// EFontError naming FileName when the bytes are no font FreeType reads or the size is refused.
std::unique_ptr<TGlyphSource> MakeFontFileSource(std::vector<uint8_t> Bytes,
                                                 const std::string& FileName, int32_t PixelSize);
