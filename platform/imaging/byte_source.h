#pragma once
// Random access to the bytes of an image: a file on disk or a block in memory. The readers take
// only what they need from it, so a file that declares more than it holds costs no more memory
// than the file itself.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class TByteSource {
  public:
    virtual ~TByteSource() = default;
    TByteSource(const TByteSource&) = delete;
    TByteSource& operator=(const TByteSource&) = delete;

    // The name that error messages give for these bytes (the file name).
    const std::string& Name() const { return name_; }
    // Total number of bytes.
    virtual uint64_t Size() const = 0;
    // Copies up to Dest.size() bytes from Offset into Dest and returns how many were copied:
    // fewer only at the end of the data, none at or past it. Throws EImageError on a read error.
    virtual size_t ReadAt(uint64_t Offset, std::span<uint8_t> Dest) = 0;

  protected:
    explicit TByteSource(std::string Name) : name_(std::move(Name)) {}

  private:
    std::string name_;
};

// Bytes that the caller keeps alive while the source is in use.
class TMemorySource final : public TByteSource {
  public:
    TMemorySource(std::span<const uint8_t> Data, std::string Name);
    uint64_t Size() const override { return data_.size(); }
    size_t ReadAt(uint64_t Offset, std::span<uint8_t> Dest) override;

  private:
    std::span<const uint8_t> data_;
};

// A file opened for reading; closed again when the source is destroyed. Throws EImageError when
// the file cannot be opened or is not a regular file.
class TFileSource final : public TByteSource {
  public:
    explicit TFileSource(const std::string& FileName);
    ~TFileSource() override;
    uint64_t Size() const override { return fileSize_; }
    size_t ReadAt(uint64_t Offset, std::span<uint8_t> Dest) override;

  private:
    int fd_ = -1;
    uint64_t fileSize_ = 0;
};
