#include "platform/windows/key_state.h"

#include <array>
#include <cstddef>
#include <limits>

namespace {

// One flag per virtual-key code. Only the user-interface thread touches it.
std::array<bool, 256> heldKeys{};

bool ValidKey(int32_t vKey) {
    return vKey >= 0 && vKey < static_cast<int32_t>(heldKeys.size());
}

}  // namespace

int16_t GetAsyncKeyState(int32_t vKey) {
    if (!ValidKey(vKey) || !heldKeys[static_cast<size_t>(vKey)]) return 0;
    return std::numeric_limits<int16_t>::min();  // the bit pattern 0x8000
}

void SetAsyncKeyHeld(int32_t vKey, bool held) {
    if (ValidKey(vKey)) heldKeys[static_cast<size_t>(vKey)] = held;
}

void ReleaseAllAsyncKeys() {
    heldKeys.fill(false);
}
