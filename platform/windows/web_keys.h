#pragma once
// Keys of a browser page as virtual-key codes.
#include <cstdint>
#include <string_view>

// The virtual-key code of the key that a page's key event names by its place on the keyboard
// (KeyboardEvent.code, "ArrowLeft", "Digit1", "Numpad1"): letters and top-row digits by their
// characters, keypad digits 96-105 whatever the Num Lock state, arrows 37-40, Esc 27, and the
// other keys the program might meet. 0 for a key without a code.
int32_t VirtualKeyFromCode(std::string_view code);
