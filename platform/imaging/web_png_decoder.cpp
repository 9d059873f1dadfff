// The browser build has no PNG decoder yet: a PNG file is refused with a message that names it.
#include "platform/imaging/image_error.h"
#include "platform/imaging/png_decoder.h"

TDibPicture DecodePng(TByteSource& Source) {
    throw EImageError(Source.Name(), "PNG pictures are not supported in the web version yet");
}
