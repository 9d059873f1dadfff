/*
 * Owns one block from the malloc family, so that calloc and realloc can serve it and free releases
 * it. An empty buffer is a null pointer with length 0, and both fields change together only once
 * the new memory is in hand.
 */
#include "platform/imaging/pixel_buffer.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

TPixelBuffer::TPixelBuffer(const TPixelBuffer& Other) {
    if (Other.length_ == 0) return;
    bytes_ = static_cast<uint8_t*>(std::malloc(Other.length_));
    if (bytes_ == nullptr) throw std::bad_alloc();
    std::memcpy(bytes_, Other.bytes_, Other.length_);
    length_ = Other.length_;
}

TPixelBuffer::TPixelBuffer(TPixelBuffer&& Other) noexcept
    : bytes_(std::exchange(Other.bytes_, nullptr)), length_(std::exchange(Other.length_, 0)) {}

// The parameter is already a copy or a moved value, so a failed copy throws before this object
// changes; the old block is freed with Other.
TPixelBuffer& TPixelBuffer::operator=(TPixelBuffer Other) noexcept {
    std::swap(bytes_, Other.bytes_);
    std::swap(length_, Other.length_);
    return *this;
}

TPixelBuffer::~TPixelBuffer() {
    std::free(bytes_);
}

bool TPixelBuffer::Allocate(size_t Size) {
    uint8_t* fresh = nullptr;
    if (Size > 0) {
        fresh = static_cast<uint8_t*>(std::calloc(Size, 1));
        if (fresh == nullptr) return false;
    }
    std::free(bytes_);
    bytes_ = fresh;
    length_ = Size;
    return true;
}

bool TPixelBuffer::Resize(size_t Size) {
    // realloc with size 0 has no portable result, so Allocate frees the block instead.
    if (Size == 0) return Allocate(0);
    auto* grown = static_cast<uint8_t*>(std::realloc(bytes_, Size));
    if (grown == nullptr) return false;
    // realloc leaves the added tail uninitialised.
    if (Size > length_) std::memset(grown + length_, 0, Size - length_);
    bytes_ = grown;
    length_ = Size;
    return true;
}
