// The browser build has no FreeType: a font file is refused with a message that names it.
#include "platform/fonts/font_error.h"
#include "platform/fonts/font_file_source.h"

std::unique_ptr<TGlyphSource> MakeFontFileSource(std::vector<uint8_t> /*Bytes*/,
                                                 const std::string& FileName,
                                                 int32_t /*PixelSize*/) {
    throw EFontError(FileName,
                     "font files are not supported in the web version (use the built-in font)");
}
