#pragma once
// The colour depth of an X display's default screen, asked of the X server itself.
#include <cstdint>
#include <string>

// The depth in bits of the default screen of the X display Display; 0 when it cannot be asked.
int32_t XScreenDepth(const std::string& Display);
