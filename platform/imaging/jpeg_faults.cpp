/*
 * Turns libjpeg's error and warning codes into fault texts that read on after a file name.
 * DescribeJpegFault picks the wording by code and fills in the integers libjpeg stored with the
 * message; their meaning depends on the code, so each case reads them in its own way. Codes
 * without a case of their own fall back on libjpeg's text.
 */
#include "platform/imaging/jpeg_faults.h"

// clang-format off
#include <cstdio>  // libjpeg's header needs FILE and size_t declared first
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace {

// Sorts the start-of-frame markers by coding process. 0xC7 and 0xCF are lossless too, but they
// belong to the hierarchical mode and are reported as such.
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

// Libjpeg's text without the "Corrupt JPEG data: " that some of its texts start with: the fault
// already says the data is damaged.
std::string WithoutCorruptPrefix(const std::string& text) {
    static const std::string prefix = "Corrupt JPEG data: ";
    return text.starts_with(prefix) ? text.substr(prefix.size()) : text;
}

// The mask keeps the result at two digits, so it fits the buffer whatever v holds.
std::string Hex2(int v) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", v & 0xFF);
    return text;
}

}  // namespace

// Libjpeg raises one error for a zero width, a zero height or no components, so the sides are
// tested in turn and the last return is what remains.
std::string EmptyJpegPicture(unsigned Width, unsigned Height) {
    if (Width == 0) {
        return "declares a width of 0 pixels: a JPEG picture must be at least 1 pixel wide";
    }
    if (Height == 0) {
        return "declares a height of 0 pixels, which means the height comes after the picture "
               "data (in a DNL marker); such pictures are not supported";
    }
    return "declares a picture with no colour components";
}

std::string DescribeJpegFault(int Code, std::span<const int> Parameters,
                              const std::string& LibjpegText) {
    // A missing parameter reads as 0 here, and the cases that use a second one check the size
    // first, so a short span is never read past its end.
    const int first = Parameters.empty() ? 0 : Parameters[0];
    switch (Code) {
        case JWRN_JPEG_EOF:
        case JERR_INPUT_EOF:
        case JERR_INPUT_EMPTY:
            return "is truncated: the file ends before the JPEG picture does";
        case JERR_NO_SOI:
            // The two parameters are the first bytes of the file; a PNG file gives 0x89 0x50.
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
            // Here the first parameter is the frame marker itself.
            return CodingOf(first) + ": " + LibjpegText;
        case JERR_NOT_COMPILED:
        case JERR_CONVERSION_NOTIMPL:
        case JERR_CCIR601_NOTIMPL:
            return "uses a kind of JPEG coding that is not supported: " + LibjpegText;
        case JERR_IMAGE_TOO_BIG:
            return "declares a picture larger than any this decoder takes: " + LibjpegText;
        case JERR_BAD_SAMPLING:
            return "has a bad sampling factor in its frame header: each must be 1 to 4";
        case JERR_BAD_MCU_SIZE:
            return "has sampling factors too large for a scan that codes several components "
                   "together";
        case JERR_FRACT_SAMPLE_NOTIMPL:
            return "has sampling factors whose ratios are not whole numbers, which is not "
                   "supported";
        case JWRN_HIT_MARKER:
            return "has damaged JPEG data: a scan ends before all its blocks are coded";
        // The parameters are the number of skipped bytes and the marker found after them: 12 and
        // 0xD9 give "holds 12 bytes more" and "(before marker 0xD9)".
        case JWRN_EXTRANEOUS_DATA:
            return "has damaged JPEG data: a scan holds " + std::to_string(first) +
                   " bytes more than the picture's size and sampling factors account for "
                   "(before marker " +
                   Hex2(Parameters.size() >= 2 ? Parameters[1] : 0) + ")";
        // The parameters are the component's index and the coefficient. The index counts from 0
        // and the text from 1, so index 0 is shown as component 1.
        case JWRN_BOGUS_PROGRESSION:
            return "has damaged JPEG data: its scans send coefficient " +
                   std::to_string(Parameters.size() >= 2 ? Parameters[1] : 0) + " of component " +
                   std::to_string(first + 1) +
                   " out of order (a refinement before the first scan, or one sent twice)";
        case JWRN_HUFF_BAD_CODE:
            return "has damaged JPEG data: a code that is in none of its Huffman tables";
        case JWRN_ARITH_BAD_CODE:
            return "has damaged JPEG data: a bad arithmetic code";
        // Also takes codes that are not about damaged data, so a new kind of fault that needs
        // other wording must get its own case above.
        default:
            return "has damaged JPEG data: " + WithoutCorruptPrefix(LibjpegText);
    }
}
