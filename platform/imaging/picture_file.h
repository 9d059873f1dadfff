#pragma once
// What the bitmap and the JPEG image share: a picture read by the class's own reader from a file
// or from a file's bytes held in memory, and the name it was read under.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/imaging/dib_picture.h"

class TByteSource;

class TPictureFile {
  public:
    TPictureFile(const TPictureFile&) = delete;
    TPictureFile& operator=(const TPictureFile&) = delete;

    // Reads the file with the class's reader. Throws EImageError naming the file, and then holds
    // no picture.
    void LoadFromFile(const std::string& FileName);
    // The same for a file's bytes held in memory; Name stands for the file in error messages.
    void LoadFromMemory(std::span<const uint8_t> Data, const std::string& Name);

    bool Empty() const { return !picture_; }
    int32_t Width() const { return picture_ ? picture_->Width : 0; }
    int32_t Height() const { return picture_ ? picture_->Height : 0; }

  protected:
    using TReader = TDibPicture (*)(TByteSource& Source);
    explicit TPictureFile(TReader Reader) : reader_(Reader) {}
    ~TPictureFile() = default;

    std::shared_ptr<TDibPicture> picture_;  // nil when empty
    std::string name_;

  private:
    void Load(TByteSource& Source);

    TReader reader_;
};
