/*
 * Builds fault texts without the file name, which EImageError puts in front.
 */
#include "platform/imaging/image_faults.h"

std::string NoMemoryForPicture(int32_t Width, int32_t Height, size_t Bytes) {
    return "not enough memory for a picture of " + Decimal(Width) + " x " + Decimal(Height) +
           " pixels (" + Decimal(Bytes) + " bytes)";
}

// Index counts from 0, so 16 is the first outside a 16-colour table.
std::string ColourOutsideTable(int64_t X, int64_t Y, unsigned Index, size_t Entries) {
    return "pixel (" + Decimal(X) + ", " + Decimal(Y) + ") uses colour " + Decimal(Index) +
           " of a " + Decimal(Entries) + "-colour table";
}
