// The browser build has no JPEG decoder: a JPEG file is refused with a message that names it.
#include "platform/imaging/image_error.h"
#include "platform/imaging/jpeg_decoder.h"

TDibPicture DecodeJpeg(TByteSource& Source) {
    throw EImageError(Source.Name(), "JPEG pictures are not supported in the web version");
}
