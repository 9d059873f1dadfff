/*
 * Keeps up to XUSER_MAX_COUNT SDL controllers in a table indexed by pad number and translates
 * their state into XINPUT_GAMEPAD when asked. StartSdlGamepads installs ReadPad as the reader and
 * fills the table; after that the open and close functions change it as controllers come and go.
 * An empty slot reads as a pad that is not connected. Opening does nothing until the start has
 * succeeded, and stopping empties the table so that a later start begins afresh.
 */
#include "platform/windows/sdl_gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <utility>

#include "platform/windows/gamepad_source.h"

namespace {

// The controller behind each pad number; nullptr where none is.
std::array<SDL_GameController*, XUSER_MAX_COUNT> pads{};
bool started = false;

constexpr std::pair<SDL_GameControllerButton, WORD> kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, XINPUT_GAMEPAD_DPAD_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, XINPUT_GAMEPAD_DPAD_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, XINPUT_GAMEPAD_DPAD_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, XINPUT_GAMEPAD_DPAD_RIGHT},
    {SDL_CONTROLLER_BUTTON_START, XINPUT_GAMEPAD_START},
    {SDL_CONTROLLER_BUTTON_BACK, XINPUT_GAMEPAD_BACK},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, XINPUT_GAMEPAD_LEFT_THUMB},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, XINPUT_GAMEPAD_RIGHT_THUMB},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, XINPUT_GAMEPAD_LEFT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, XINPUT_GAMEPAD_RIGHT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_A, XINPUT_GAMEPAD_A},
    {SDL_CONTROLLER_BUTTON_B, XINPUT_GAMEPAD_B},
    {SDL_CONTROLLER_BUTTON_X, XINPUT_GAMEPAD_X},
    {SDL_CONTROLLER_BUTTON_Y, XINPUT_GAMEPAD_Y},
};

// SDL's sticks point down for positive y; the pad's point up.
SHORT Upwards(Sint16 value) {
    // Negating -32768 gives 32768, one more than a SHORT holds, so it is computed in 32 bits and
    // capped at 32767.
    return static_cast<SHORT>(std::min(-int32_t{value}, 32767));
}

// SDL's triggers run from 0 to 32767; the pad's from 0 to 255.
BYTE TriggerOf(Sint16 value) {
    // Negative readings count as released. The division rounds down: 16384 gives 127, and only
    // 32767 reaches 255.
    return static_cast<BYTE>(std::max<int32_t>(value, 0) * 255 / 32767);
}

bool ReadPad(DWORD User, XINPUT_GAMEPAD& Pad) {
    SDL_GameController* controller = User < pads.size() ? pads[User] : nullptr;
    if (controller == nullptr) return false;
    // Buttons are or-ed in below, so the caller's old contents must be cleared first.
    Pad = XINPUT_GAMEPAD{};
    for (const auto& [button, bit] : kButtons) {
        if (SDL_GameControllerGetButton(controller, button) != 0) Pad.wButtons |= bit;
    }
    const auto axis = [controller](SDL_GameControllerAxis a) {
        return SDL_GameControllerGetAxis(controller, a);
    };
    Pad.sThumbLX = axis(SDL_CONTROLLER_AXIS_LEFTX);
    Pad.sThumbLY = Upwards(axis(SDL_CONTROLLER_AXIS_LEFTY));
    Pad.sThumbRX = axis(SDL_CONTROLLER_AXIS_RIGHTX);
    Pad.sThumbRY = Upwards(axis(SDL_CONTROLLER_AXIS_RIGHTY));
    Pad.bLeftTrigger = TriggerOf(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    Pad.bRightTrigger = TriggerOf(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    return true;
}

}  // namespace

void StartSdlGamepads() {
    if (started) return;
    // A pad is read whichever window has the keyboard, as the platform's pads are.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // On failure started stays false, so a later call tries again and StopSdlGamepads has nothing
    // to undo.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    // Must be set before the loop below, because OpenSdlGamepad returns at once while it is false.
    started = true;
    SetGamepadReader(ReadPad);
    // The controllers plugged in already come as plug events too; opening twice is harmless.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenSdlGamepad(i);
}

void OpenSdlGamepad(int32_t DeviceIndex) {
    if (!started || SDL_IsGameController(DeviceIndex) == SDL_FALSE) return;
    // Device indexes shift as controllers come and go, so an open controller is recognised by its
    // instance id, which stays with it while it is plugged in.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(DeviceIndex);
    for (SDL_GameController* pad : pads) {
        if (pad != nullptr && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id)
            return;
    }
    const auto free = std::find(pads.begin(), pads.end(), nullptr);
    // With every slot taken the controller is left unopened. If the open below fails it stores
    // nullptr, and the slot stays free.
    if (free == pads.end()) return;
    *free = SDL_GameControllerOpen(DeviceIndex);
}

void CloseSdlGamepad(int32_t InstanceId) {
    for (SDL_GameController*& pad : pads) {
        if (pad != nullptr &&
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == InstanceId) {
            SDL_GameControllerClose(pad);
            // Clearing the slot frees the number for the next controller and keeps ReadPad from
            // using a closed one; the other pads do not move.
            pad = nullptr;
        }
    }
}

void StopSdlGamepads() {
    if (!started) return;
    for (SDL_GameController*& pad : pads) {
        if (pad != nullptr) SDL_GameControllerClose(pad);
        pad = nullptr;
    }
    SetGamepadReader(nullptr);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started = false;
}
