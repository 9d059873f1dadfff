#pragma once
// What the bitmap, the JPEG image and the PNG image share: a picture read by the class's own reader
// from a file or from a file's bytes held in memory, and the name it was read under.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/imaging/dib_picture.h"
#include "platform/imaging/picture_kind.h"

class TByteSource;

class TPictureFile {
  public:
    TPictureFile(const TPictureFile&) = delete;
    TPictureFile& operator=(const TPictureFile&) = delete;

    // Reads the file with the class's reader. Throws EImageError naming the file, and then holds
    // no picture; a file that starts like a picture of another kind is refused with the kind it
    // is (picture_kind.h).
    void LoadFromFile(const std::string& FileName);
    // The same for a file's bytes held in memory; Name stands for the file in error messages.
    void LoadFromMemory(std::span<const uint8_t> Data, const std::string& Name);

    bool Empty() const { return !picture_; }
    int32_t Width() const { return picture_ ? picture_->Width : 0; }
    int32_t Height() const { return picture_ ? picture_->Height : 0; }

    // The decoded picture (nil when empty), shared with the bitmaps it is assigned to, and the
    // name it was loaded under.
    std::shared_ptr<TDibPicture> DecodedPicture() const { return picture_; }
    const std::string& SourceName() const { return name_; }

  protected:
    using TReader = TDibPicture (*)(TByteSource& Source);
    TPictureFile(TReader Reader, TPictureKind Kind) : reader_(Reader), kind_(Kind) {}
    ~TPictureFile() = default;

    std::shared_ptr<TDibPicture> picture_;  // nil when empty
    std::string name_;

  private:
    void Load(TByteSource& Source);

    TReader reader_;
    TPictureKind kind_;
};
