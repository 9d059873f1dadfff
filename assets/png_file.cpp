/*
 * Encodes a picture in memory through libspng: describe the format, flatten the pixels, encode
 * them in one call, then copy the result out. The smart pointer frees the context on every return
 * path.
 */
#include "assets/png_file.h"

#include <spng.h>

#include <cstdlib>
#include <memory>

std::vector<uint8_t> EncodePng(const TRgbaImage& Image) {
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(SPNG_CTX_ENCODER),
                                                            spng_ctx_free);
    if (!ctx) return {};
    // Without this option there would be no internal buffer for spng_get_png_buffer to hand over.
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(Image.Width());
    ihdr.height = static_cast<uint32_t>(Image.Height());
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    if (spng_set_ihdr(ctx.get(), &ihdr) != 0) return {};
    std::vector<uint8_t> rows;
    rows.reserve(static_cast<size_t>(Image.Width()) * Image.Height() * 4);
    for (int32_t y = 0; y < Image.Height(); ++y) {
        for (int32_t x = 0; x < Image.Width(); ++x) {
            const TRgba& p = Image.At(x, y);
            // Four bytes per pixel without row padding, matching the 8-bit RGBA header, as
            // SPNG_FMT_PNG expects.
            rows.insert(rows.end(), {p.R, p.G, p.B, p.A});
        }
    }
    if (spng_encode_image(ctx.get(), rows.data(), rows.size(), SPNG_FMT_PNG,
                          SPNG_ENCODE_FINALIZE) != 0) {
        return {};
    }
    int error = 0;
    size_t size = 0;
    void* buffer = spng_get_png_buffer(ctx.get(), &size, &error);
    if (buffer == nullptr || error != 0) return {};
    std::vector<uint8_t> bytes(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + size);
    // The buffer passes to the caller, so it is released here once its bytes are copied.
    std::free(buffer);
    return bytes;
}
