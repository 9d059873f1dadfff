#pragma once
// Texts of the faults that more than one reader reports, and the number formatting they share.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>

// V in decimal digits.
template <std::integral T>
std::string Decimal(T V) {
    return std::to_string(V);
}

// A picture whose pixel storage cannot be had.
std::string NoMemoryForPicture(int32_t Width, int32_t Height, size_t Bytes);

// Pixel (X, Y), counted from the top-left, naming an entry past the end of a colour table of
// Entries entries.
std::string ColourOutsideTable(int64_t X, int64_t Y, unsigned Index, size_t Entries);
