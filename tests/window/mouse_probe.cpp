// A program on the library that shows a 640x480 frame full screen and writes every mouse event
// its form gets, one line each, as the form got it: for window tests of the mouse through the
// presenter's letterbox. Esc ends it.
#include <cstdio>
#include <memory>

#include "gfx/d3d_device.h"
#include "platform/forms/application.h"
#include "platform/forms/timer.h"
#include "platform/windows/virtual_keys.h"

namespace {

// Any button other than left and right is reported as middle.
const char* NameOf(TMouseButton Button) {
    switch (Button) {
        case TMouseButton::mbLeft:
            return "left";
        case TMouseButton::mbRight:
            return "right";
        default:
            return "middle";
    }
}

// Prints the event, its position and the modifiers held, for example: down left 10 20 +left. Only
// the left button and Ctrl are shown from the shift state.
void Say(const char* What, int32_t X, int32_t Y, TShiftState Shift) {
    std::printf("%s %d %d%s%s\n", What, X, Y, (Shift & ssLeft) != 0 ? " +left" : "",
                (Shift & ssCtrl) != 0 ? " +ctrl" : "");
    // Output to a pipe or file is normally buffered, so without the flush a test reading along
    // would get the lines late.
    std::fflush(stdout);
}

// The device is made when the form is shown, drawn to by the timer, and shut down when the form is
// destroyed. The mouse handlers touch no form state; they only format a line and hand it to Say.
class TProbeForm : public TForm {
  public:
    explicit TProbeForm(TComponent* Owner)
        : TForm(Owner, TFormSettings{"Mouse probe", 0, 0, 640, 480}), timer_(new TTimer(this)) {
        OnShow = [this](TObject*) {
            device_ = std::make_unique<TD3DDevice>(Handle());
            device_->Init(640, 480, 16, true);
        };
        OnDestroy = [this](TObject*) {
            // A form destroyed without ever being shown has no device.
            if (device_ != nullptr) device_->Shutdown();
        };
        OnKeyUp = [this](TObject*, uint16_t& Key, TShiftState) {
            if (Key == VK_ESCAPE) Close();
        };
        OnMouseDown = [](TObject*, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
            char what[32];
            std::snprintf(what, sizeof what, "down %s", NameOf(Button));
            Say(what, X, Y, Shift);
        };
        OnMouseUp = [](TObject*, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
            char what[32];
            std::snprintf(what, sizeof what, "up %s", NameOf(Button));
            Say(what, X, Y, Shift);
        };
        OnMouseMove = [](TObject*, TShiftState Shift, int32_t X, int32_t Y) {
            Say("move", X, Y, Shift);
        };
        OnMouseWheel = [](TObject*, TShiftState Shift, int32_t Delta, int32_t X, int32_t Y,
                          bool& Handled) {
            // The longest text, wheel with the lowest 32-bit number, is 17 characters and fits
            // with its terminator.
            char what[32];
            std::snprintf(what, sizeof what, "wheel %d", Delta);
            Say(what, X, Y, Shift);
            Handled = true;
        };
        timer_->Interval = 10;
        timer_->OnTimer = [this](TObject*) {
            // The timer is set up in the constructor, before OnShow has made the device, so a tick
            // may find none.
            if (device_ == nullptr) return;
            device_->Clear(0xFF204080);
            device_->Present();
        };
    }

  private:
    // Created with this form as its owner, so the form keeps a plain pointer and does not delete
    // it here.
    TTimer* timer_;
    std::unique_ptr<TD3DDevice> device_;
};

TProbeForm* ProbeForm = nullptr;

}  // namespace

int main() {
    Application->Initialize();
    Application->CreateForm(ProbeForm);
    Application->Run();
    return 0;
}
