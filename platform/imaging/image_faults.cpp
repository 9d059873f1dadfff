#include "platform/imaging/image_faults.h"

std::string Decimal(int64_t V) {
    return std::to_string(V);
}

std::string NoMemoryForPicture(int32_t Width, int32_t Height, size_t Bytes) {
    return "not enough memory for a picture of " + Decimal(Width) + " x " + Decimal(Height) +
           " pixels (" + std::to_string(Bytes) + " bytes)";
}

std::string ColourOutsideTable(int64_t X, int64_t Y, unsigned Index, size_t Entries) {
    return "pixel (" + Decimal(X) + ", " + Decimal(Y) + ") uses colour " + Decimal(Index) +
           " of a " + std::to_string(Entries) + "-colour table";
}
