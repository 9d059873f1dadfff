/*
 * Compares the first bytes of a source with a small table of signatures and turns a mismatch with
 * the expected kind into an error that names both kinds. A new kind needs a table entry, a name in
 * the switch and a head buffer long enough for its signature.
 */
#include "platform/imaging/picture_kind.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/imaging/byte_source.h"
#include "platform/imaging/image_error.h"

namespace {

struct TSignature {
    TPictureKind Kind;
    std::span<const uint8_t> Bytes;
};

constexpr uint8_t BmpSignature[] = {'B', 'M'};
constexpr uint8_t JpegSignature[] = {0xFF, 0xD8, 0xFF};  // start of image, then a marker
constexpr uint8_t PngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// No signature here is the start of another, so the order of the entries does not affect the
// result.
constexpr TSignature Signatures[] = {{TPictureKind::Bmp, BmpSignature},
                                     {TPictureKind::Jpeg, JpegSignature},
                                     {TPictureKind::Png, PngSignature}};

}  // namespace

TPictureKind RecogniseSignature(std::span<const uint8_t> Head) {
    for (const TSignature& s : Signatures) {
        // The size test must come first, since std::equal would read past the end of a shorter
        // Head.
        if (Head.size() >= s.Bytes.size() &&
            std::equal(s.Bytes.begin(), s.Bytes.end(), Head.begin()))
            return s.Kind;
    }
    return TPictureKind::Unknown;
}

const char* KindName(TPictureKind Kind) {
    switch (Kind) {
        case TPictureKind::Bmp:
            return "BMP";
        case TPictureKind::Jpeg:
            return "JPEG";
        case TPictureKind::Png:
            return "PNG";
        default:
            return "unknown";
    }
}

void CheckSignatureMatches(TByteSource& Source, TPictureKind Expected) {
    std::array<uint8_t, PictureSignatureSize> head{};
    const size_t count = Source.ReadAt(0, head);
    // Only the bytes really read are compared, so the zero filling of a short file never takes
    // part.
    const TPictureKind found = RecogniseSignature(std::span(head).first(count));
    if (found == TPictureKind::Unknown || found == Expected) return;
    throw EImageError(Source.Name(), std::string("is a ") + KindName(found) +
                                         " picture, but its name says " + KindName(Expected));
}
