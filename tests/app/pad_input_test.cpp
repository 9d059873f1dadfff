// The gamepad as the maze reads it: which arrows a pad's state holds, and when it means Esc.
#include "app/pad_input.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/windows/virtual_keys.h"

namespace {

// One row of the table: a pad state and the four answers wanted for it. The answers come in the
// order Left, Up, Right, Down, so "d-pad up" reads false, true, false, false.
struct TPadCase {
    const char* Name;
    XINPUT_GAMEPAD Pad;
    bool Left, Up, Right, Down;
};

XINPUT_GAMEPAD Buttons(WORD buttons) {
    XINPUT_GAMEPAD pad;
    pad.wButtons = buttons;
    return pad;
}

// Y grows upwards here, unlike on the screen: Stick(7850, -7850) is right and down.
XINPUT_GAMEPAD Stick(SHORT x, SHORT y) {
    XINPUT_GAMEPAD pad;
    pad.sThumbLX = x;
    pad.sThumbLY = y;
    return pad;
}

TEST(PadInput, DPadAndLeftStickPastItsDeadZoneHoldTheArrows) {
    // The left stick rests, so an arrow reported for this pad could only come from the inputs set
    // below, each stick and trigger value being at the end of its range.
    XINPUT_GAMEPAD others = Stick(0, 0);
    others.sThumbRX = -32768;
    others.sThumbRY = 32767;
    others.bLeftTrigger = 255;
    others.wButtons = XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_LEFT_SHOULDER | XINPUT_GAMEPAD_START;
    const TPadCase cases[] = {
        {"nothing", XINPUT_GAMEPAD{}, false, false, false, false},
        {"d-pad left", Buttons(XINPUT_GAMEPAD_DPAD_LEFT), true, false, false, false},
        {"d-pad up", Buttons(XINPUT_GAMEPAD_DPAD_UP), false, true, false, false},
        {"d-pad right", Buttons(XINPUT_GAMEPAD_DPAD_RIGHT), false, false, true, false},
        {"d-pad down", Buttons(XINPUT_GAMEPAD_DPAD_DOWN), false, false, false, true},
        {"d-pad right and up", Buttons(XINPUT_GAMEPAD_DPAD_RIGHT | XINPUT_GAMEPAD_DPAD_UP), false,
         true, true, false},
        // The stick: positive right and up; the dead zone's edge itself still rests.
        {"stick at the dead zone's edges", Stick(7849, -7849), false, false, false, false},
        {"stick just past them", Stick(7850, -7850), false, false, true, true},
        {"stick far left and up", Stick(-32768, 32767), true, true, false, false},
        {"stick a little off centre", Stick(-3000, 2000), false, false, false, false},
        {"right stick, triggers and other buttons", others, false, false, false, false},
    };
    // Each pad is asked for all four arrows, so a case also fails when it holds one too many.
    for (const TPadCase& c : cases) {
        EXPECT_EQ(PadHoldsArrow(c.Pad, VK_LEFT), c.Left) << c.Name;
        EXPECT_EQ(PadHoldsArrow(c.Pad, VK_UP), c.Up) << c.Name;
        EXPECT_EQ(PadHoldsArrow(c.Pad, VK_RIGHT), c.Right) << c.Name;
        EXPECT_EQ(PadHoldsArrow(c.Pad, VK_DOWN), c.Down) << c.Name;
        // Only arrows: no other key is ever held by a pad.
        for (int32_t key : {VK_ESCAPE, VK_RETURN, int32_t{'1'}, VK_NUMPAD0 + 8}) {
            // The pad named others has Start down, which PadHoldsEscape takes for Esc, yet this
            // call must still answer false for VK_ESCAPE. VK_NUMPAD0 + 8 is the number pad's 8, a
            // different key code from VK_UP.
            EXPECT_FALSE(PadHoldsArrow(c.Pad, key)) << c.Name << ", key " << key;
        }
    }
}

TEST(PadInput, BackOrStartMeanEsc) {
    EXPECT_TRUE(PadHoldsEscape(Buttons(XINPUT_GAMEPAD_BACK)));
    // A second button held along with Start must not hide it.
    EXPECT_TRUE(PadHoldsEscape(Buttons(XINPUT_GAMEPAD_START | XINPUT_GAMEPAD_A)));
    // Five buttons are down in one state, so this fails if one of them alone counts as Esc.
    EXPECT_FALSE(PadHoldsEscape(Buttons(XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_B | XINPUT_GAMEPAD_X |
                                        XINPUT_GAMEPAD_Y | XINPUT_GAMEPAD_DPAD_DOWN)));
}

}  // namespace
