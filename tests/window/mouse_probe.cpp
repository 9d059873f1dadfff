// A program on the library that shows a 640x480 frame full screen and writes every mouse event
// its form gets, one line each, as the form got it: for window tests of the mouse through the
// presenter's letterbox. Esc ends it. With --window W H it shows the frame in a window whose client
// area is W x H (in the window's units), the frame a checkerboard of single pixels, red at (0, 0)
// and blue beside it, so that a screenshot shows how each frame pixel is scaled.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "gfx/d3d_device.h"
#include "platform/forms/application.h"
#include "platform/forms/timer.h"
#include "platform/windows/virtual_keys.h"
#include "platform/windows/window_services.h"

namespace {

// The client area's size in a window; 0 x 0 for full screen.
int32_t windowWidth = 0;
int32_t windowHeight = 0;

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

class TProbeForm : public TForm {
  public:
    explicit TProbeForm(TComponent* Owner)
        : TForm(Owner, TFormSettings{"Mouse probe", 0, 0, 640, 480}), timer_(new TTimer(this)) {
        OnShow = [this](TObject*) {
            device_ = std::make_unique<TD3DDevice>(Handle());
            const bool fullScreen = windowWidth == 0;
            device_->Init(640, 480, fullScreen ? 16 : 32, fullScreen);
            if (!fullScreen) ShowInWindow();
        };
        OnDestroy = [this](TObject*) {
            if (device_ == nullptr) return;
            if (checkers_ != nullptr) device_->FreeTexture(checkers_);
            device_->Shutdown();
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
            char what[32];
            std::snprintf(what, sizeof what, "wheel %d", Delta);
            Say(what, X, Y, Shift);
            Handled = true;
        };
        timer_->Interval = 10;
        timer_->OnTimer = [this](TObject*) {
            if (device_ == nullptr) return;
            device_->Clear(0xFF204080);
            if (checkers_ != nullptr) device_->DrawTexture(0, 0, checkers_, 0, 0, 640, 480);
            device_->Present();
        };
    }

  private:
    void ShowInWindow() {
        RECT outer{0, 0, windowWidth, windowHeight};
        AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
        MoveWindow(Handle(), 0, 0, outer.right - outer.left, outer.bottom - outer.top, TRUE);
        std::vector<uint32_t> pixels(640 * 480);
        for (int32_t y = 0; y < 480; ++y) {
            for (int32_t x = 0; x < 640; ++x) {
                pixels[static_cast<size_t>(y * 640 + x)] =
                    (x + y) % 2 == 0 ? 0xFFFF0000 : 0xFF0000FF;
            }
        }
        checkers_ = device_->CreateTexture(640, 480);
        if (checkers_ != nullptr) {
            device_->WriteTexture(checkers_, pixels.data(), 640, 480, 32, 640 * 4, nullptr);
        }
    }

    TTimer* timer_;
    PTextureInfo checkers_ = nullptr;
    std::unique_ptr<TD3DDevice> device_;
};

TProbeForm* ProbeForm = nullptr;

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--window") == 0) {
        windowWidth = std::atoi(argv[2]);
        windowHeight = std::atoi(argv[3]);
    }
    Application->Initialize();
    Application->CreateForm(ProbeForm);
    Application->Run();
    return 0;
}
