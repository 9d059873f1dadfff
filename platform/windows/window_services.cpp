/*
 * Answers Windows-style window calls from the state of our window objects, reporting a null window
 * or rectangle as failure. AdjustWindowRect does its sums from the style alone, without a window.
 */
#include "platform/windows/window_services.h"

#include "platform/numbers/wrapping.h"

BOOL GetWindowInfo(HWND hwnd, WINDOWINFO* pwi) {
    if (hwnd == nullptr || pwi == nullptr || pwi->cbSize != sizeof(WINDOWINFO)) return FALSE;
    pwi->rcWindow = hwnd->Bounds();
    pwi->rcClient = hwnd->ClientBounds();
    pwi->dwStyle = hwnd->Style();
    pwi->dwExStyle = 0;
    pwi->dwWindowStatus = 0;
    pwi->cxWindowBorders = static_cast<UINT>(pwi->rcClient.left - pwi->rcWindow.left);
    // Measured at the bottom, since the gap at the top may also hold the caption and menu.
    pwi->cyWindowBorders = static_cast<UINT>(pwi->rcWindow.bottom - pwi->rcClient.bottom);
    return TRUE;
}

HMENU GetMenu(HWND hwnd) {
    return hwnd == nullptr ? nullptr : hwnd->Menu();
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) {
    if (rect == nullptr) return FALSE;
    LONG side = 0;
    if (style & WS_THICKFRAME) {
        side = kThickFrame;
    } else if (style & (WS_BORDER | WS_DLGFRAME)) {
        side = kThinBorder;
    }
    LONG top = side;
    // WS_CAPTION is more than one bit, so all of them must be set; a border alone adds no caption
    // height.
    if ((style & WS_CAPTION) == WS_CAPTION) top += kCaptionHeight;
    if (menu) top += kMenuHeight;
    rect->left -= side;
    rect->right += side;
    rect->top -= top;
    rect->bottom += side;
    return TRUE;
}

// Turns a size into corners: x 10 and width 100 give right 110.
BOOL MoveWindow(HWND hwnd, int32_t x, int32_t y, int32_t width, int32_t height, BOOL /*repaint*/) {
    if (hwnd == nullptr) return FALSE;
    // Corner sums wrap like the 32-bit originals instead of overflowing.
    hwnd->SetBounds(RECT{x, y, WrapAdd(x, width), WrapAdd(y, height)});
    return TRUE;
}
