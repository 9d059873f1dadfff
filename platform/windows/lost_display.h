#pragma once
// The end of a program whose display went away under it, whatever the display.

// Ends the program at once: one line on standard error, "lost the display <Display>: <Why>", and
// status 1. Nothing is taken down on the way out, as calls on a dead connection may wait for an
// answer that never comes. Safe to call from a handler that must not return.
[[noreturn]] void EndProgramForLostDisplay(const char* Display, const char* Why);
