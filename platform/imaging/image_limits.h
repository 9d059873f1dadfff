#pragma once
// The largest picture the readers accept. A file that declares more is refused before anything is
// allocated for it.
#include <cstdint>
#include <string>

inline constexpr int32_t MaxImageSide = 16384;               // pixels, either side
inline constexpr int64_t MaxImagePixels = int64_t{1} << 28;  // width x height

// The largest side of a texture the software device makes. The PNG reader refuses larger pictures
// from the header, before anything is decoded.
inline constexpr int32_t MaxTextureSide = 8192;

// Throws EImageError naming Name when Width x Height is not a picture the readers accept: a side
// that is not positive, or a size beyond the limits above.
void CheckImageSize(int64_t Width, int64_t Height, const std::string& Name);
