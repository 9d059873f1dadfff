#pragma once
// The JPEG image class: a JPEG file decoded at full size, which a TBitmap takes over by Assign.
// LoadFromFile and LoadFromMemory (picture_file.h) decode with jpeg_decoder.h, which tells what
// is accepted.
#include "platform/imaging/picture_file.h"

class TJPEGImage : public TPictureFile {
  public:
    TJPEGImage();
    ~TJPEGImage();
};
