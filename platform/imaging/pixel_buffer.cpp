#include "platform/imaging/pixel_buffer.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

TPixelBuffer::TPixelBuffer(const TPixelBuffer& Other) {
    if (Other.Length == 0) return;
    Bytes = static_cast<uint8_t*>(std::malloc(Other.Length));
    if (Bytes == nullptr) throw std::bad_alloc();
    std::memcpy(Bytes, Other.Bytes, Other.Length);
    Length = Other.Length;
}

TPixelBuffer::TPixelBuffer(TPixelBuffer&& Other) noexcept
    : Bytes(std::exchange(Other.Bytes, nullptr)), Length(std::exchange(Other.Length, 0)) {}

TPixelBuffer& TPixelBuffer::operator=(TPixelBuffer Other) noexcept {
    std::swap(Bytes, Other.Bytes);
    std::swap(Length, Other.Length);
    return *this;
}

TPixelBuffer::~TPixelBuffer() {
    std::free(Bytes);
}

bool TPixelBuffer::Allocate(size_t Size) {
    uint8_t* fresh = nullptr;
    if (Size > 0) {
        fresh = static_cast<uint8_t*>(std::calloc(Size, 1));
        if (fresh == nullptr) return false;
    }
    std::free(Bytes);
    Bytes = fresh;
    Length = Size;
    return true;
}

bool TPixelBuffer::Resize(size_t Size) {
    if (Size == 0) return Allocate(0);
    auto* grown = static_cast<uint8_t*>(std::realloc(Bytes, Size));
    if (grown == nullptr) return false;
    if (Size > Length) std::memset(grown + Length, 0, Size - Length);
    Bytes = grown;
    Length = Size;
    return true;
}
