#pragma once
// Where XInputGetState reads the pads from: the back end installs a reader (SDL's game controllers
// on the desktop); with none installed, no pad is connected.
#include "platform/windows/xinput.h"

// Fills Pad with pad User (0 to 3) as it is now and returns true, or returns false when no pad
// has that number.
using TGamepadReader = bool (*)(DWORD User, XINPUT_GAMEPAD& Pad);

// Installs Reader (nullptr: none); returns the one installed before.
TGamepadReader SetGamepadReader(TGamepadReader Reader);
