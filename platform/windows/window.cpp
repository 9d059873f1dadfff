#include "platform/windows/window.h"

#include <cstddef>
#include <cstring>

#include "platform/windows/window_services.h"

namespace {

uint32_t Widen5(uint32_t v) { return (v << 3) | (v >> 2); }
uint32_t Widen6(uint32_t v) { return (v << 2) | (v >> 4); }

}  // namespace

uint32_t TFrame::Argb(int32_t x, int32_t y) const {
    const uint8_t* row = Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(Pitch);
    switch (Format) {
        case 23: {  // R5G6B5
            uint32_t p;
            uint16_t w;
            std::memcpy(&w, row + x * 2, 2);
            p = w;
            return 0xFF000000u | Widen5(p >> 11) << 16 | Widen6((p >> 5) & 0x3F) << 8 |
                   Widen5(p & 0x1F);
        }
        case 24: {  // X1R5G5B5
            uint16_t w;
            std::memcpy(&w, row + x * 2, 2);
            uint32_t p = w;
            return 0xFF000000u | Widen5((p >> 10) & 0x1F) << 16 | Widen5((p >> 5) & 0x1F) << 8 |
                   Widen5(p & 0x1F);
        }
        default: {  // 32-bit
            uint32_t p;
            std::memcpy(&p, row + x * 4, 4);
            return 0xFF000000u | p;
        }
    }
}

TWindow::TWindow(RECT bounds, DWORD style, HMENU menu)
    : bounds_(bounds), style_(style), menu_(menu) {}

RECT TWindow::ClientBounds() const {
    RECT frame{0, 0, 0, 0};
    AdjustWindowRect(&frame, style_, menu_ != nullptr);
    // frame now holds the (negative) left/top and positive right/bottom decoration sizes.
    return RECT{bounds_.left - frame.left, bounds_.top - frame.top, bounds_.right - frame.right,
                bounds_.bottom - frame.bottom};
}

void TWindow::KeepFrame(const void* pixels, int32_t width, int32_t height, int32_t pitch,
                        uint32_t format) {
    const int32_t bytesPerPixel = (format == 22 || format == 21) ? 4 : 2;
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(bytesPerPixel);
    lastFrame_.Width = width;
    lastFrame_.Height = height;
    lastFrame_.Pitch = static_cast<int32_t>(rowBytes);
    lastFrame_.Format = format;
    lastFrame_.Pixels.resize(rowBytes * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        std::memcpy(lastFrame_.Pixels.data() + rowBytes * static_cast<size_t>(y),
                    static_cast<const uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitch,
                    rowBytes);
    }
}

bool TWindow::PresentFrame(const void* pixels, int32_t width, int32_t height, int32_t pitch,
                           uint32_t format) {
    if (pixels == nullptr || width <= 0 || height <= 0) return false;
    KeepFrame(pixels, width, height, pitch, format);
    ++presentCount_;
    return true;
}
