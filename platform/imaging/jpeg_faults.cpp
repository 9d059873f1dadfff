#include "platform/imaging/jpeg_faults.h"

// clang-format off
#include <cstdio>  // libjpeg's header needs FILE and size_t declared first
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace {

std::string CodingOf(int sofMarker) {
    switch (sofMarker) {
        case 0xC3:
        case 0xCB:
            return "is a lossless JPEG picture, which is not supported";
        case 0xC5:
        case 0xC6:
        case 0xC7:
        case 0xCD:
        case 0xCE:
        case 0xCF:
            return "is a hierarchical JPEG picture, which is not supported";
        default:
            return "uses a kind of JPEG coding that is not supported";
    }
}

}  // namespace

std::string DescribeJpegFault(int Code, std::span<const int> Parameters,
                              const std::string& LibjpegText) {
    const int first = Parameters.empty() ? 0 : Parameters[0];
    switch (Code) {
        case JWRN_JPEG_EOF:
        case JERR_INPUT_EOF:
        case JERR_INPUT_EMPTY:
            return "is truncated: the file ends before the JPEG picture does";
        case JERR_NO_SOI:
            if (Parameters.size() >= 2) {
                char text[64];
                std::snprintf(text, sizeof text,
                              "is not a JPEG file (it starts with 0x%02X 0x%02X)",
                              Parameters[0] & 0xFF, Parameters[1] & 0xFF);
                return text;
            }
            return "is not a JPEG file";
        case JERR_BAD_PRECISION:
            return "is a " + std::to_string(first) +
                   "-bit JPEG picture; only 8-bit JPEG pictures are supported";
        case JERR_SOF_UNSUPPORTED:
            return CodingOf(first) + ": " + LibjpegText;
        case JERR_NOT_COMPILED:
        case JERR_CONVERSION_NOTIMPL:
        case JERR_CCIR601_NOTIMPL:
            return "uses a kind of JPEG coding that is not supported: " + LibjpegText;
        case JERR_IMAGE_TOO_BIG:
            return "declares a picture larger than any this decoder takes: " + LibjpegText;
        default:
            return "has damaged JPEG data: " + LibjpegText;
    }
}
