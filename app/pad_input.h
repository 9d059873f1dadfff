#pragma once
// The gamepads as the maze plays them: the d-pad and the left stick as the arrow keys (the stick
// counts once it is pushed past its dead zone), Back and Start as Esc. Every connected pad counts.
#include <cstdint>

#include "platform/windows/xinput.h"

// True while Pad holds the arrow vKey (VK_LEFT, VK_UP, VK_RIGHT or VK_DOWN); false for any other
// key.
bool PadHoldsArrow(const XINPUT_GAMEPAD& Pad, int32_t vKey);
// True while Pad holds Back or Start.
bool PadHoldsEscape(const XINPUT_GAMEPAD& Pad);

// The same over every pad connected now.
bool AnyPadHoldsArrow(int32_t vKey);
bool AnyPadHoldsEscape();
