// The main form in the application's real loop, with a window that needs no display: the device
// it makes when shown, the keys it acts on when released, and the shutdown when it is destroyed.
#include "app/form1.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/frame.h"
#include "gfx/d3d_device.h"
#include "platform/forms/application.h"
#include "platform/forms/form_window.h"
#include "platform/windows/virtual_keys.h"
#include "tests/app/frame_recorder.h"
#include "tests/support/recording_d3d9.h"

namespace {

class MainForm : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetScene();
        Device = nullptr;
        previousMaker_ = SetFormWindowMaker(
            [](const std::string&, RECT Bounds) { return std::make_unique<TWindow>(Bounds); });
        Application->SetErrorOutput(errors_);
        Application->Initialize();
        Application->CreateForm(Form1);
    }
    void TearDown() override {
        Application->SetErrorOutput(std::cerr);
        SetFormWindowMaker(previousMaker_);
        ResetScene();
        if (Device != &recorder_) delete Device;  // made by FormShow, kept to the end
        Device = nullptr;
    }
    // Esc, as the form receives it when the key is released.
    static void ReleaseEsc() {
        uint16_t key = VK_ESCAPE;
        Form1->FormKeyUp(Form1, key, 0);
    }

    std::ostringstream errors_;
    TFormWindowMaker previousMaker_;
    TFrameRecorder recorder_;
};

TEST_F(MainForm, HasItsStoredSettings) {
    EXPECT_EQ(Application->MainForm(), Form1);
    EXPECT_EQ(Form1->Caption(), "Maze");
    EXPECT_EQ(Form1->Left(), 436);
    EXPECT_EQ(Form1->Top(), 308);
    EXPECT_EQ(Form1->Width(), 319);
    EXPECT_EQ(Form1->Height(), 200);
    EXPECT_EQ(Form1->Timer1->Interval, 10u);
    EXPECT_TRUE(Form1->Timer1->Enabled);
    Form1->OnShow = [](TObject*) {
        EXPECT_EQ(Form1->Handle()->Caption(), "Maze") << "the window's title";
        ReleaseEsc();
    };
    Application->Run();
}

struct TKeyCase {
    uint16_t Key;
    int64_t Mode;  // the blend mode set, or -1 for none
};

TEST_F(MainForm, KeyReleasesSetBlendModesAndEscClosesTheProgram) {
    const TKeyCase cases[] = {
        {'2', 1},
        {'2', 1},  // twice in a row: mode 1 both times
        {'3', 2},
        {'1', 0},
        {VK_NUMPAD0 + 1, -1},
        {VK_NUMPAD0 + 2, -1},
        {VK_NUMPAD0 + 3, -1},  // keypad digits
        {'0', -1},
        {'4', -1},
        {'A', -1},
        {VK_LEFT, -1},
        {VK_UP, -1},
        {VK_RIGHT, -1},
        {VK_DOWN, -1},
        {VK_RETURN, -1},
        {VK_SPACE, -1},
        {0, -1},
        {0xFFFF, -1},
    };
    Form1->OnShow = [&](TObject*) { Device = &recorder_; };
    int ticks = 0;
    Form1->Timer1->OnTimer = [&](TObject*) {
        ++ticks;
        for (const TKeyCase& c : cases) {
            recorder_.Calls.clear();
            uint16_t key = c.Key;
            Form1->FormKeyUp(Form1, key, ssShift);
            EXPECT_EQ(key, c.Key) << "the handler leaves Key as it is";
            if (c.Mode < 0) {
                EXPECT_TRUE(recorder_.Calls.empty()) << "key " << c.Key;
            } else {
                ASSERT_EQ(recorder_.Calls.size(), 1u) << "key " << c.Key;
                EXPECT_EQ(recorder_.Calls[0].Op, "SetBlendMode");
                EXPECT_EQ(recorder_.Calls[0].Args, (std::vector<int64_t>{c.Mode}));
            }
            EXPECT_FALSE(Application->Terminated()) << "key " << c.Key;
        }
        recorder_.Calls.clear();
        ReleaseEsc();
        EXPECT_TRUE(Application->Terminated());
    };
    Application->Run();
    EXPECT_EQ(ticks, 1) << "Esc ended the loop";
    // Destroying the form after the loop shut the device down.
    ASSERT_EQ(recorder_.Calls.size(), 1u);
    EXPECT_EQ(recorder_.Calls[0].Op, "Shutdown");
    EXPECT_EQ(Form1, nullptr);
}

TEST_F(MainForm, ShowMakesAFullScreenDeviceAndDestroyShutsItDownOnceAfterTheLastTick) {
    recording_d3d9::TRecorder d3d;
    d3d.Answers.RefusedDisplayFormats = {D3DFMT_A1R5G5B5};
    TGfxDevice* made = nullptr;
    TFrameRecorder* watch = nullptr;
    Form1->OnShow = [&](TObject* Sender) {
        d3d.NameWindow(Form1->Handle(), "Form1");
        Form1->FormShow(Sender);
        made = Device;
        // Watch every later call to the device the form made.
        watch = new TFrameRecorder(made);
        Device = watch;
    };
    int ticks = 0;
    Form1->Timer1->OnTimer = [&](TObject* Sender) {
        Form1->Timer1Timer(Sender);
        if (++ticks == 5) ReleaseEsc();
    };
    Application->Run();
    std::unique_ptr<TFrameRecorder> owned(watch);

    // FormShow: Direct3D on the form's window, full screen, 640 x 480 in R5G6B5.
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<TD3DDevice*>(made), nullptr);
    ASSERT_FALSE(d3d.Calls.empty());
    EXPECT_EQ(d3d.Calls[0], "Direct3DCreate9(31)");
    ASSERT_TRUE(d3d.PresentParameters.has_value());
    EXPECT_EQ(d3d.PresentParameters->BackBufferWidth, 640u);
    EXPECT_EQ(d3d.PresentParameters->BackBufferHeight, 480u);
    EXPECT_EQ(d3d.PresentParameters->BackBufferFormat, D3DFMT_R5G6B5);
    EXPECT_EQ(d3d.PresentParameters->Windowed, FALSE);
    bool onForm = false;
    for (const std::string& call : d3d.Calls) onForm |= call.find("CreateDevice(0, 1, Form1,") == 0;
    EXPECT_TRUE(onForm) << "the device is made on the form's window";

    // Five ticks, each ending with Present, then Shutdown once: nothing after it.
    std::vector<std::string> ops;
    for (const TRecordedCall& c : watch->Calls) {
        if (c.Op == "Present" || c.Op == "Shutdown") ops.push_back(c.Op);
    }
    EXPECT_EQ(ops, (std::vector<std::string>{"Present", "Present", "Present", "Present", "Present",
                                             "Shutdown"}));
    EXPECT_EQ(watch->Calls.back().Op, "Shutdown");
    // Shutdown let go of Direct3D; the device object, the map and the scene stay.
    EXPECT_EQ(d3d.LiveDevices(), 0);
    EXPECT_EQ(d3d.LiveDirect3D(), 0);
    EXPECT_NE(Map, nullptr);
    // No tile sheet where this runs: said once, and nothing else went wrong.
    EXPECT_EQ(errors_.str().rfind("Error: ./tiles.bmp: the tile sheet was not found", 0), 0u)
        << errors_.str();
    EXPECT_EQ(errors_.str().find('\n'), errors_.str().size() - 1) << errors_.str();

    Device = made;  // TearDown frees it
}

TEST_F(MainForm, ATickThatFailsIsReportedAndTheTimerKeepsTicking) {
    // A device whose Clear raises, as a platform error in the middle of a tick would.
    Form1->OnShow = [&](TObject*) { Device = &recorder_; };
    recorder_.OnClear = [] { throw std::runtime_error("the drawing went wrong"); };
    auto* stopper = new TTimer(Form1);
    stopper->Interval = 1;
    stopper->OnTimer = [&](TObject*) {
        if (recorder_.Count("Clear") >= 3) ReleaseEsc();
    };
    Application->Run();
    EXPECT_GE(recorder_.Count("Clear"), 3);
    EXPECT_EQ(recorder_.Count("Present"), 0) << "each tick ended where the error was raised";
    EXPECT_EQ(errors_.str().rfind("Exception: the drawing went wrong\n", 0), 0u) << errors_.str();
    EXPECT_NE(errors_.str().find("(repeated "), std::string::npos) << errors_.str();
}

// A gamepad plugged in while the maze runs (SDL's virtual controller, its buttons and axes
// numbered as SDL's controller buttons and axes): the d-pad and the left stick past its dead zone
// move the player as the arrows do, and Start closes the form when it is let go of, as Esc does.
TEST_F(MainForm, AGamepadMovesThePlayerAndStartEndsTheProgram) {
    struct TStep {
        const char* What;
        SDL_GameControllerButton Button;  // the one button held, or INVALID for none
        Sint16 StickX;
        int32_t X, Y;  // where the player stands after the tick
        bool Ends;     // the tick closes the program
    };
    const TStep steps[] = {
        {"d-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0, 322, 240, false},
        {"d-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0, 324, 240, false},
        {"let go", SDL_CONTROLLER_BUTTON_INVALID, 0, 324, 240, false},
        {"stick left inside the dead zone", SDL_CONTROLLER_BUTTON_INVALID, -7000, 324, 240, false},
        {"stick left past the dead zone", SDL_CONTROLLER_BUTTON_INVALID, -20000, 322, 240, false},
        {"stick left past the dead zone", SDL_CONTROLLER_BUTTON_INVALID, -20000, 320, 240, false},
        {"A held", SDL_CONTROLLER_BUTTON_A, 0, 320, 240, false},
        {"Start held", SDL_CONTROLLER_BUTTON_START, 0, 320, 240, false},
        {"Start held", SDL_CONTROLLER_BUTTON_START, 0, 320, 240, false},
        {"Start let go of", SDL_CONTROLLER_BUTTON_INVALID, 0, 320, 240, true},
    };
    Form1->OnShow = [&](TObject*) { Device = &recorder_; };
    int device = -1;
    SDL_Joystick* pad = nullptr;
    size_t step = 0;
    bool set = false;  // the step's pad state is set; the loop reads it in before the next tick
    Form1->Timer1->OnTimer = [&](TObject* Sender) {
        if (pad == nullptr) {
            device =
                SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
            ASSERT_GE(device, 0) << SDL_GetError();
            pad = SDL_JoystickOpen(device);
            ASSERT_NE(pad, nullptr) << SDL_GetError();
            return;
        }
        const TStep& s = steps[step];
        if (!set) {
            for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
                SDL_JoystickSetVirtualButton(pad, b, b == s.Button ? 1 : 0);
            }
            SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, s.StickX);
            set = true;
            return;
        }
        Form1->Timer1Timer(Sender);
        EXPECT_EQ(std::make_pair(PlayerX, PlayerY), std::make_pair(s.X, s.Y))
            << "after " << s.What << ", step " << step;
        EXPECT_EQ(Application->Terminated(), s.Ends) << "after " << s.What << ", step " << step;
        set = false;
        if (++step == std::size(steps) || Application->Terminated()) {
            SDL_JoystickClose(pad);
            SDL_JoystickDetachVirtual(device);
            if (!Application->Terminated()) ReleaseEsc();
        }
    };
    Application->Run();
    EXPECT_EQ(step, std::size(steps));
}

}  // namespace
