#pragma once
// The show's main form: it owns the device, the sprite sheet and the sprites, and its 10 ms timer
// draws a frame on every tick. The count of sprites follows the ticks' pace (TTickPace) unless
// the user or the command line fixes it; the window title says the count, the rate and the mode.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/game_device.h"
#include "gfx/gfx_device.h"
#include "gfx/gfx_types.h"
#include "platform/forms/form.h"
#include "platform/forms/timer.h"
#include "show_options.h"
#include "show_overlay.h"
#include "sprite_field.h"
#include "tick_pace.h"

inline constexpr int32_t ShowWidth = 640;
inline constexpr int32_t ShowHeight = 480;
inline constexpr int32_t ShowBitDepth = 16;
inline constexpr uint32_t TickInterval = 10;  // milliseconds: 100 ticks a second
inline constexpr int32_t SpriteStep = 100;    // sprites added or removed by one key press
// The picture in the picture: the first sprites at a quarter of their size and place, drawn into
// a render target and then shown in the bottom-right corner.
inline constexpr int32_t InsetWidth = ShowWidth / 4;
inline constexpr int32_t InsetHeight = ShowHeight / 4;
inline constexpr size_t InsetSprites = 64;

// The names of the blend modes 0, 1, 2 and 3 (additive).
const char* BlendModeName(uint8_t Mode);

class TSpriteForm : public TForm {
  public:
    explicit TSpriteForm(TComponent* Owner);
    ~TSpriteForm() override;

    // What the next form made runs with; main sets it before it makes the form.
    static TShowOptions Options;
    // The program's exit status: 1 once the device or the picture has failed.
    static int ExitStatus;

    TTimer* Timer1;

    // OnShow: starts the device on the window and loads the sprite sheet; closes the form,
    // saying why, when either fails.
    void FormShow(TObject* Sender);
    // OnDestroy: prints the counts and shuts the device down.
    void FormDestroy(TObject* Sender);
    // OnKeyUp: Esc, 1, 2, 3, 4, Up, Down, keypad + and -, and A.
    void FormKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
    // OnMouseDown: the left button throws a sprite from the point (not from the bars beside the
    // frame). OnMouseWheel: each notch adds or removes SpriteStep sprites and fixes the count.
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                       int32_t Y);
    void FormMouseWheel(TObject* Sender, TShiftState Shift, int32_t WheelDelta, int32_t X,
                        int32_t Y, bool& Handled);
    // OnTimer: one frame, then one step of motion and of the count.
    void Timer1Timer(TObject* Sender);

  private:
    void Fail(const std::string& What);
    void DrawFrame();
    // The first sprites, small, into the inset render target.
    void DrawInset();
    // After each tick: TickStart is when it began (seconds since the show started), Busy how long
    // its drawing and motion took.
    void FollowPace(double TickStart, double Busy);
    void SetCount(size_t Count);
    void UpdateCaption();

    std::unique_ptr<TGameDevice> device_;
    PTextureInfo sheet_ = nullptr;
    std::unique_ptr<TShowOverlay> overlay_;
    double frameMs_ = 0;            // how long the last frame took to draw and present
    POINT pointer_{-1, -1};         // where the mouse was last seen, in frame pixels
    PTextureInfo inset_ = nullptr;  // nil when the device makes no render target
    TSpriteField field_;
    TTickPace pace_;
    uint8_t blendMode_ = 2;
    bool fixedCount_ = false;
    size_t kept_ = 0;  // the most sprites of a window that kept pace
    int64_t ticks_ = 0;
    std::chrono::steady_clock::time_point start_;
};

extern TSpriteForm* SpriteForm;
