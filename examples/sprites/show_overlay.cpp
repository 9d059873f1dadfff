#include "show_overlay.h"

#include <cstdio>
#include <string>

#include "gfx/text.h"

namespace {

constexpr TArgb Plate = 0xFF101820;
constexpr TArgb CountColor = 0xFFFFFFFF;
constexpr TArgb HelpColor = 0xFFE0E8F0;
constexpr TArgb TimeColor = 0xFFFFD040;
constexpr int32_t Margin = 6;
#ifdef __EMSCRIPTEN__
// The built-in font has printable ASCII only.
constexpr const char* KeyHelp =
    "Up/Down +-100 sprites - A automatic - 1 2 3 4 blend mode - Esc quits";
#else
constexpr const char* KeyHelp =
    "Up/Down \xC2\xB1"
    "100 sprites \xC2\xB7 A automatic \xC2\xB7 1 2 3 4 blend mode \xC2\xB7 Esc quits";
#endif

// Text with its box's top-left corner at (X, Y) on a plate reaching Margin / 2 beyond it.
void DrawPlated(TGfxDevice& Device, TFont& Font, int32_t X, int32_t Y, const std::string& Text,
                TArgb Color) {
    const TTextExtent e = MeasureText(Font, Text);
    const int32_t pad = Margin / 2;
    Device.ClearRect(Plate, X - pad, Y - pad, e.Width + 2 * pad, e.Height + 2 * pad);
    DrawText(Font, X, Y + e.Ascent, Text, Color);
}

}  // namespace

TShowOverlay::TShowOverlay(TGfxDevice& Device)
    : device_(Device),
#ifdef __EMSCRIPTEN__
      // The browser build reads no font files: the built-in font, twice as large for the count.
      countFont_(CreateBuiltinFont(Device, 2)),
      helpFont_(CreateBuiltinFont(Device, 1)),
#else
      countFont_(LoadFont(Device, ShowFontFile, 20)),
      helpFont_(LoadFont(Device, ShowFontFile, 13)),
#endif
      timeFont_(CreateBuiltinFont(Device, 2)) {
}

void TShowOverlay::Draw(size_t Count, double FrameMs, int32_t Width, int32_t Height) {
    DrawPlated(device_, *countFont_, Margin, Margin, std::to_string(Count) + " sprites",
               CountColor);
    char time[32];
    std::snprintf(time, sizeof time, "frame %.2f ms", FrameMs);
    const int32_t timeWidth = MeasureText(*timeFont_, time).Width;
    // Right-aligned: a text 100 wide on a 640 screen starts at 534 and its plate ends at 637.
    DrawPlated(device_, *timeFont_, Width - Margin - timeWidth, Margin, time, TimeColor);
    DrawPlated(device_, *helpFont_, Margin, Height - Margin - helpFont_->LineHeight(), KeyHelp,
               HelpColor);
}
