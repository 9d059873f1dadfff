/*
 * Runs the show tick by tick: the timer draws a frame, moves the field one step, and hands the
 * tick's start and working time to the pace meter, which may then change the number of sprites.
 * Device, sheet and overlay are made when the form is shown and released when it is destroyed, and
 * ticks do nothing while one of them is missing. Keys and mouse change the same sprite field,
 * blend mode and fixed-count flag that the next tick reads. The device's blend mode is shared
 * state: a frame expects to find the show's mode set and puts it back before it ends.
 */
#include "sprite_form.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gfx/game_device.h"
#include "platform/fonts/font_error.h"
#include "platform/windows/virtual_keys.h"
#include "sprite_hit.h"
#include "sprite_sheet.h"

TSpriteForm* SpriteForm = nullptr;
TShowOptions TSpriteForm::Options;
int TSpriteForm::ExitStatus = 0;

namespace {

const TFormSettings SpriteFormSettings{
    .Caption = "Sprites", .Left = 0, .Top = 0, .Width = ShowWidth, .Height = ShowHeight};
constexpr TArgb Background = 0xFF304060;
constexpr TArgb OutlineColor = 0xFFFFE040;  // around the sprite under the mouse
constexpr int32_t PaceWindow = 50;          // ticks: half a second at full rate
constexpr uint32_t FieldSeed = 2024;

// Uses the steady clock, so a change of the system time cannot bend the frame times or the
// measured rate.
double SecondsSince(std::chrono::steady_clock::time_point Start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// The blend kind of a mode of the show: SetBlendMode's 0, 1 and 2, then additive light.
TBlendKind KindOfMode(uint8_t Mode) {
    constexpr TBlendKind kinds[] = {TBlendKind::Opaque, TBlendKind::AlphaTest, TBlendKind::Alpha,
                                    TBlendKind::Additive};
    // A mode past the table falls back to alpha blending instead of reading beyond the four
    // entries.
    return Mode < 4 ? kinds[Mode] : TBlendKind::Alpha;
}

}  // namespace

const char* BlendModeName(uint8_t Mode) {
    switch (Mode) {
        case 0:
            return "opaque";
        case 1:
            return "alpha test";
        case 2:
            return "alpha blend";
        case 3:
            return "additive";
        default:
            return "unknown";
    }
}

// Options is read here, so it must be set before the form is made. The pace meter gets 1000.0 / 10
// = 100 ticks a second as its target rate and judges it over windows of 50 ticks.
TSpriteForm::TSpriteForm(TComponent* Owner)
    : TForm(Owner, SpriteFormSettings),
      Timer1(new TTimer(this)),
      field_(ShowWidth, ShowHeight, FieldSeed),
      pace_(1000.0 / TickInterval, PaceWindow),
      fixedCount_(Options.FixedCount) {
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
    OnKeyUp = [this](TObject* Sender, uint16_t& Key, TShiftState Shift) {
        FormKeyUp(Sender, Key, Shift);
    };
    OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                         int32_t Y) { FormMouseDown(Sender, Button, Shift, X, Y); };
    OnMouseMove = [this](TObject*, TShiftState, int32_t X, int32_t Y) { pointer_ = {X, Y}; };
    OnMouseWheel = [this](TObject* Sender, TShiftState Shift, int32_t WheelDelta, int32_t X,
                          int32_t Y, bool& Handled) {
        FormMouseWheel(Sender, Shift, WheelDelta, X, Y, Handled);
    };
    Timer1->Interval = TickInterval;
    Timer1->OnTimer = [this](TObject* Sender) { Timer1Timer(Sender); };
    field_.Resize(static_cast<size_t>(Options.Sprites));
}

TSpriteForm::~TSpriteForm() = default;

// Setting ExitStatus does double duty: main returns it, and FormDestroy skips its report when it
// is not 0. The timer is stopped before the form is closed.
void TSpriteForm::Fail(const std::string& What) {
    std::fprintf(stderr, "sprites: %s\n", What.c_str());
    ExitStatus = 1;
    Timer1->Enabled = false;
    Close();
}

void TSpriteForm::FormShow(TObject* /*Sender*/) {
    device_ = std::make_unique<TGameDevice>(Handle());
    if (!device_->Init(ShowWidth, ShowHeight, ShowBitDepth, false)) {
        // Dropping the device that did not start makes FormDestroy return early, with no textures
        // to free and no Shutdown to call.
        device_.reset();
        Fail("the graphics device could not start on the window (640 x 480, 16 bits)");
        return;
    }
    std::string error;
    sheet_ = LoadSpriteSheet(*device_, error);
    if (sheet_ == nullptr) {
        Fail(error);
        return;
    }
    try {
        overlay_ = std::make_unique<TShowOverlay>(*device_);
    } catch (const EFontError& e) {
        Fail(e.what());
        return;
    }
    inset_ = device_->CreateRenderTarget(InsetWidth, InsetHeight);  // nil: no inset
    device_->SetBlend(KindOfMode(blendMode_));
    // The clock starts after all loading is done, so start-up time does not lower the rate printed
    // at the end.
    start_ = std::chrono::steady_clock::now();
    UpdateCaption();
}

void TSpriteForm::FormDestroy(TObject* /*Sender*/) {
    if (ExitStatus == 0) {
        // With no ticks run, start_ may never have been set, so the time is taken as 0 and the
        // rate below is printed as 0.0 without a division.
        const double seconds = ticks_ > 0 ? SecondsSince(start_) : 0;
        std::printf("kept %zu sprites at 100 ticks a second\n", kept_);
        std::printf("ticks %lld in %.2f s (%.1f a second), %zu sprites at the end, mode %s\n",
                    static_cast<long long>(ticks_), seconds,
                    seconds > 0 ? static_cast<double>(ticks_) / seconds : 0.0, field_.Count(),
                    BlendModeName(blendMode_));
        std::fflush(stdout);
    }
    if (device_ == nullptr) return;
    // The overlay keeps a reference to the device and has its fonts in the device's textures, so
    // it goes first, then the sheet and the inset, and Shutdown comes last.
    overlay_.reset();
    if (sheet_ != nullptr) device_->FreeTexture(sheet_);
    sheet_ = nullptr;
    if (inset_ != nullptr) device_->FreeTexture(inset_);
    inset_ = nullptr;
    device_->Shutdown();
}

void TSpriteForm::SetCount(size_t Count) {
    // The cap lives here, so callers may pass a count above MaxSprites.
    field_.Resize(std::min(Count, static_cast<size_t>(MaxSprites)));
    UpdateCaption();
}

void TSpriteForm::FormKeyUp(TObject* /*Sender*/, uint16_t& Key, TShiftState /*Shift*/) {
    switch (Key) {
        case VK_ESCAPE:
            Close();
            break;
        case '1':
        case '2':
        case '3':
        case '4':
            // The key's distance from '1' is the mode: '3' gives 2, alpha blend.
            blendMode_ = static_cast<uint8_t>(Key - '1');
            if (device_ != nullptr) device_->SetBlend(KindOfMode(blendMode_));
            UpdateCaption();
            break;
        case VK_UP:
        case VK_ADD:
            fixedCount_ = true;
            SetCount(field_.Count() + SpriteStep);
            break;
        case VK_DOWN:
        case VK_SUBTRACT:
            fixedCount_ = true;
            // The count is unsigned, so no more is taken away than there is: with 30 sprites the
            // step shrinks to 30 and the count ends at 0 instead of wrapping round.
            SetCount(field_.Count() - std::min<size_t>(field_.Count(), SpriteStep));
            break;
        case 'A':
            // Automatic counting resumes when the next window of ticks is complete, as FollowPace
            // resizes the field only then.
            fixedCount_ = false;
            pace_.Search();
            UpdateCaption();
            break;
        default:
            break;
    }
}

void TSpriteForm::FormMouseDown(TObject* /*Sender*/, TMouseButton Button, TShiftState /*Shift*/,
                                int32_t X, int32_t Y) {
    // Points on the bars beside the frame give coordinates outside it and are ignored. Throw does
    // not pass through SetCount, so the limit on sprites is checked here too.
    const bool onFrame = X >= 0 && X < ShowWidth && Y >= 0 && Y < ShowHeight;
    if (Button != TMouseButton::mbLeft || !onFrame ||
        field_.Count() >= static_cast<size_t>(MaxSprites))
        return;
    fixedCount_ = true;
    field_.Throw(static_cast<float>(X), static_cast<float>(Y));
    UpdateCaption();
}

void TSpriteForm::FormMouseWheel(TObject* /*Sender*/, TShiftState /*Shift*/, int32_t WheelDelta,
                                 int32_t /*X*/, int32_t /*Y*/, bool& Handled) {
    // Multiplying before dividing keeps part notches: a delta of 60, half of WHEEL_DELTA, gives 60
    // * 100 / 120 = 50 sprites. The sum is signed 64-bit and held at 0 or more before it becomes a
    // size_t.
    const int64_t change = int64_t{WheelDelta} * SpriteStep / WHEEL_DELTA;
    const int64_t count = std::max<int64_t>(0, static_cast<int64_t>(field_.Count()) + change);
    fixedCount_ = true;
    SetCount(static_cast<size_t>(count));
    Handled = true;
}

void TSpriteForm::UpdateCaption() {
    char text[160];
    std::snprintf(text, sizeof text, "Sprites: %zu | %.0f ticks/s | %s | %s", field_.Count(),
                  pace_.TicksPerSecond(), BlendModeName(blendMode_),
                  fixedCount_ ? "fixed count" : "automatic count");
    SetCaption(text);
}

// Draws in whatever blend mode the device is in, which at this point of a frame is the show's own.
// Scale / 4 drops the fraction, so a sprite at 150 percent appears at 37. The target must be set
// back to nullptr at the end, or the rest of the frame would land in the inset texture.
void TSpriteForm::DrawInset() {
    if (inset_ == nullptr || !device_->SetRenderTarget(inset_)) return;
    device_->Clear(Background);
    const size_t count = std::min(field_.Count(), InsetSprites);
    for (size_t i = 0; i < count; ++i) {
        const TSprite& s = field_.Sprites()[i];
        device_->SetCentered(s.Centered);
        device_->DrawSprite(static_cast<int32_t>(std::lround(s.X / 4)),
                            static_cast<int32_t>(std::lround(s.Y / 4)), sheet_,
                            s.Frame * SpriteSize, 0, SpriteSize, SpriteSize, s.Alpha, s.Bright,
                            s.Angle, s.Scale / 4);
    }
    device_->SetRenderTarget(nullptr);
}

void TSpriteForm::DrawFrame() {
    const auto frameStart = std::chrono::steady_clock::now();
    device_->BeginScene();
    // The inset is filled before the screen is cleared, so that its texture is ready when it is
    // copied to the corner below.
    DrawInset();
    device_->Clear(Background);
    // Later sprites cover earlier ones; SpriteAt searches from the end of the same list, so the
    // outline goes to the one seen on top.
    for (const TSprite& s : field_.Sprites()) {
        device_->SetCentered(s.Centered);
        device_->DrawSprite(static_cast<int32_t>(std::lround(s.X)),
                            static_cast<int32_t>(std::lround(s.Y)), sheet_, s.Frame * SpriteSize, 0,
                            SpriteSize, SpriteSize, s.Alpha, s.Bright, s.Angle, s.Scale);
    }
    // The sprite the mouse points at, outlined in yellow.
    if (const auto under = SpriteAt(field_.Sprites(), static_cast<float>(pointer_.x),
                                    static_cast<float>(pointer_.y), SpriteSize)) {
        const TPixelBox box = SpriteBox(field_.Sprites()[*under], SpriteSize);
        device_->DrawRectOutline(box.Left, box.Top, box.Width, box.Height, OutlineColor,
                                 OutlineColor, OutlineColor, OutlineColor);
    }
    if (inset_ != nullptr) {  // framed in white, drawn opaque
        // The corner works out at x = 640 - 160 - 8 = 472 and y = 480 - 120 - 8 = 352; the white
        // plate reaches 2 pixels further on each side.
        const int32_t x = ShowWidth - InsetWidth - 8, y = ShowHeight - InsetHeight - 8;
        device_->ClearRect(0xFFFFFFFF, x - 2, y - 2, InsetWidth + 4, InsetHeight + 4);
        device_->SetBlend(TBlendKind::Opaque);
        // At its corner, whether or not the last sprite was drawn about its centre.
        device_->SetCentered(0);
        device_->DrawTexture(x, y, inset_, 0, 0, InsetWidth, InsetHeight);
    }
    device_->SetBlend(TBlendKind::Alpha);
    overlay_->Draw(field_.Count(), frameMs_, ShowWidth, ShowHeight);
    // The next frame's inset and sprites set no blend mode themselves, so without this they would
    // be drawn with alpha blending whatever mode was chosen.
    device_->SetBlend(KindOfMode(blendMode_));
    device_->EndScene();
    device_->Present();
    // Measured after Present, so the overlay drawn above shows the time of the frame before.
    frameMs_ = SecondsSince(frameStart) * 1000.0;
}

void TSpriteForm::FollowPace(double TickStart, double Busy) {
    // Tick returns true when a window is complete. Its first call just starts the clock, so the
    // first verdict comes on the 51st tick.
    if (!pace_.Tick(TickStart, Busy)) return;
    // The record is taken before Adjust changes the count, so it belongs to the window just
    // measured. Keeping pace means at least 97 of the 100 ticks a second.
    if (pace_.KeptPace()) kept_ = std::max(kept_, field_.Count());
    if (!fixedCount_)
        field_.Resize(std::min(pace_.Adjust(field_.Count()), static_cast<size_t>(MaxSprites)));
    UpdateCaption();
}

void TSpriteForm::Timer1Timer(TObject* /*Sender*/) {
    if (device_ == nullptr || sheet_ == nullptr || overlay_ == nullptr) return;
    // Taken before drawing: the gaps between these starts give the tick rate, while the time from
    // here to the end of Step is the load.
    const double tickStart = SecondsSince(start_);
    DrawFrame();
    field_.Step();
    ++ticks_;
    FollowPace(tickStart, SecondsSince(start_) - tickStart);
    if (Options.Frames > 0 && ticks_ >= Options.Frames) Close();
}
