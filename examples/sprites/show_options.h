#pragma once
// The command line of the sprite show.
#include <cstdint>
#include <optional>
#include <string>

struct TShowOptions {
    int32_t Frames = 0;       // ticks to run before quitting; 0 runs until Esc
    int32_t Sprites = 100;    // sprites at the start
    bool FixedCount = false;  // true: the count stays where it is put (--sprites, Up, Down)
    bool Help = false;
};

inline constexpr int32_t MaxSprites = 200000;

// The options of Args (without the program name), or nothing with Error saying, in plain words,
// which argument is wrong and why.
std::optional<TShowOptions> ParseShowOptions(int Argc, const char* const* Argv, std::string& Error);

// The usage text printed by --help and after a wrong argument.
const char* ShowUsage();
