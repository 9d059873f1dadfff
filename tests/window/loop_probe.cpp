// A program on the plain game loop, for window tests of it: a 320x240 window with a white square
// that the arrow keys move, two pixels a frame. It writes where the square is each time an arrow
// is let go of ("square X Y"), every mouse button pressed ("down X Y", back-buffer pixels), and at
// the end the frames it drew and the seconds they took ("frames N seconds S"). Esc ends it.
#include <cstdio>

#include "gfx/d3d_device.h"
#include "platform/forms/game_loop.h"
#include "platform/windows/key_state.h"
#include "platform/windows/virtual_keys.h"

namespace {

bool Held(int32_t Key) {
    return GetAsyncKeyState(Key) < 0;
}

bool IsArrow(uint16_t Key) {
    return Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN;
}

}  // namespace

int main() {
    TGameLoop loop("Loop probe", 320, 240);
    TD3DDevice device(loop.Handle());
    if (!device.Init(320, 240, 32, false)) {
        std::fprintf(stderr, "the device did not start\n");
        return 1;
    }
    int32_t x = 152, y = 112;
    int64_t frames = 0;
    double seconds = 0;
    while (loop.Running()) {
        for (TLoopEvent e; loop.PollEvent(e);) {
            if (e.Kind == TLoopEvent::TKind::KeyUp && e.Key == VK_ESCAPE) loop.Quit();
            if (e.Kind == TLoopEvent::TKind::KeyUp && IsArrow(e.Key)) {
                std::printf("square %d %d\n", x, y);
            }
            if (e.Kind == TLoopEvent::TKind::MouseDown) std::printf("down %d %d\n", e.X, e.Y);
            std::fflush(stdout);
        }
        x += 2 * (Held(VK_RIGHT) - Held(VK_LEFT));
        y += 2 * (Held(VK_DOWN) - Held(VK_UP));
        device.BeginScene();
        device.Clear(0xFF203040);
        device.ClearRect(0xFFFFFFFF, x, y, 16, 16);
        device.EndScene();
        device.Present();
        loop.WaitForNextFrame();
        ++frames;
        seconds += loop.FrameSeconds();
    }
    device.Shutdown();
    std::printf("frames %lld seconds %.3f\n", static_cast<long long>(frames), seconds);
    return 0;
}
