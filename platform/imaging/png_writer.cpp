/*
 * Encodes a picture wholly in memory: the pixels are reordered into bytes, libspng writes the file
 * into a buffer of its own, and that buffer is copied into the result. Results of the libspng
 * steps go through Check, which throws, while the smart pointers release the context and buffer on
 * every way out.
 */
#include "platform/imaging/png_writer.h"

#include <spng.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

struct TEncoderFree {
    void operator()(spng_ctx* Context) const { spng_ctx_free(Context); }
};

void Check(int Result, const char* Step) {
    if (Result != 0)
        throw std::runtime_error(std::string("the PNG encoder failed at ") + Step + ": " +
                                 spng_strerror(Result));
}

}  // namespace

std::vector<uint8_t> EncodePng32(int32_t Width, int32_t Height, std::span<const uint32_t> Pixels) {
    // The signs are tested first because a negative side cast to size_t becomes a huge number.
    if (Width <= 0 || Height <= 0 ||
        Pixels.size() != static_cast<size_t>(Width) * static_cast<size_t>(Height))
        throw std::invalid_argument("a PNG picture needs Width x Height pixels, both positive");
    std::vector<uint8_t> rgba(Pixels.size() * 4);
    for (size_t i = 0; i < Pixels.size(); ++i) {
        const uint32_t p = Pixels[i];
        // Shifts fix the byte order whatever the machine's own: 0x80FF4020 is stored as FF 40 20
        // 80.
        rgba[4 * i] = static_cast<uint8_t>(p >> 16);
        rgba[4 * i + 1] = static_cast<uint8_t>(p >> 8);
        rgba[4 * i + 2] = static_cast<uint8_t>(p);
        rgba[4 * i + 3] = static_cast<uint8_t>(p >> 24);
    }
    const std::unique_ptr<spng_ctx, TEncoderFree> context(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!context) throw std::runtime_error("the PNG encoder could not start: out of memory");
    // Must precede the encoding, since spng_get_png_buffer works only with this option on.
    Check(spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1), "its output");
    spng_ihdr header{};
    header.width = static_cast<uint32_t>(Width);
    header.height = static_cast<uint32_t>(Height);
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    Check(spng_set_ihdr(context.get(), &header), "the header");
    // SPNG_FMT_PNG means the bytes are already in the header's format, and SPNG_ENCODE_FINALIZE
    // also writes the closing chunk.
    Check(spng_encode_image(context.get(), rgba.data(), rgba.size(), SPNG_FMT_PNG,
                            SPNG_ENCODE_FINALIZE),
          "the pixels");
    size_t size = 0;
    int result = 0;
    // The caller owns this malloc'd buffer, hence std::free.
    const std::unique_ptr<void, decltype(&std::free)> buffer(
        spng_get_png_buffer(context.get(), &size, &result), &std::free);
    Check(result, "the file's bytes");
    const auto* bytes = static_cast<const uint8_t*>(buffer.get());
    return std::vector<uint8_t>(bytes, bytes + size);
}
