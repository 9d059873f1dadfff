/*
 * Keeps a window's state without a display. PresentFrame records a valid frame's size, a copy of
 * its pixels and a running count; FramePoint later uses that size to map client positions back
 * onto the frame. The area both rest on comes from ClientBounds unless a derived window overrides
 * it.
 */
#include "platform/windows/window.h"

#include <cstddef>
#include <cstring>

#include "platform/windows/frame_fit.h"
#include "platform/windows/window_services.h"

TWindow::TWindow(RECT bounds, DWORD style, HMENU menu)
    : bounds_(bounds), style_(style), menu_(menu) {}

RECT TWindow::ClientBounds() const {
    RECT frame{0, 0, 0, 0};
    // Adjusting an empty rectangle leaves just the decoration offsets, so subtracting them moves
    // each edge inward: a left offset of -8 turns an outer left of 100 into 108.
    AdjustWindowRect(&frame, style_, menu_ != nullptr);
    // frame now holds the (negative) left/top and positive right/bottom decoration sizes.
    return RECT{bounds_.left - frame.left, bounds_.top - frame.top, bounds_.right - frame.right,
                bounds_.bottom - frame.bottom};
}

void TWindow::KeepFrame(const pix::TPixelView& frame) {
    const size_t rowBytes =
        static_cast<size_t>(frame.Width) * static_cast<size_t>(pix::BytesPerPixel(frame.Format));
    lastFrame_.Width = frame.Width;
    lastFrame_.Height = frame.Height;
    lastFrame_.Pitch = static_cast<int32_t>(rowBytes);
    lastFrame_.Format = frame.Format;
    lastFrame_.Pixels.resize(rowBytes * static_cast<size_t>(frame.Height));
    // Copied row by row because the source pitch may differ from the packed one; a 3x2 frame of
    // 4-byte pixels gets pitch 12 and 24 bytes.
    for (int32_t y = 0; y < frame.Height; ++y) {
        std::memcpy(lastFrame_.Pixels.data() + rowBytes * static_cast<size_t>(y), frame.Row(y),
                    rowBytes);
    }
}

void TWindow::NoteFrameSize(int32_t width, int32_t height) {
    shownWidth_ = width;
    shownHeight_ = height;
}

SIZE TWindow::ShownAreaSize() const {
    const RECT client = ClientBounds();
    return SIZE{client.right - client.left, client.bottom - client.top};
}

POINT TWindow::FramePoint(POINT client) const {
    if (shownWidth_ <= 0 || shownHeight_ <= 0) return client;
    const SIZE pixels = ShownAreaPixels();
    const RECT fit = FitFrame(shownWidth_, shownHeight_, pixels.cx, pixels.cy, FrameFit());
    return AreaToFrame(fit, shownWidth_, shownHeight_,
                       UnitsToPixels(client, ShownAreaSize(), pixels));
}

bool TWindow::PresentFrame(const pix::TPixelView& frame) {
    // Rejected before anything changes, so the previous frame, its size and the count stay.
    if (!frame.Valid()) return false;
    NoteFrameSize(frame.Width, frame.Height);
    KeepFrame(frame);
    ++presentCount_;
    return true;
}
