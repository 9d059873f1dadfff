#pragma once
// The show's main form: it owns the device, the sprite sheet and the sprites, and its 10 ms timer
// draws a frame on every tick. The count of sprites follows the ticks' pace (TTickPace) unless
// the user or the command line fixes it; the window title says the count, the rate and the mode.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/game_device.h"
#include "gfx/gfx_types.h"
#include "platform/forms/form.h"
#include "platform/forms/timer.h"
#include "show_options.h"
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

// The names of the blend modes 0, 1 and 2.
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
    // OnKeyUp: Esc, 1, 2, 3, Up, Down, keypad + and -, and A.
    void FormKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
    // OnTimer: one frame, then one step of motion and of the count.
    void Timer1Timer(TObject* Sender);

  private:
    void Fail(const std::string& What);
    void DrawFrame();
    void DrawInset();
    void FollowPace();
    void SetCount(size_t Count);
    void UpdateCaption();

    std::unique_ptr<TGameDevice> device_;
    PTextureInfo sheet_ = nullptr;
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
