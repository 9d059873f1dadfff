#pragma once
// The built-in maze: 20 rows of 20 characters; a space is floor, every other character wall.
#include <array>
#include <string>

extern const std::array<std::string, 20> MapRows;
