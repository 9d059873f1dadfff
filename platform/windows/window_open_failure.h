#pragma once
// Why no window could be opened, said in the one line the user reads.
#include <cstdint>
#include <optional>
#include <string>

// "cannot open a window on display <Display>: <Reason>", or without " on display ..." when no
// display is named.
std::string CannotOpenWindow(const std::string& Display, const std::string& Reason);

// The display windows are asked of: DISPLAY, or on Wayland alone WAYLAND_DISPLAY; empty when
// neither is set.
std::string DisplayInUse();

// Why the video system did not start. Where no display is named, or an X display is, the display
// is what failed; otherwise VideoError, the video system's own words.
std::string WhyVideoDidNotStart(const std::string& VideoError);

// Why the video system did not start on the X display named Display (the value of DISPLAY):
// none named, no X server answering there, or one that answers but turned us away.
std::string WhyDisplayDidNotStart(const std::string& Display);

// Empty when frames can be shown on a screen of BitsPerPixel colour depth; otherwise why not.
// A depth of 0 (not known) passes.
std::string DepthProblem(int32_t BitsPerPixel);

// The host and display number of an X display name "[host]:number[.screen]".
struct TXDisplayName {
    std::string Host;  // empty for this machine
    int32_t Number = 0;
    friend bool operator==(const TXDisplayName&, const TXDisplayName&) = default;
};
std::optional<TXDisplayName> ParseXDisplayName(const std::string& Display);
