#pragma once
// Keys of the SDL keyboard as virtual-key codes.
#include <SDL.h>

#include <cstdint>
#include <span>

// The virtual-key code of the key at this place on the keyboard: letters and top-row digits by
// their characters, keypad digits 96-105 whatever the Num Lock state, arrows 37-40, Esc 27, and
// the other keys the program might meet. 0 for a key without a code.
int32_t VirtualKeyFromScancode(SDL_Scancode scancode);

// True when the key release Release was made up by SDL as its window lost the keyboard, not made
// by the player: SDL then lets go of every key it holds down and reports the loss of focus right
// behind those releases. Queued holds the events waiting behind Release, oldest first.
bool ReleasedByFocusLoss(const SDL_KeyboardEvent& Release, std::span<const SDL_Event> Queued);
