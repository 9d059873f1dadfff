#pragma once
#include <cstdint>

// A new block of Size zero bytes from the general allocator, released with FreeMem; nil for 0.
// Throws std::bad_alloc when the block cannot be had (a negative Size included).
void* AllocZero(int32_t Size);
void FreeMem(void* Block);
