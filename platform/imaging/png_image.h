#pragma once
// The PNG image class: a PNG file decoded to 32-bit pixels with straight alpha, which a TBitmap
// takes over by Assign. LoadFromFile and LoadFromMemory (picture_file.h) decode with
// png_decoder.h, which tells what is accepted.
#include "platform/imaging/picture_file.h"

class TPNGImage : public TPictureFile {
  public:
    TPNGImage();
    ~TPNGImage();
};
