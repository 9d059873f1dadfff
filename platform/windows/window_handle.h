#pragma once
// The window handle that the device and the forms pass around: the address of our window object.

class TWindow;
using HWND = TWindow*;
