// Sizing the window of a windowed device so that its client area matches the back buffer.
#include "gfx/d3d_device.h"
#include "platform/numbers/wrapping.h"
#include "platform/windows/window_services.h"

void ResizeClientArea(HWND Window, int32_t Width, int32_t Height) {
    WINDOWINFO info{};
    info.cbSize = sizeof(WINDOWINFO);
    if (!GetWindowInfo(Window, &info)) return;
    RECT R{0, 0, Width, Height};
    if (!AdjustWindowRect(&R, info.dwStyle, GetMenu(Window) != nullptr ? TRUE : FALSE)) return;
    // The outer size wraps on 32 bits like the integer differences it stands for.
    MoveWindow(Window, info.rcWindow.left, info.rcWindow.top, WrapSub(R.right, R.left),
               WrapSub(R.bottom, R.top), TRUE);
}
