/*
 * Blocks come from calloc, already zeroed, and go back through free, which accepts the null of an
 * empty request.
 */
#include "util/memory.h"

#include <cstdlib>
#include <new>

void* AllocZero(int32_t Size) {
    if (Size == 0) return nullptr;
    if (Size < 0) throw std::bad_alloc();
    void* block = std::calloc(static_cast<size_t>(Size), 1);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void FreeMem(void* Block) {
    std::free(Block);
}
