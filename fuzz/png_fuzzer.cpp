// The PNG decoder on arbitrary bytes: it must refuse them with an EImageError or decode them into
// a picture whose every row can be read, within its time and memory limits.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/exercise_bitmap.h"
#include "platform/imaging/png_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TBitmap bitmap;
    {
        TPNGImage png;
        try {
            png.LoadFromMemory(std::span(data, size), "fuzz.png");
        } catch (const EImageError&) {
            return 0;
        }
        bitmap.Assign(png);
    }
    ExerciseBitmap(bitmap);
    return 0;
}
