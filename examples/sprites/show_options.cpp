/*
 * Turns the command line into a TShowOptions record in one pass from left to right.
 * ParseShowOptions matches the option names and hands the text of each number to WholeNumber. The
 * first wrong argument ends the pass with Error filled in and no options returned, even after
 * --help.
 */
#include "show_options.h"

#include <charconv>
#include <cstring>

namespace {

// A whole number from Low to High written in decimal, all of Text.
std::optional<int32_t> WholeNumber(const char* Text, int32_t Low, int32_t High) {
    int32_t value = 0;
    const char* end = Text + std::strlen(Text);
    const auto [stop, error] = std::from_chars(Text, end, value);
    // Overflow and text that does not start with a number come back in error; a stop short of end
    // catches a tail, as in 12x. A leading plus or space is refused too.
    if (error != std::errc() || stop != end || Text == end || value < Low || value > High) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

const char* ShowUsage() {
    return "usage: sprites [--frames N] [--sprites N]\n"
           "  --frames N   quit after N ticks of the 10 ms timer and print the counts\n"
           "  --sprites N  start with N sprites and keep that many (no automatic count)\n"
           "keys: Up/Down or keypad +/- add or remove 100 sprites, A counts automatically again,\n"
           "      1 opaque, 2 alpha test, 3 alpha blending, Esc quits\n";
}

std::optional<TShowOptions> ParseShowOptions(int Argc, const char* const* Argv,
                                             std::string& Error) {
    TShowOptions options;
    for (int i = 0; i < Argc; ++i) {
        const std::string name = Argv[i];
        if (name == "--help" || name == "-h") {
            options.Help = true;
            continue;
        }
        const bool frames = name == "--frames";
        if (!frames && name != "--sprites") {
            Error = "unknown option '" + name + "'";
            return std::nullopt;
        }
        if (i + 1 >= Argc) {
            Error = name + " needs a number after it";
            return std::nullopt;
        }
        // The next argument is taken as the number whatever it looks like, so --frames --sprites
        // fails as a bad number.
        const char* text = Argv[++i];
        const int32_t high = frames ? 1000000000 : MaxSprites;
        const auto value = WholeNumber(text, frames ? 1 : 0, high);
        if (!value) {
            Error = name + " takes a whole number from " + (frames ? "1" : "0") + " to " +
                    std::to_string(high) + ", not '" + text + "'";
            return std::nullopt;
        }
        if (frames) {
            options.Frames = *value;
        } else {
            options.Sprites = *value;
            // Even --sprites 100, the default number, fixes the count. An option given twice keeps
            // its last number.
            options.FixedCount = true;
        }
    }
    return options;
}
