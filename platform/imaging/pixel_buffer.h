#pragma once
// The bytes of a picture. Fresh storage comes zeroed from calloc, so the parts of a large picture
// that are never written (the blank areas of a run-length picture) cost no memory until read.
#include <cstddef>
#include <cstdint>
#include <span>

class TPixelBuffer {
  public:
    TPixelBuffer() = default;
    TPixelBuffer(const TPixelBuffer& Other);  // throws std::bad_alloc
    TPixelBuffer(TPixelBuffer&& Other) noexcept;
    TPixelBuffer& operator=(TPixelBuffer Other) noexcept;
    ~TPixelBuffer();

    // Replaces the content by Size zero bytes. False, with the content unchanged, when the memory
    // cannot be had.
    bool Allocate(size_t Size);
    // Grows or shrinks to Size bytes, keeping the content; added bytes are zero. False, with the
    // content unchanged, when the memory cannot be had.
    bool Resize(size_t Size);

    uint8_t* data() { return bytes_; }
    const uint8_t* data() const { return bytes_; }
    size_t size() const { return length_; }
    std::span<uint8_t> span() { return {bytes_, length_}; }

  private:
    uint8_t* bytes_ = nullptr;
    size_t length_ = 0;
};
