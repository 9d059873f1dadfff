/*
 * Polls the pads afresh on every query and keeps no state between calls. Both queries over all
 * pads hand a single-pad test to one shared loop, which stops at the first pad that passes it.
 */
#include "app/pad_input.h"

#include "platform/windows/virtual_keys.h"

namespace {

constexpr SHORT DeadZone = XINPUT_GAMEPAD_LEFT_THUMB_DEADZONE;

template <class TTest>
bool AnyPad(const TTest& Test) {
    for (DWORD user = 0; user < XUSER_MAX_COUNT; ++user) {
        XINPUT_STATE state;
        // A slot without a pad returns an error, so the test runs only on a state that was really
        // filled in.
        if (XInputGetState(user, &state) == ERROR_SUCCESS && Test(state.Gamepad)) return true;
    }
    return false;
}

}  // namespace

bool PadHoldsArrow(const XINPUT_GAMEPAD& Pad, int32_t vKey) {
    switch (vKey) {
        case VK_LEFT:
            return (Pad.wButtons & XINPUT_GAMEPAD_DPAD_LEFT) != 0 || Pad.sThumbLX < -DeadZone;
        case VK_RIGHT:
            return (Pad.wButtons & XINPUT_GAMEPAD_DPAD_RIGHT) != 0 || Pad.sThumbLX > DeadZone;
        case VK_UP:
            // Stick Y grows upward, opposite to screen Y, so up is the positive side.
            return (Pad.wButtons & XINPUT_GAMEPAD_DPAD_UP) != 0 || Pad.sThumbLY > DeadZone;
        case VK_DOWN:
            return (Pad.wButtons & XINPUT_GAMEPAD_DPAD_DOWN) != 0 || Pad.sThumbLY < -DeadZone;
        default:
            return false;
    }
}

bool PadHoldsEscape(const XINPUT_GAMEPAD& Pad) {
    return (Pad.wButtons & (XINPUT_GAMEPAD_BACK | XINPUT_GAMEPAD_START)) != 0;
}

bool AnyPadHoldsArrow(int32_t vKey) {
    return AnyPad([vKey](const XINPUT_GAMEPAD& Pad) { return PadHoldsArrow(Pad, vKey); });
}

bool AnyPadHoldsEscape() {
    return AnyPad(PadHoldsEscape);
}
