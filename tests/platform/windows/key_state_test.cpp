// The key state that the frame routine polls, and the codes that keys of the display get.
#include "platform/windows/key_state.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/windows/sdl_keys.h"

namespace {

class KeyState : public ::testing::Test {
  protected:
    // Held keys live outside the fixture, behind free functions, so a key left down would leak
    // into the next test. This runs after a failed assertion too.
    void TearDown() override { ReleaseAllAsyncKeys(); }
};

// Looks at the top bit alone; the cast to uint16_t keeps a negative result from carrying sign bits
// above it.
bool Held(int32_t vKey) {
    return (static_cast<uint16_t>(GetAsyncKeyState(vKey)) & 0x8000u) != 0;
}

TEST_F(KeyState, HeldKeyHasOnlyTheTopBitUntilReleased) {
    EXPECT_EQ(GetAsyncKeyState(VK_LEFT), 0);
    SetAsyncKeyHeld(VK_LEFT, true);
    // Compares the whole value, so a low bit set beside the top one would fail here, where Held
    // would let it pass.
    EXPECT_EQ(static_cast<uint16_t>(GetAsyncKeyState(VK_LEFT)), 0x8000u);
    EXPECT_FALSE(Held(VK_RIGHT));
    SetAsyncKeyHeld(VK_LEFT, false);
    EXPECT_EQ(GetAsyncKeyState(VK_LEFT), 0);
}

TEST_F(KeyState, ReleaseAllLetsGoOfEveryKey) {
    // 255 is the highest code the table takes; the next test starts its upper refusals at 256.
    for (int32_t vKey : {VK_UP, VK_DOWN, int32_t{'1'}, VK_ESCAPE, 255}) SetAsyncKeyHeld(vKey, true);
    ReleaseAllAsyncKeys();
    for (int32_t vKey : {VK_UP, VK_DOWN, int32_t{'1'}, VK_ESCAPE, 255}) EXPECT_FALSE(Held(vKey));
}

TEST_F(KeyState, CodesOutsideTheTableAreNeverHeld) {
    // Both sides of the table, down to the lowest int32_t. That one is written as a subtraction
    // because 2147483648 does not fit an int, so its negation would have a wider type.
    for (int32_t vKey : {-1, 256, 65535, -2147483647 - 1}) {
        SetAsyncKeyHeld(vKey, true);
        EXPECT_EQ(GetAsyncKeyState(vKey), 0) << vKey;
    }
}

struct TKeyCase {
    SDL_Scancode Scancode;
    int32_t VirtualKey;
};

TEST(VirtualKeyFromScancode, KeysTheProgramAndItsUsersMeet) {
    // Digits need care: SDL puts 0 after 9, while the virtual codes put it before 1 (48, then 49).
    // Left and right modifiers share one code, both Enter keys give 13, and a key without a code
    // gives 0.
    const TKeyCase cases[] = {
        {SDL_SCANCODE_ESCAPE, 27}, {SDL_SCANCODE_1, 49},      {SDL_SCANCODE_2, 50},
        {SDL_SCANCODE_3, 51},      {SDL_SCANCODE_9, 57},      {SDL_SCANCODE_0, 48},
        {SDL_SCANCODE_KP_0, 96},   {SDL_SCANCODE_KP_1, 97},   {SDL_SCANCODE_KP_3, 99},
        {SDL_SCANCODE_KP_9, 105},  {SDL_SCANCODE_LEFT, 37},   {SDL_SCANCODE_UP, 38},
        {SDL_SCANCODE_RIGHT, 39},  {SDL_SCANCODE_DOWN, 40},   {SDL_SCANCODE_A, 65},
        {SDL_SCANCODE_Z, 90},      {SDL_SCANCODE_F1, 112},    {SDL_SCANCODE_F12, 123},
        {SDL_SCANCODE_SPACE, 32},  {SDL_SCANCODE_RETURN, 13}, {SDL_SCANCODE_KP_ENTER, 13},
        {SDL_SCANCODE_LSHIFT, 16}, {SDL_SCANCODE_RCTRL, 17},  {SDL_SCANCODE_APPLICATION, 0},
        {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const TKeyCase& c : cases) {
        EXPECT_EQ(VirtualKeyFromScancode(c.Scancode), c.VirtualKey)
            << SDL_GetScancodeName(c.Scancode);
    }
}

// SDL_Event is a union, so event.type and event.key.type are the same storage. Tests that pass
// only event.key still hand over the type.
SDL_Event KeyUp(uint32_t windowId, SDL_Scancode scancode = SDL_SCANCODE_ESCAPE) {
    SDL_Event event{};
    event.type = SDL_KEYUP;
    event.key.type = SDL_KEYUP;
    event.key.windowID = windowId;
    event.key.keysym.scancode = scancode;
    return event;
}

SDL_Event WindowEvent(uint32_t windowId, SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId;
    event.window.event = what;
    return event;
}

// Everything but the type stays zero, so such an event names window 0, not window 3.
SDL_Event OfType(SDL_EventType type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

struct TReleaseCase {
    const char* Name;
    std::vector<SDL_Event> Queued;  // behind a release of Esc over window 3
    bool MadeUp;
};

// The cases fix how the queue is read from the front: further releases are passed over, a focus
// loss of the same window answers true, and anything else, or the end of the queue, answers false.
// With two releases and then the loss for window 3 the answer is true; with a pointer move before
// that loss it is false.
TEST(ReleasedByFocusLoss, OnlyReleasesRightAheadOfTheirWindowsFocusLossAreMadeUp) {
    const TReleaseCase cases[] = {
        {"nothing behind it", {}, false},
        {"focus lost right behind", {WindowEvent(3, SDL_WINDOWEVENT_FOCUS_LOST)}, true},
        {"behind other keys let go in the same sweep",
         {KeyUp(3, SDL_SCANCODE_LEFT), KeyUp(3, SDL_SCANCODE_1),
          WindowEvent(3, SDL_WINDOWEVENT_FOCUS_LOST)},
         true},
        {"another window lost focus", {WindowEvent(4, SDL_WINDOWEVENT_FOCUS_LOST)}, false},
        {"a key went down in between",
         {OfType(SDL_KEYDOWN), WindowEvent(3, SDL_WINDOWEVENT_FOCUS_LOST)},
         false},
        {"the pointer moved in between",
         {OfType(SDL_MOUSEMOTION), WindowEvent(3, SDL_WINDOWEVENT_FOCUS_LOST)},
         false},
        {"another window event", {WindowEvent(3, SDL_WINDOWEVENT_LEAVE)}, false},
        {"focus gained", {WindowEvent(3, SDL_WINDOWEVENT_FOCUS_GAINED)}, false},
        {"only more releases", {KeyUp(3, SDL_SCANCODE_LEFT)}, false},
    };
    const SDL_Event release = KeyUp(3);
    for (const TReleaseCase& c : cases) {
        EXPECT_EQ(ReleasedByFocusLoss(release.key, c.Queued), c.MadeUp) << c.Name;
    }
    // A key going down is never a release, whatever follows.
    SDL_Event press = KeyUp(3);
    // Only the type differs from the release above, and the queue is one that gives true for a
    // release, so the false result can come from the type alone.
    press.key.type = SDL_KEYDOWN;
    const std::vector<SDL_Event> focusLost{WindowEvent(3, SDL_WINDOWEVENT_FOCUS_LOST)};
    EXPECT_FALSE(ReleasedByFocusLoss(press.key, focusLost));
}

}  // namespace
