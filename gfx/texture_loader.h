#pragma once
// The image file loader: BMP, JPEG and PNG files to textures of any device of the contract,
// optionally with one colour made transparent. It calls only CreateTexture and WriteTexture on the
// device.
#include <cstdint>
#include <string>

#include "gfx/gfx_device.h"
#include "gfx/gfx_types.h"

class TBitmap;

// A new texture of Device holding the picture in FileName, or nil when the file does not pass
// FileExists or the device makes no texture. Files whose lower-cased extension is ".jpg" are
// decoded as JPEG, ".png" as PNG (reaching the device at 32 bits with their straight alpha), all
// others as BMP. With UseColorKey, pixels whose red, green and blue equal
// those of ColorKey (its top byte is ignored) get alpha 0 and all others alpha 0xFF. A file that
// cannot be decoded raises the decoder's EImageError. The caller frees the texture with
// FreeTexture.
PTextureInfo LoadTextureEx(TGfxDevice& Device, const std::string& FileName, bool UseColorKey,
                           TArgb ColorKey);

// LoadTextureEx without a colour key.
PTextureInfo LoadTexture(TGfxDevice& Device, const std::string& FileName);

// The bits per pixel of the bitmap's picture as GetObject reports them (1, 4, 8, 16, 24 or 32),
// with 15 for a 16-bit picture whose red mask is 0x7C00.
int32_t GetBitDepth(TBitmap& Bitmap);
