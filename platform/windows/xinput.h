#pragma once
// Gamepads as the program polls them, in the manner of XInput: up to four pads, each read whole
// (buttons, two sticks, two triggers) whenever the program asks, like the keyboard through
// GetAsyncKeyState. Pads may come and go while the program runs.
#include <cstdint>

#include "platform/windows/win_types.h"

inline constexpr DWORD XUSER_MAX_COUNT = 4;

// The bits of XINPUT_GAMEPAD::wButtons.
inline constexpr WORD XINPUT_GAMEPAD_DPAD_UP = 0x0001;
inline constexpr WORD XINPUT_GAMEPAD_DPAD_DOWN = 0x0002;
inline constexpr WORD XINPUT_GAMEPAD_DPAD_LEFT = 0x0004;
inline constexpr WORD XINPUT_GAMEPAD_DPAD_RIGHT = 0x0008;
inline constexpr WORD XINPUT_GAMEPAD_START = 0x0010;
inline constexpr WORD XINPUT_GAMEPAD_BACK = 0x0020;
inline constexpr WORD XINPUT_GAMEPAD_LEFT_THUMB = 0x0040;
inline constexpr WORD XINPUT_GAMEPAD_RIGHT_THUMB = 0x0080;
inline constexpr WORD XINPUT_GAMEPAD_LEFT_SHOULDER = 0x0100;
inline constexpr WORD XINPUT_GAMEPAD_RIGHT_SHOULDER = 0x0200;
inline constexpr WORD XINPUT_GAMEPAD_A = 0x1000;
inline constexpr WORD XINPUT_GAMEPAD_B = 0x2000;
inline constexpr WORD XINPUT_GAMEPAD_X = 0x4000;
inline constexpr WORD XINPUT_GAMEPAD_Y = 0x8000;

// How far a stick or trigger may rest from zero without meaning anything.
inline constexpr SHORT XINPUT_GAMEPAD_LEFT_THUMB_DEADZONE = 7849;
inline constexpr SHORT XINPUT_GAMEPAD_RIGHT_THUMB_DEADZONE = 8689;
inline constexpr BYTE XINPUT_GAMEPAD_TRIGGER_THRESHOLD = 30;

inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_BAD_ARGUMENTS = 160;
inline constexpr DWORD ERROR_DEVICE_NOT_CONNECTED = 1167;

// One pad at one moment. Sticks run from -32768 to 32767, positive right and up; triggers from 0
// (let go) to 255 (pulled all the way).
struct XINPUT_GAMEPAD {
    WORD wButtons = 0;
    BYTE bLeftTrigger = 0;
    BYTE bRightTrigger = 0;
    SHORT sThumbLX = 0;
    SHORT sThumbLY = 0;
    SHORT sThumbRX = 0;
    SHORT sThumbRY = 0;
};

// A pad's state and a number that changes whenever the state does.
struct XINPUT_STATE {
    DWORD dwPacketNumber = 0;
    XINPUT_GAMEPAD Gamepad;
};

// Fills State with pad dwUserIndex (0 to 3) as it is now: ERROR_SUCCESS, or
// ERROR_DEVICE_NOT_CONNECTED when no pad has that number (State is then left as it was), or
// ERROR_BAD_ARGUMENTS for a number past 3 or no State.
DWORD XInputGetState(DWORD dwUserIndex, XINPUT_STATE* pState);
