/*
 * Turns a libspng error code into the rest of a sentence whose subject is the file: each text
 * begins with a verb, so it reads on from the name. Codes that mean the same to the user share one
 * text, and the rest fall back to libspng's own wording.
 */
#include "platform/imaging/png_faults.h"

#include <spng.h>

#include "platform/imaging/image_faults.h"
#include "platform/imaging/image_limits.h"
#include "platform/imaging/png_decoder.h"

std::string DescribePngFault(int Code) {
    switch (Code) {
        case SPNG_IO_EOF:
        case SPNG_EOF:
            return "is truncated: the file ends before the PNG picture does";
        case SPNG_ESIGNATURE:
            return "is not a PNG file (it does not start with the PNG signature)";
        case SPNG_EUSER_WIDTH:
            // libspng reports this code against the limit set by spng_set_image_limits, so the
            // figure is right only while the decoder sets kMaxTextureSide there.
            return "is wider than " + Decimal(kMaxTextureSide) +
                   " pixels, the widest texture the device takes";
        case SPNG_EUSER_HEIGHT:
            return "is taller than " + Decimal(kMaxTextureSide) +
                   " pixels, the tallest texture the device takes";
        case SPNG_ECHUNK_CRC:
            return "has a damaged chunk: its checksum (CRC) does not match its bytes";
        case SPNG_ECHUNK_UNKNOWN_CRITICAL:
            return "has a chunk the picture needs that this decoder does not know (a newer or "
                   "private kind of PNG)";
        case SPNG_EPLTE_IDX:
            return "has a pixel whose colour index is past the end of its palette";
        case SPNG_ETRNS_COLOR_TYPE:
        case SPNG_ETRNS_NO_PLTE:
            return "has a transparency chunk (tRNS) that does not fit its colour type or palette";
        case SPNG_EIDAT_TOO_SHORT:
            return "is damaged: its compressed pixel data ends before the picture does";
        case SPNG_EIDAT_STREAM:
        case SPNG_EZLIB:
            return "is damaged: its compressed pixel data cannot be inflated";
        case SPNG_EFILTER:
            return "is damaged: a row of pixels names a filter that does not exist";
        case SPNG_EMEM:
            return "cannot be decoded: not enough memory";
        case SPNG_ECHUNK_LIMITS:
            // The shift turns bytes into MiB: 4194304 >> 20 gives 4. A limit that is not a whole
            // number of MiB would be shown rounded down.
            return "has more data beside the picture (text, colour profile, ...) than the " +
                   Decimal(PngChunkCacheLimit >> 20) + " MiB this decoder keeps";
        default:
            // Codes with no case of their own land here, even 0, so call this only after a
            // failure.
            return std::string("has damaged PNG data: ") + spng_strerror(Code);
    }
}
