#include "app/form1.h"

#include "app/frame.h"
#include "app/pad_input.h"
#include "gfx/d3d_device.h"
#include "platform/windows/virtual_keys.h"

TForm1* Form1 = nullptr;

namespace {

// The form's stored design settings.
const TFormSettings Form1Settings{
    .Caption = "Maze", .Left = 436, .Top = 308, .Width = 319, .Height = 200};
constexpr uint32_t Timer1Interval = 10;  // milliseconds

constexpr int32_t ScreenWidth = 640;
constexpr int32_t ScreenHeight = 480;
constexpr int32_t ScreenBitDepth = 16;

}  // namespace

TForm1::TForm1(TComponent* Owner) : TForm(Owner, Form1Settings), Timer1(new TTimer(this)) {
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
    OnKeyUp = [this](TObject* Sender, uint16_t& Key, TShiftState Shift) {
        FormKeyUp(Sender, Key, Shift);
    };
    Timer1->Interval = Timer1Interval;
    Timer1->OnTimer = [this](TObject* Sender) { Timer1Timer(Sender); };
}

void TForm1::FormShow(TObject* /*Sender*/) {
    // The maze keeps the full screen it asks for: Alt+Enter does not take it to a window.
    Handle()->SetFullScreenToggle(false);
    Device = new TD3DDevice(Handle());
    // Without a device the ticks draw nothing; the program runs on.
    Device->Init(ScreenWidth, ScreenHeight, ScreenBitDepth, true);
}

void TForm1::FormDestroy(TObject* /*Sender*/) {
    if (Device != nullptr) Device->Shutdown();
}

void TForm1::FormKeyUp(TObject* /*Sender*/, uint16_t& Key, TShiftState /*Shift*/) {
    switch (Key) {
        case VK_ESCAPE:
            Close();
            break;
        case '1':
        case '2':
        case '3':
            if (Device != nullptr) Device->SetBlendMode(static_cast<uint8_t>(Key - '1'));
            break;
        default:
            break;
    }
}

void TForm1::Timer1Timer(TObject* /*Sender*/) {
    // Like Esc, the button acts when it is let go of.
    const bool escapeHeld = AnyPadHoldsEscape();
    const bool escapeReleased = padEscapeHeld_ && !escapeHeld;
    padEscapeHeld_ = escapeHeld;
    if (escapeReleased) {
        Close();
        return;
    }
    RenderFrame();
}
