/*
 * Judges a picture by its declared sides alone and quotes them in the error.
 */
#include "platform/imaging/image_limits.h"

#include "platform/imaging/image_error.h"

// The 64-bit parameters let an unsigned 32-bit side from a file header arrive without turning
// negative.
void CheckImageSize(int64_t Width, int64_t Height, const std::string& Name) {
    if (Width <= 0) throw EImageError(Name, "width " + std::to_string(Width) + " is not positive");
    if (Height <= 0) {
        throw EImageError(Name, "height " + std::to_string(Height) + " is not positive");
    }
    // One side over the limit is enough; a side equal to it passes.
    if (Width > kMaxTextureSide || Height > kMaxTextureSide) {
        const std::string side = std::to_string(kMaxTextureSide);
        throw EImageError(
            Name, "picture of " + std::to_string(Width) + " x " + std::to_string(Height) +
                      " pixels is larger than the largest texture the device takes, " + side +
                      " x " + side + " pixels");
    }
}
