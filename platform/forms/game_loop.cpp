#include "platform/forms/game_loop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/forms/back_end.h"
#include "platform/forms/form_window.h"
#include "platform/windows/window.h"
#include "platform/windows/window_error.h"
#include "platform/windows/window_services.h"

namespace {

// Where presents wait for the retrace, frames still come no closer than this: a display that
// claims a retrace it does not wait for must not make the loop spin.
constexpr uint64_t kShortestFrameUs = 1000000 / 240;

}  // namespace

TGameLoop::TGameLoop(const std::string& Caption, int32_t Width, int32_t Height) {
    StartBackEnd();
    source_ = MakeEventSource();
    // The outer rectangle at the screen's top-left corner, as a form's would be.
    RECT outer{0, 0, Width, Height};
    AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
    try {
        window_ =
            MakeFormWindow(Caption, RECT{0, 0, outer.right - outer.left, outer.bottom - outer.top});
    } catch (const EWindowError& e) {
        // Nothing but the back end has been set up: say why and stop.
        std::fprintf(stderr, "%s\n", e.what());
        std::fflush(stderr);
        std::_Exit(1);
    }
    window_->Show();
    frameStart_ = source_->Now();
}

TGameLoop::~TGameLoop() {
    window_.reset();
    source_.reset();
    StopBackEnd();
}

HWND TGameLoop::Handle() const {
    return window_.get();
}

bool TGameLoop::PollEvent(TLoopEvent& Event) {
    if (events_.empty()) source_->Pump(*this, 0, false);
    if (events_.empty()) return false;
    Event = events_.front();
    events_.pop_front();
    return true;
}

void TGameLoop::SetFrameRate(int32_t PerSecond) {
    frameRate_ = std::clamp(PerSecond, 1, 1000);
}

void TGameLoop::WaitForNextFrame() {
    const uint64_t interval =
        window_->PresentWaitsForRetrace() ? kShortestFrameUs : 1000000u / frameRate_;
    const uint64_t due = frameStart_ + interval;
    // Waiting for events until the frame is due keeps the program's input as fresh as it comes.
    for (uint64_t now = source_->Now(); now < due && running_; now = source_->Now()) {
        source_->Pump(*this, due, true);
    }
    const uint64_t now = source_->Now();
    frameSeconds_ = static_cast<double>(now - frameStart_) / 1e6;
    // A late frame starts the next one's time from now, rather than hurrying to catch up.
    frameStart_ = now;
}

void TGameLoop::CloseRequested(HWND /*Window*/) {
    if (!running_) return;
    running_ = false;
    TLoopEvent quit;
    quit.Kind = TLoopEvent::TKind::Quit;
    events_.push_back(quit);
}

void TGameLoop::KeyReleased(HWND /*Window*/, uint16_t Key, TShiftState Shift) {
    TLoopEvent event;
    event.Kind = TLoopEvent::TKind::KeyUp;
    event.Key = Key;
    event.Shift = Shift;
    events_.push_back(event);
}

void TGameLoop::Queue(TLoopEvent Event, POINT Client) {
    const POINT p = window_->FramePoint(Client);
    Event.X = p.x;
    Event.Y = p.y;
    events_.push_back(Event);
}

void TGameLoop::MouseButton(HWND /*Window*/, bool Down, TMouseButton Button, TShiftState Shift,
                            POINT Client) {
    TLoopEvent event;
    event.Kind = Down ? TLoopEvent::TKind::MouseDown : TLoopEvent::TKind::MouseUp;
    event.Button = Button;
    event.Shift = Shift;
    Queue(event, Client);
}

void TGameLoop::MouseMoved(HWND /*Window*/, TShiftState Shift, POINT Client) {
    TLoopEvent event;
    event.Kind = TLoopEvent::TKind::MouseMove;
    event.Shift = Shift;
    Queue(event, Client);
}

void TGameLoop::MouseWheel(HWND /*Window*/, TShiftState Shift, int32_t Delta, POINT Client) {
    TLoopEvent event;
    event.Kind = TLoopEvent::TKind::MouseWheel;
    event.Shift = Shift;
    event.WheelDelta = Delta;
    Queue(event, Client);
}
