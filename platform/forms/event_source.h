#pragma once
// The seam between the message loop and the back end its events come from (SDL2 on the desktop,
// the page in a browser): the back end turns its own events into the calls of TEventSink and
// drives the loop's turns in the way its platform allows.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/forms/events.h"
#include "platform/windows/win_types.h"
#include "platform/windows/window_handle.h"

// What receives the events. Window is the window the event happened over: nullptr when the
// back end does not say or it is none of ours. Points are in the window's client pixels.
class TEventSink {
  public:
    virtual ~TEventSink() = default;
    // True once the program is ending: the back end hands over no more events.
    virtual bool Terminated() const = 0;
    // The user asks to close Window (nullptr: the whole program).
    virtual void CloseRequested(HWND Window) = 0;
    // A key the user released for real (not let go of by a loss of focus).
    virtual void KeyReleased(HWND Window, uint16_t Key, TShiftState Shift) = 0;
    virtual void MouseButton(HWND Window, bool Down, TMouseButton Button, TShiftState Shift,
                             POINT Client) = 0;
    virtual void MouseMoved(HWND Window, TShiftState Shift, POINT Client) = 0;
    // Delta in WHEEL_DELTA a notch, positive away from the user.
    virtual void MouseWheel(HWND Window, TShiftState Shift, int32_t Delta, POINT Client) = 0;
};

// What the loop does in one turn, and when it wants the next.
struct TLoopTurn {
    // Handles what is due: the back end's events are in by then.
    std::function<void()> Run;
    // The clock time at which a timer is due next; 0 when none runs.
    std::function<uint64_t()> NextDue;
};

class TEventSource {
  public:
    virtual ~TEventSource() = default;
    // The loop's clock in microseconds.
    virtual uint64_t Now() const = 0;
    // Waits until an event comes or the clock reaches Until (0: no limit), then hands every
    // pending event to Sink until it is terminated. Wait false: no waiting at all. A back end
    // that must never be kept waiting hands its events over as they come and returns at once.
    virtual void Pump(TEventSink& Sink, uint64_t Until, bool Wait) = 0;
    // Runs turns until Sink is terminated, then calls Done. On the desktop each turn follows the
    // last (waiting in Pump) and Run returns after Done. A page schedules each turn on its own
    // timer when the next is due and Run never returns: Done runs at the end of the last turn.
    virtual void Run(TEventSink& Sink, const TLoopTurn& Turn, std::function<void()> Done) = 0;
};

// The back end's event source.
std::unique_ptr<TEventSource> MakeEventSource();
