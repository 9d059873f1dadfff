#include "platform/windows/web_window.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>

#include "platform/windows/frame_rgba.h"

namespace {

// The page's own hooks (the page defines them on Module before the program starts).
EM_JS(void, PageShowFrame, (const uint8_t* rgba, int32_t width, int32_t height),
      { Module.showFrame(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height); });
EM_JS(void, PageSetTitle, (const char* text), { Module.setTitle(UTF8ToString(text)); });

// A frame of 32-bit pixels (0xXXRRGGBB words) as the canvas's RGBA bytes, a word at a time: the
// plain loop for the compiler to vectorize, where the general conversion reads pixel by pixel
// through the format. False for other formats.
bool WordFrameToRgba(const pix::TPixelView& frame, std::vector<uint8_t>& rgba) {
    if (pix::BytesPerPixel(frame.Format) != 4) return false;
    const auto width = static_cast<size_t>(frame.Width);
    rgba.resize(width * static_cast<size_t>(frame.Height) * 4);
    std::vector<uint32_t> row(width);
    for (int32_t y = 0; y < frame.Height; ++y) {
        std::memcpy(row.data(), frame.Row(y), width * 4);
        for (uint32_t& p : row)  // little-endian: R, G, B, A in memory
            p = 0xFF000000u | (p & 0x0000FF00u) | ((p >> 16) & 0xFFu) | (p & 0xFFu) << 16;
        std::memcpy(rgba.data() + static_cast<size_t>(y) * width * 4, row.data(), width * 4);
    }
    return true;
}

}  // namespace

TWebWindow::TWebWindow(const std::string& caption, RECT bounds, DWORD style)
    : TWindow(bounds, style) {
    // The base constructor takes no caption, so it is set here, which also titles the page.
    SetCaption(caption);
}

void TWebWindow::SetCaption(const std::string& caption) {
    TWindow::SetCaption(caption);
    PageSetTitle(caption.c_str());
}

SIZE TWebWindow::ShownAreaSize() const {
    double width = 0;
    double height = 0;
    if (emscripten_get_element_css_size("#screen", &width, &height) != EMSCRIPTEN_RESULT_SUCCESS)
        return SIZE{};
    // CSS sizes may be fractional; 639.6 becomes 640.
    return SIZE{static_cast<LONG>(std::lround(width)), static_cast<LONG>(std::lround(height))};
}

bool TWebWindow::PresentFrame(const pix::TPixelView& frame) {
    if (!TWindow::PresentFrame(frame)) return false;
    if (!WordFrameToRgba(frame, rgba_)) FrameToRgba(frame, rgba_);
    PageShowFrame(rgba_.data(), frame.Width, frame.Height);
    return true;
}
