#pragma once
// The JPEG image class: a JPEG file decoded at full size, which a TBitmap takes over by Assign.
// LoadFromFile and LoadFromMemory (picture_file.h) decode with jpeg_decoder.h, which tells what
// is accepted.
#include <memory>
#include <string>

#include "platform/imaging/dib_picture.h"
#include "platform/imaging/picture_file.h"

class TJPEGImage : public TPictureFile {
  public:
    TJPEGImage();
    ~TJPEGImage();

    // The decoded picture (nil when empty), shared with the bitmaps it was assigned to, and the
    // name it was loaded under.
    std::shared_ptr<TDibPicture> DecodedPicture() const { return picture_; }
    const std::string& SourceName() const { return name_; }
};
