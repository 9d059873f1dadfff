#pragma once
// Window services with their Windows names and meaning, on our window objects.
#include "platform/windows/window.h"

struct WINDOWINFO {
    DWORD cbSize = 0;
    RECT rcWindow;
    RECT rcClient;
    DWORD dwStyle = 0;
    DWORD dwExStyle = 0;
    DWORD dwWindowStatus = 0;
    UINT cxWindowBorders = 0;
    UINT cyWindowBorders = 0;
    WORD atomWindowType = 0;
    WORD wCreatorVersion = 0;
};

// Fills pwi; fails for a nil window, a nil pwi or a cbSize other than sizeof(WINDOWINFO).
BOOL GetWindowInfo(HWND hwnd, WINDOWINFO* pwi);
HMENU GetMenu(HWND hwnd);
// Grows the client rectangle *rect to the outer rectangle of a window of this style.
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
BOOL MoveWindow(HWND hwnd, int32_t x, int32_t y, int32_t width, int32_t height, BOOL repaint);
