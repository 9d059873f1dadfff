#pragma once
// The JPEG image class: a JPEG file decoded at full size, which a TBitmap takes over by Assign.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/imaging/dib_picture.h"

class TJPEGImage {
  public:
    TJPEGImage();
    ~TJPEGImage();
    TJPEGImage(const TJPEGImage&) = delete;
    TJPEGImage& operator=(const TJPEGImage&) = delete;

    // Decodes the file; see jpeg_decoder.h for what is accepted. Throws EImageError naming the
    // file, and then holds no picture.
    void LoadFromFile(const std::string& FileName);
    // The same for a file's bytes held in memory; Name stands for the file in error messages.
    void LoadFromMemory(std::span<const uint8_t> Data, const std::string& Name);

    bool Empty() const { return !Picture; }
    int32_t Width() const { return Picture ? Picture->Width : 0; }
    int32_t Height() const { return Picture ? Picture->Height : 0; }
    bool Grayscale() const { return Picture && Picture->BitCount == 8; }

    // The decoded picture (nil when empty), shared with the bitmaps it was assigned to, and the
    // name it was loaded under.
    std::shared_ptr<TDibPicture> DecodedPicture() const { return Picture; }
    const std::string& SourceName() const { return Name; }

  private:
    std::shared_ptr<TDibPicture> Picture;
    std::string Name;
};
