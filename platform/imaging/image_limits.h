#pragma once
// The largest picture the readers accept: the largest texture the device accepts, so that a
// picture the device would refuse is refused from its header, before anything is allocated or
// decoded for it. The software device's own limit (its surface side) is the same number; imaging
// does not depend on the device, so the loader's tests hold the two equal.
#include <cstdint>
#include <string>

inline constexpr int32_t kMaxTextureSide = 8192;  // pixels, either side

// Throws EImageError naming Name when Width x Height is not a picture the readers accept: a side
// that is not positive, or one beyond kMaxTextureSide.
void CheckImageSize(int64_t Width, int64_t Height, const std::string& Name);
