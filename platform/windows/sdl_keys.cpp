/*
 * Translates SDL scancodes to virtual-key codes and tells releases caused by a loss of focus from
 * real ones. Both functions keep no state and depend on their arguments alone.
 */
#include "platform/windows/sdl_keys.h"

#include "platform/windows/virtual_keys.h"

int32_t VirtualKeyFromScancode(SDL_Scancode scancode) {
    // The ranges here work by offset because both numberings run consecutively: SDL_SCANCODE_C is
    // two past A and gives 'A' + 2, which is 'C'.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return 'A' + (scancode - SDL_SCANCODE_A);
    }
    // SDL orders the top row 1, 2, ..., 9, 0; so does the keypad.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return '1' + (scancode - SDL_SCANCODE_1);
    }
    // The keypad's 0 comes after its 9 in SDL but before its 1 in the virtual-key codes, so it is
    // left to the switch. Keypad 5 gives 96 + 1 + 4 = 101.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
        return VK_NUMPAD0 + 1 + (scancode - SDL_SCANCODE_KP_1);
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return VK_F1 + (scancode - SDL_SCANCODE_F1);
    }
    switch (scancode) {
        case SDL_SCANCODE_0:
            return '0';
        case SDL_SCANCODE_KP_0:
            return VK_NUMPAD0;
        case SDL_SCANCODE_ESCAPE:
            return VK_ESCAPE;
        case SDL_SCANCODE_LEFT:
            return VK_LEFT;
        case SDL_SCANCODE_UP:
            return VK_UP;
        case SDL_SCANCODE_RIGHT:
            return VK_RIGHT;
        case SDL_SCANCODE_DOWN:
            return VK_DOWN;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return VK_RETURN;
        case SDL_SCANCODE_BACKSPACE:
            return VK_BACK;
        case SDL_SCANCODE_TAB:
            return VK_TAB;
        case SDL_SCANCODE_SPACE:
            return VK_SPACE;
        // Left and right modifiers share one code, so the result cannot tell which of the two
        // moved.
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            return VK_SHIFT;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
            return VK_CONTROL;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT:
            return VK_MENU;
        case SDL_SCANCODE_PAUSE:
            return VK_PAUSE;
        case SDL_SCANCODE_CAPSLOCK:
            return VK_CAPITAL;
        case SDL_SCANCODE_PAGEUP:
            return VK_PRIOR;
        case SDL_SCANCODE_PAGEDOWN:
            return VK_NEXT;
        case SDL_SCANCODE_END:
            return VK_END;
        case SDL_SCANCODE_HOME:
            return VK_HOME;
        case SDL_SCANCODE_INSERT:
            return VK_INSERT;
        case SDL_SCANCODE_DELETE:
            return VK_DELETE;
        case SDL_SCANCODE_KP_MULTIPLY:
            return VK_MULTIPLY;
        case SDL_SCANCODE_KP_PLUS:
            return VK_ADD;
        case SDL_SCANCODE_KP_MINUS:
            return VK_SUBTRACT;
        case SDL_SCANCODE_KP_PERIOD:
            return VK_DECIMAL;
        case SDL_SCANCODE_KP_DIVIDE:
            return VK_DIVIDE;
        case SDL_SCANCODE_NUMLOCKCLEAR:
            return VK_NUMLOCK;
        case SDL_SCANCODE_SCROLLLOCK:
            return VK_SCROLL;
        // Keys not listed, F13 and above among them, end here; callers must take 0 as no key.
        default:
            return 0;
    }
}

// The first queued event that is not a key release of the same window decides. With W released and
// a Shift release then a focus loss queued, the answer is true; a mouse movement queued ahead of
// the focus loss makes it false.
bool ReleasedByFocusLoss(const SDL_KeyboardEvent& Release, std::span<const SDL_Event> Queued) {
    if (Release.type != SDL_KEYUP) return false;
    for (const SDL_Event& event : Queued) {
        // The other keys let go of in the same sweep.
        if (event.type == SDL_KEYUP && event.key.windowID == Release.windowID) continue;
        return event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST &&
               event.window.windowID == Release.windowID;
    }
    // An empty queue, or one holding nothing but releases of this window, counts as a real
    // release. The caller must therefore have the focus event in Queued already for it to be
    // noticed.
    return false;
}
