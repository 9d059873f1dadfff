#pragma once
// TGameLoop: a plain loop beside the forms, for a program that would rather write its own
//
//     TGameLoop loop("My game", 640, 480);
//     TD3DDevice device(loop.Handle());
//     device.Init(640, 480, 32, false);
//     while (loop.Running()) {
//         for (TLoopEvent e; loop.PollEvent(e);) { ... }
//         ... draw, device.Present() ...
//         loop.WaitForNextFrame();
//     }
//
// than a form with a timer. It stands on the same parts as the forms: the same window, the same
// events, the keys held (GetAsyncKeyState), the gamepads (XInputGetState) and the mouse in
// back-buffer pixels. Desktop only: a browser page cannot be kept waiting in a loop of the
// program's own, so a program for the page uses a form and a timer (platform/forms/form.h).
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/forms/event_source.h"
#include "platform/forms/events.h"
#include "platform/windows/win_types.h"
#include "platform/windows/window_handle.h"

// One thing that happened, as PollEvent hands it over.
struct TLoopEvent {
    enum class TKind : uint8_t {
        KeyUp,       // the user let go of Key (keys held are read with GetAsyncKeyState)
        MouseDown,   // Button went down at (X, Y)
        MouseUp,     // Button came up at (X, Y)
        MouseMove,   // the pointer moved to (X, Y)
        MouseWheel,  // the wheel turned WheelDelta (WHEEL_DELTA a notch, positive away from the
                     // user) with the pointer at (X, Y)
        Quit,        // the user closed the window: Running() is false from now on
    };
    TKind Kind = TKind::KeyUp;
    uint16_t Key = 0;       // a virtual-key code (VK_ESCAPE, 'A', ...), for KeyUp
    TShiftState Shift = 0;  // modifier keys and mouse buttons held (ssShift, ssLeft, ...)
    TMouseButton Button = TMouseButton::mbLeft;
    int32_t X = 0, Y = 0;  // back-buffer pixels; outside the frame on a letterbox bar
    int32_t WheelDelta = 0;
};

class TGameLoop final : private TEventSink {
  public:
    // Opens a window titled Caption whose client area is Width x Height and shows it; a device
    // made on Handle() draws into it. Where no window can be opened, writes one line saying why
    // and ends the program with status 1 (as Application->Run does). One loop at a time, and
    // not beside Application's forms.
    TGameLoop(const std::string& Caption, int32_t Width, int32_t Height);
    // Closes the window. Destroy the device made on it first (declare it after the loop).
    ~TGameLoop() override;
    TGameLoop(const TGameLoop&) = delete;
    TGameLoop& operator=(const TGameLoop&) = delete;

    // The window, for the device: TD3DDevice device(loop.Handle()).
    HWND Handle() const;

    // True until the user closes the window or the program calls Quit.
    bool Running() const { return running_; }
    // Ends the loop: Running() is false from now on (Esc in most games).
    void Quit() { running_ = false; }

    // Hands over the oldest event not handed over yet, taking in what the display has for the
    // program first when none is waiting; false when there is none. Call it until false, once
    // a frame.
    bool PollEvent(TLoopEvent& Event);

    // Ends the frame: returns when the next one is due, taking in the events that come
    // meanwhile. Where the window's presents wait for the display's retrace (vsync), the present
    // has already paced the frame and this waits no more (at most 240 frames a second all the
    // same); elsewhere frames are FrameRate() a second. A frame that ran late is not made up for.
    void WaitForNextFrame();
    // The frames a second WaitForNextFrame keeps to where the present does not wait: 60 at first;
    // 1 to 1000.
    void SetFrameRate(int32_t PerSecond);
    int32_t FrameRate() const { return frameRate_; }
    // Seconds from the start of the frame before to the start of this one (the last two returns
    // of WaitForNextFrame), for moving things at a speed of their own; 0 in the first frame.
    double FrameSeconds() const { return frameSeconds_; }

  private:
    bool Terminated() const override { return false; }
    void CloseRequested(HWND Window) override;
    void KeyReleased(HWND Window, uint16_t Key, TShiftState Shift) override;
    void MouseButton(HWND Window, bool Down, TMouseButton Button, TShiftState Shift,
                     POINT Client) override;
    void MouseMoved(HWND Window, TShiftState Shift, POINT Client) override;
    void MouseWheel(HWND Window, TShiftState Shift, int32_t Delta, POINT Client) override;
    // The event with its position in back-buffer pixels, queued for PollEvent.
    void Queue(TLoopEvent Event, POINT Client);

    std::unique_ptr<TEventSource> source_;
    std::unique_ptr<TWindow> window_;
    std::deque<TLoopEvent> events_;
    bool running_ = true;
    int32_t frameRate_ = 60;
    uint64_t frameStart_ = 0;  // on the source's clock, microseconds
    double frameSeconds_ = 0;
};
