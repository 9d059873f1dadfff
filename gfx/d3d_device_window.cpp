// Sizing the window of a windowed device so that its client area matches the back buffer.
#include "gfx/d3d_device.h"
#include "platform/windows/window_services.h"

void ResizeClientArea(HWND Window, int32_t Width, int32_t Height) {
    WINDOWINFO info{};
    info.cbSize = sizeof(WINDOWINFO);
    if (!GetWindowInfo(Window, &info)) return;
    RECT R{0, 0, Width, Height};
    if (!AdjustWindowRect(&R, info.dwStyle, GetMenu(Window) != nullptr ? TRUE : FALSE)) return;
    // The outer size wraps on 32 bits like the integer differences it stands for.
    auto span = [](LONG from, LONG to) {
        return static_cast<int32_t>(static_cast<uint32_t>(to) - static_cast<uint32_t>(from));
    };
    MoveWindow(Window, info.rcWindow.left, info.rcWindow.top, span(R.left, R.right),
               span(R.top, R.bottom), TRUE);
}
