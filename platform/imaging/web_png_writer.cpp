// The browser build has no PNG encoder: writing a PNG file is refused in plain words.
#include <stdexcept>

#include "platform/imaging/png_writer.h"

std::vector<uint8_t> EncodePng32(int32_t /*Width*/, int32_t /*Height*/,
                                 std::span<const uint32_t> /*Pixels*/) {
    throw std::runtime_error("PNG files cannot be written in the web version; use .bmp");
}
