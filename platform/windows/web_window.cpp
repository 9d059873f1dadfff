/*
 * Hands captions and converted frames to hooks on the page's Module object, while the base class
 * keeps the window's own record of both.
 */
#include "platform/windows/web_window.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "platform/windows/frame_rgba.h"

namespace {

// The page's own hooks (the page defines them on Module before the program starts).
EM_JS(void, PageShowFrame, (const uint8_t* rgba, int32_t width, int32_t height),
      { Module.showFrame(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height); });
EM_JS(void, PageSetTitle, (const char* text), { Module.setTitle(UTF8ToString(text)); });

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
    // The base refuses an invalid frame before conversion and notes the size that FramePoint
    // needs.
    if (!TWindow::PresentFrame(frame)) return false;
    FrameToRgba(frame, rgba_);
    // The page gets a view into program memory, not a copy, so it must use the bytes before the
    // next frame overwrites rgba_.
    PageShowFrame(rgba_.data(), frame.Width, frame.Height);
    return true;
}
