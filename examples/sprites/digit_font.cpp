/*
 * Draws unsigned numbers as solid squares, with no texture or font file. A table packs each digit
 * into 15 bits, DigitBlocks looks one up, and DrawNumber clears the plate and then one square for
 * each lit bit.
 */
#include "digit_font.h"

#include <array>
#include <string>

namespace {

constexpr std::array<uint16_t, 10> Font = {
    0b111'101'101'101'111,  // 0
    0b010'110'010'010'111,  // 1
    0b111'001'111'100'111,  // 2
    0b111'001'111'001'111,  // 3
    0b101'101'111'001'001,  // 4
    0b111'100'111'001'111,  // 5
    0b111'100'111'101'111,  // 6
    0b111'001'010'010'010,  // 7
    0b111'101'111'101'111,  // 8
    0b111'101'111'001'111,  // 9
};

}  // namespace

uint16_t DigitBlocks(int32_t Digit) {
    return Digit >= 0 && Digit <= 9 ? Font[static_cast<size_t>(Digit)] : 0;
}

int32_t DrawNumber(TGfxDevice& Device, int32_t X, int32_t Y, uint32_t Value, int32_t Pixel,
                   TArgb Color, TArgb PlateColor) {
    const std::string digits = std::to_string(Value);
    const auto count = static_cast<int32_t>(digits.size());
    // Each digit takes 3 blocks and a gap of 1; the plate adds a block all round.
    const int32_t width = (4 * count + 1) * Pixel;
    // The plate goes first, or it would cover the digits. For 42 with Pixel 2 it is 18 wide and 14
    // high.
    Device.ClearRect(PlateColor, X, Y, width, 7 * Pixel);
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t blocks = DigitBlocks(digits[static_cast<size_t>(i)] - '0');
        const int32_t left = X + (1 + 4 * i) * Pixel;
        for (int32_t row = 0; row < 5; ++row) {
            for (int32_t column = 0; column < 3; ++column) {
                // Digit 1 at row 0, column 1 tests bit 13, which is set; column 0 tests bit 14,
                // which is clear, so the plate shows there.
                if ((blocks >> (14 - 3 * row - column) & 1) == 0) continue;
                Device.ClearRect(Color, left + column * Pixel, Y + (1 + row) * Pixel, Pixel, Pixel);
            }
        }
    }
    return width;
}
