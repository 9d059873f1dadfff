#pragma once
// The event types of forms and timers.
#include <cstdint>
#include <functional>

class TObject;

// Modifier keys held with a key: a set of the flags below.
using TShiftState = uint32_t;
inline constexpr TShiftState ssShift = 1;
inline constexpr TShiftState ssAlt = 2;
inline constexpr TShiftState ssCtrl = 4;

using TNotifyEvent = std::function<void(TObject* Sender)>;
// Key is the virtual-key code of the key; a handler may change it.
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
