// The plain game loop over SDL's own event queue, on a window that needs no display: what the
// display reports comes out of PollEvent in order, keys as virtual keys, mouse positions in frame
// pixels through the window's fit, and closing ends the loop.
#include "platform/forms/game_loop.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/form_window.h"
#include "platform/windows/virtual_keys.h"
#include "platform/windows/window.h"

namespace {

class GameLoop : public ::testing::Test {
  protected:
    void SetUp() override {
        previousMaker_ = SetFormWindowMaker(
            [](const std::string&, RECT Bounds) { return std::make_unique<TWindow>(Bounds); });
    }
    void TearDown() override { SetFormWindowMaker(previousMaker_); }

    static void Post(SDL_Event Event) { SDL_PushEvent(&Event); }
    static SDL_Event Button(Uint32 Type, Uint8 Which, Sint32 X, Sint32 Y) {
        SDL_Event event{};
        event.type = Type;
        event.button.button = Which;
        event.button.x = X;
        event.button.y = Y;
        return event;
    }

    // Every event PollEvent hands over now, one line each.
    static std::vector<std::string> Drain(TGameLoop& Loop) {
        std::vector<std::string> seen;
        for (TLoopEvent e; Loop.PollEvent(e);) {
            const std::string at = " " + std::to_string(e.X) + "," + std::to_string(e.Y);
            switch (e.Kind) {
                case TLoopEvent::TKind::KeyUp:
                    seen.push_back("key up " + std::to_string(e.Key) +
                                   ((e.Shift & ssShift) != 0 ? " +shift" : ""));
                    break;
                case TLoopEvent::TKind::MouseDown:
                    seen.push_back("down" + at);
                    break;
                case TLoopEvent::TKind::MouseUp:
                    seen.push_back("up" + at);
                    break;
                case TLoopEvent::TKind::MouseMove:
                    seen.push_back("move" + at);
                    break;
                case TLoopEvent::TKind::MouseWheel:
                    seen.push_back("wheel " + std::to_string(e.WheelDelta) + at);
                    break;
                case TLoopEvent::TKind::Quit:
                    seen.push_back("quit");
                    break;
            }
        }
        return seen;
    }

    TFormWindowMaker previousMaker_;
};

TEST_F(GameLoop, HandsOverTheDisplaysEventsInFramePixelsAndEndsWhenClosed) {
    TGameLoop loop("Loop", 320, 240);
    ASSERT_NE(loop.Handle(), nullptr);
    EXPECT_EQ(loop.Handle()->ClientBounds().right - loop.Handle()->ClientBounds().left, 320);
    // A 160x120 frame in the 320x240 client area: twice its size, from the corner.
    std::vector<uint16_t> pixels(160 * 120);
    loop.Handle()->PresentFrame(pix::TPixelView{reinterpret_cast<uint8_t*>(pixels.data()), 160, 120,
                                                320, pix::TPixelFormat::R5G6B5});
    EXPECT_TRUE(Drain(loop).empty());

    SDL_Event key{};
    key.type = SDL_KEYUP;
    key.key.state = SDL_RELEASED;
    key.key.keysym.scancode = SDL_SCANCODE_A;
    key.key.keysym.mod = KMOD_LSHIFT;
    Post(key);
    Post(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 101, 51));
    Post(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 319, 239));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    wheel.wheel.mouseX = 2;
    wheel.wheel.mouseY = 3;
    Post(wheel);
    EXPECT_EQ(Drain(loop), (std::vector<std::string>{"key up 65 +shift", "down 50,25", "up 159,119",
                                                     "wheel -120 1,1"}));
    EXPECT_TRUE(loop.Running());

    // The user closes the window: one Quit, after what came before it, and the loop ends.
    key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    key.key.keysym.mod = KMOD_NONE;
    Post(key);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    Post(close);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Post(quit);
    EXPECT_EQ(Drain(loop), (std::vector<std::string>{"key up 27", "quit"}));
    EXPECT_FALSE(loop.Running());
    // An ended loop keeps no one waiting for a frame.
    loop.WaitForNextFrame();
}

}  // namespace
