// Our BMP reader on arbitrary bytes: it must refuse them with an EImageError or read them into a
// picture whose every row can be read.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/exercise_bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TBitmap bitmap;
    try {
        bitmap.LoadFromMemory(std::span(data, size), "fuzz.bmp");
    } catch (const EImageError&) {
        return 0;
    }
    ExerciseBitmap(bitmap);
    return 0;
}
