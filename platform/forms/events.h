#pragma once
// The event types of forms and timers.
#include <cstdint>
#include <functional>

class TObject;

// Modifier keys held with a key, and mouse buttons held, at the time of an event: a set of the
// flags below.
using TShiftState = uint32_t;
inline constexpr TShiftState ssShift = 1;
inline constexpr TShiftState ssAlt = 2;
inline constexpr TShiftState ssCtrl = 4;
inline constexpr TShiftState ssLeft = 8;
inline constexpr TShiftState ssRight = 16;
inline constexpr TShiftState ssMiddle = 32;

// The mouse button an OnMouseDown or OnMouseUp is about.
enum class TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

// One notch of a mouse wheel; a wheel that turns finer gives parts of it.
inline constexpr int32_t WHEEL_DELTA = 120;

using TNotifyEvent = std::function<void(TObject* Sender)>;
// Key is the virtual-key code of the key; a handler may change it.
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
// X and Y are the pointer's place in back-buffer pixels (see TForm's mouse events).
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift,
                                       int32_t X, int32_t Y)>;
using TMouseMoveEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y)>;
// WheelDelta is positive away from the user, in WHEEL_DELTA a notch; a handler that uses the
// turn sets Handled.
using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, int32_t WheelDelta,
                                            int32_t X, int32_t Y, bool& Handled)>;
