#pragma once
// Starting and stopping the back end the loops run on (SDL2's events, timers and gamepads on the
// desktop), for the application and for the plain game loop alike.

// Starts it; on failure writes one line saying why and ends the program with status 1.
void StartBackEnd();
// Takes all of it down, helpers it started on its own included.
void StopBackEnd();
