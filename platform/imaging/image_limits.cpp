#include "platform/imaging/image_limits.h"

#include "platform/imaging/image_error.h"

void CheckImageSize(int64_t Width, int64_t Height, const std::string& Name) {
    if (Width <= 0) throw EImageError(Name, "width " + std::to_string(Width) + " is not positive");
    if (Height <= 0) {
        throw EImageError(Name, "height " + std::to_string(Height) + " is not positive");
    }
    if (Width > MaxImageSide || Height > MaxImageSide || Width * Height > MaxImagePixels) {
        throw EImageError(Name, "picture of " + std::to_string(Width) + " x " +
                                    std::to_string(Height) + " pixels is larger than the " +
                                    std::to_string(MaxImageSide) + " x " +
                                    std::to_string(MaxImageSide) + " pixels allowed");
    }
}
