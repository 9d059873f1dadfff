#pragma once
// The keyboard as the program polls it: which keys are held right now.
#include <cstdint>

#include "platform/windows/virtual_keys.h"

// Bit 0x8000 of the result is set while the key with virtual-key code vKey is held; every other
// bit is 0. Codes outside 0-255 are never held.
int16_t GetAsyncKeyState(int32_t vKey);

// Records a key going down or up. The window layer calls it for every key event; tests call it to
// hold keys without a window.
void SetAsyncKeyHeld(int32_t vKey, bool held);

// Lets go of every key, as when the window loses the keyboard.
void ReleaseAllAsyncKeys();
