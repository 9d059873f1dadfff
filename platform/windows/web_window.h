#pragma once
// The window of a browser page: its frames go to the page's canvas, as red, green, blue and alpha
// bytes, where the page scales them (whole pixels, letterboxed); its caption is the page's title.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/windows/window.h"

class TWebWindow final : public TWindow {
  public:
    TWebWindow(const std::string& caption, RECT bounds, DWORD style = WS_OVERLAPPEDWINDOW);

    void SetCaption(const std::string& caption) override;
    bool PresentFrame(const pix::TPixelView& frame) override;

  protected:
    // The canvas on the page, in its own pixels (those of pointer positions), where the page
    // letterboxes every frame.
    SIZE ShownAreaSize() const override;
    TFrameFit FrameFit() const override { return TFrameFit::Letterbox; }

  private:
    std::vector<uint8_t> rgba_;
};
