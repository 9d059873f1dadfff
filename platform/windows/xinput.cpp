
/*
 * Polls pads through a replaceable reader and numbers their states, keeping the last state of each
 * pad so that an unchanged one keeps its number.
 */
#include "platform/windows/xinput.h"

#include "platform/windows/gamepad_source.h"

namespace {

TGamepadReader reader = nullptr;

// What each pad number last gave, to number its states.
struct TLastState {
    bool Known = false;
    XINPUT_STATE State;
};
TLastState last[XUSER_MAX_COUNT];

bool Same(const XINPUT_GAMEPAD& a, const XINPUT_GAMEPAD& b) {
    return a.wButtons == b.wButtons && a.bLeftTrigger == b.bLeftTrigger &&
           a.bRightTrigger == b.bRightTrigger && a.sThumbLX == b.sThumbLX &&
           a.sThumbLY == b.sThumbLY && a.sThumbRX == b.sThumbRX && a.sThumbRY == b.sThumbRY;
}

}  // namespace

// Returns the reader it replaces so a caller can put it back; with a null reader every pad counts
// as not connected.
TGamepadReader SetGamepadReader(TGamepadReader Reader) {
    const TGamepadReader before = reader;
    reader = Reader;
    return before;
}

DWORD XInputGetState(DWORD dwUserIndex, XINPUT_STATE* pState) {
    if (dwUserIndex >= XUSER_MAX_COUNT || pState == nullptr) return ERROR_BAD_ARGUMENTS;
    TLastState& kept = last[dwUserIndex];
    XINPUT_GAMEPAD pad;
    if (reader == nullptr || !reader(dwUserIndex, pad)) {
        // Forgets the state but not its number: a pad last at 5 comes back as 6, even with
        // identical input.
        kept.Known = false;
        return ERROR_DEVICE_NOT_CONNECTED;
    }
    if (!kept.Known || !Same(pad, kept.State.Gamepad)) {
        ++kept.State.dwPacketNumber;
        kept.State.Gamepad = pad;
        kept.Known = true;
    }
    *pState = kept.State;
    return ERROR_SUCCESS;
}
