#pragma once
// SDL2's game controllers behind XInputGetState. Each controller plugged in takes the lowest free
// pad number and keeps it until it is unplugged; the message loop passes on SDL's plug events.
#include <cstdint>

// Starts SDL's game controllers and installs them as XInputGetState's reader. Without them (SDL
// cannot start that part) the program runs on with no pad connected.
void StartSdlGamepads();
// Opens the controller at SDL's device index DeviceIndex (an SDL_CONTROLLERDEVICEADDED event's
// "which"); a controller already open is left as it is.
void OpenSdlGamepad(int32_t DeviceIndex);
// Closes the controller of joystick instance InstanceId (an SDL_CONTROLLERDEVICEREMOVED event's
// "which"), freeing its pad number.
void CloseSdlGamepad(int32_t InstanceId);
// Closes every controller and uninstalls the reader, before SDL itself is shut down.
void StopSdlGamepads();
