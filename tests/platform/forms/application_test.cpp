// The application's loop with forms whose windows need no display: start-up order, ticks on the
// user-interface thread, key releases, closing, destruction, and the default error report.
#include "platform/forms/application.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/forms/form_window.h"
#include "platform/forms/timer.h"
#include "platform/windows/key_state.h"
#include "platform/windows/xinput.h"

namespace {

// What the forms under test saw, in order.
std::vector<std::string> Log;

// The form used by the tests below. It writes its showing and destruction to Log, and a wrong
// Sender changes the logged text, so comparing Log checks both the order of events and who raised
// them.
class TTestForm : public TForm {
  public:
    explicit TTestForm(TComponent* Owner)
        : TForm(Owner, TFormSettings{"Test", 10, 20, 300, 200}), Timer(new TTimer(this)) {
        // One millisecond, so that tests counting dozens of ticks still finish quickly.
        Timer->Interval = 1;
        OnShow = [this](TObject* Sender) {
            Log.push_back(Sender == this ? "show" : "show from elsewhere");
        };
        OnDestroy = [this](TObject* Sender) {
            Log.push_back(Sender == this ? "destroy" : "destroy from elsewhere");
        };
    }
    // Created with the form as its owner; nothing here deletes it. Tests replace its OnTimer to
    // run their steps inside the loop.
    TTimer* Timer;
};

// CreateForm fills this in, and it is null again once the form is destroyed, so a test may use it
// only until Run returns.
TTestForm* TestForm = nullptr;

// Prepares the global Application with a fresh form for each test. A test sets handlers, perhaps
// posts SDL events, then calls Run, which returns after the main form has closed. A handler must
// therefore close the form, or a quit event must arrive, or the test never ends. Handlers may
// capture the test's locals by reference because they run inside Run.
class Application_ : public ::testing::Test {
  protected:
    // Log and the key states are global and outlast a test, so both are cleared before the new
    // form can add to them. The window maker is replaced before the form exists, so no real window
    // can be made for it.
    void SetUp() override {
        Log.clear();
        ReleaseAllAsyncKeys();
        // The maker ignores the caption it is given, so a caption found on the window later was
        // set there by the form.
        previousMaker_ = SetFormWindowMaker(
            [](const std::string&, RECT Bounds) { return std::make_unique<TWindow>(Bounds); });
        Application->SetErrorOutput(errors_);
        Application->Initialize();
        Application->CreateForm(TestForm);
    }
    // errors_ dies with the fixture while Application lives on, so the output has to be moved off
    // it first.
    void TearDown() override {
        Application->SetErrorOutput(std::cerr);
        SetFormWindowMaker(previousMaker_);
    }
    // Posts an event of the display as SDL would deliver it.
    static void PostKey(Uint32 type, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
        SDL_Event event{};
        // The key is given by its scancode alone; the key symbol stays zero, so the code a handler
        // receives has to be derived from the scancode.
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = mod;
        // SDL copies the event into its queue, so the local may go out of scope.
        SDL_PushEvent(&event);
    }

    std::ostringstream errors_;
    TFormWindowMaker previousMaker_;
};

// The third tick closes the form from within the timer's own handler. Any further tick or a second
// destruction would add an entry and fail the comparison of Log.
TEST_F(Application_, ShowsFirstTicksOnItsThreadAndDestroysAfterTheLastTick) {
    const std::thread::id uiThread = std::this_thread::get_id();
    int ticks = 0;
    TestForm->Timer->OnTimer = [&](TObject* Sender) {
        ++ticks;
        // The thread and the sender are folded into the logged word, so one comparison at the end
        // covers both for every tick.
        Log.push_back(std::this_thread::get_id() == uiThread && Sender == TestForm->Timer
                          ? "tick"
                          : "tick elsewhere");
        if (ticks == 3) TestForm->Close();
    };
    EXPECT_EQ(Application->MainForm(), TestForm);
    // CreateForm makes no window yet; the handle appears once the loop runs.
    EXPECT_FALSE(TestForm->HandleAllocated());

    Application->Run();

    EXPECT_EQ(Log, (std::vector<std::string>{"show", "tick", "tick", "tick", "destroy"}));
    EXPECT_EQ(TestForm, nullptr) << "the form's reference outlives the form";
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_EQ(errors_.str(), "");
}

TEST_F(Application_, FormGetsItsStoredPlaceAndAWindowThere) {
    EXPECT_EQ(TestForm->Caption(), "Test");
    EXPECT_EQ(TestForm->Left(), 10);
    EXPECT_EQ(TestForm->Top(), 20);
    EXPECT_EQ(TestForm->Width(), 300);
    EXPECT_EQ(TestForm->Height(), 200);
    // The checks sit in a tick because the window exists only while the loop runs. The form closes
    // at the end of the first one, so they run once.
    TestForm->Timer->OnTimer = [&](TObject*) {
        EXPECT_TRUE(TestForm->Visible());
        // The form stores a size and the window a rectangle: 10 + 300 = 310 and 20 + 200 = 220.
        // After SetBounds it is 5 + 100 = 105 and 6 + 50 = 56.
        EXPECT_EQ(TestForm->Handle()->Bounds(), (RECT{10, 20, 310, 220}));
        TestForm->SetBounds(5, 6, 100, 50);
        EXPECT_EQ(TestForm->Handle()->Bounds(), (RECT{5, 6, 105, 56}));
        // Caption and visibility reach the window whatever kind of window it is.
        EXPECT_EQ(TestForm->Handle()->Caption(), "Test");
        EXPECT_TRUE(TestForm->Handle()->Visible());
        TestForm->SetCaption("Renamed");
        EXPECT_EQ(TestForm->Handle()->Caption(), "Renamed");
        TestForm->Hide();
        EXPECT_FALSE(TestForm->Handle()->Visible());
        EXPECT_FALSE(TestForm->Visible());
        TestForm->Show();
        EXPECT_TRUE(TestForm->Handle()->Visible());
        TestForm->Close();
    };
    Application->Run();
    // The second "show" comes from calling Show after Hide; hiding and closing log nothing
    // themselves.
    EXPECT_EQ(Log, (std::vector<std::string>{"show", "show", "destroy"}));
}

TEST_F(Application_, ErrorsEscapingHandlersAreReportedOnceEachAndTheLoopGoesOn) {
    int ticks = 0;
    TestForm->Timer->OnTimer = [&](TObject*) {
        ++ticks;
        // The closing tick returns without throwing, so 49 ticks raise an error.
        if (ticks == 50) {
            TestForm->Close();
            return;
        }
        if (ticks == 40) throw 42;  // not a std::exception
        throw std::runtime_error("./tiles.bmp: not a BMP file");
    };
    TestForm->OnKeyUp = [](TObject*, uint16_t&, TShiftState) {
        throw std::runtime_error("key handler failed");
    };
    // Posted before Run, the event waits in the queue and is handled before the first tick, which
    // puts its error first in the output.
    PostKey(SDL_KEYUP, SDL_SCANCODE_A);
    Application->Run();
    EXPECT_EQ(ticks, 50);
    // Ticks 1 to 39 throw the same text: one line and 38 repeats. Tick 40 throws an int, which has
    // no text and ends that series. Ticks 41 to 49 start a new one with one line and 8 repeats,
    // and that last count is written although no other message follows, so it must be flushed by
    // the time Run returns.
    EXPECT_EQ(errors_.str(),
              "Exception: key handler failed\n"
              "Exception: ./tiles.bmp: not a BMP file\n"
              "Exception: ./tiles.bmp: not a BMP file (repeated 38 times)\n"
              "Exception: an error of unknown type\n"
              "Exception: ./tiles.bmp: not a BMP file\n"
              "Exception: ./tiles.bmp: not a BMP file (repeated 8 times)\n");
}

// A message box keeps the loop waiting until it is closed, as a modal box does; the timer then
// goes on and owes at most one tick for the time the box was up.
TEST_F(Application_, AnErrorBoxHoldsTheLoopAndTheTimerOwesOneTickAfterIt) {
    using TClock = std::chrono::steady_clock;
    // A text no other test here throws: the error report stays with Application between tests, and
    // this test counts on the message being new to it.
    const std::string message = "./tiles.bmp: shown in a box";
    std::vector<std::string> shown;
    TClock::time_point closed;
    // The callback captures locals of this test, so the previous screen has to be put back before
    // they go out of scope.
    TErrorScreen previous = Application->ErrorReport().SetScreen([&](const std::string& Message) {
        shown.push_back(Message);
        // Sleeping here blocks the user-interface thread itself, so no tick can run meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // twenty periods
        closed = TClock::now();
    });
    TestForm->Timer->Interval = 10;
    std::vector<TClock::time_point> ticks;
    TestForm->Timer->OnTimer = [&](TObject*) {
        // Stamped before the throw, so the tick that opens the box counts as earlier than its
        // closing.
        ticks.push_back(TClock::now());
        if (ticks.size() == 8) TestForm->Close();
        // Three throws of one message give a single box, one line and a count of 2.
        if (ticks.size() <= 3) throw std::runtime_error(message);
    };
    Application->Run();
    Application->ErrorReport().SetScreen(previous);

    EXPECT_EQ(shown, (std::vector<std::string>{message}));
    EXPECT_EQ(errors_.str(),
              "Exception: " + message + "\nException: " + message + " (repeated 2 times)\n");
    ASSERT_EQ(ticks.size(), 8u);
    // Ticks owed for the twenty periods would come at once; only one may, and the next on the
    // timer's grid, so no more than two fall within half a period of the box closing.
    int early = 0;
    // If every missed period were made up for, the seven ticks left after the first would all fall
    // into these 5 ms.
    for (const TClock::time_point& tick : ticks) {
        early += tick >= closed && tick < closed + std::chrono::milliseconds(5);
    }
    EXPECT_LE(early, 2);
}

// Each tick checks the effect of the events posted by the one before, relying on the queue being
// handled between ticks. The codes are the platform's virtual keys: 39 is Right, 49 the 1 of the
// main row, 97 the 1 of the keypad and 27 Esc.
TEST_F(Application_, KeysAreHeldWhileDownAndReleasesReachOnKeyUpWithTheirCodes) {
    std::vector<std::string> keys;
    TestForm->OnKeyUp = [&](TObject* Sender, uint16_t& Key, TShiftState Shift) {
        keys.push_back(std::to_string(Key) + (Shift & ssShift ? "+shift" : "") +
                       (Sender == TestForm ? "" : " from elsewhere"));
        if (Key == 27) TestForm->Close();
    };
    int ticks = 0;
    TestForm->Timer->OnTimer = [&](TObject*) {
        ++ticks;
        if (ticks == 1) {
            PostKey(SDL_KEYDOWN, SDL_SCANCODE_RIGHT);
        } else if (ticks == 2) {
            // The top bit of the result says that the key is down now.
            EXPECT_NE(GetAsyncKeyState(39) & 0x8000, 0) << "Right is held";
            PostKey(SDL_KEYUP, SDL_SCANCODE_RIGHT);
            // Shift comes from the modifiers of the event itself; no Shift key was ever pressed.
            PostKey(SDL_KEYUP, SDL_SCANCODE_1, KMOD_LSHIFT);
            PostKey(SDL_KEYUP, SDL_SCANCODE_KP_1);
        } else if (ticks == 3) {
            // The whole value must be zero, not just the top bit.
            EXPECT_EQ(GetAsyncKeyState(39), 0) << "Right is let go";
            PostKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
        } else if (ticks == 4) {
            // Held down, Esc does nothing until it is released.
            EXPECT_TRUE(keys.size() == 3);
            // This release closes the form through OnKeyUp, so a fifth tick would be one too many.
            PostKey(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
        }
    };
    Application->Run();
    EXPECT_EQ(keys, (std::vector<std::string>{"39", "49+shift", "97", "27"}));
    EXPECT_EQ(ticks, 4) << "no tick after the main form closed";
}

// Holding Esc and switching to another window: SDL lets go of Esc and reports the focus loss.
// That lets the key go but is no release by the player; only Esc released for real closes.
TEST_F(Application_, KeysLetGoOfWhenFocusIsLostRaiseNoKeyUp) {
    std::vector<uint16_t> keys;
    TestForm->OnKeyUp = [&](TObject*, uint16_t& Key, TShiftState) {
        keys.push_back(Key);
        if (Key == 27) TestForm->Close();
    };
    int ticks = 0;
    TestForm->Timer->OnTimer = [&](TObject*) {
        ++ticks;
        if (ticks == 1) {
            PostKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
            PostKey(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
        } else if (ticks == 2) {
            EXPECT_NE(GetAsyncKeyState(27) & 0x8000, 0);
            // The releases stand in the queue before the focus loss, so a key-up alone does not
            // yet tell whether the player let go; what follows it decides.
            PostKey(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
            PostKey(SDL_KEYUP, SDL_SCANCODE_LEFT);
            SDL_Event lost{};
            lost.type = SDL_WINDOWEVENT;
            lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            SDL_PushEvent(&lost);
        } else if (ticks == 3) {
            EXPECT_EQ(GetAsyncKeyState(27), 0) << "Esc is let go";
            EXPECT_EQ(GetAsyncKeyState(37), 0) << "Left is let go";
            EXPECT_TRUE(keys.empty()) << "no key was released by the player";
            // These releases have no focus loss behind them and reach OnKeyUp, though both keys
            // already read as up. Esc comes last because its handler closes the form.
            PostKey(SDL_KEYUP, SDL_SCANCODE_LEFT);
            PostKey(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
        }
    };
    Application->Run();
    EXPECT_EQ(keys, (std::vector<uint16_t>{37, 27}));
    EXPECT_EQ(ticks, 3);
}

// Adds three timers that each lack one condition for ticking, next to the form's own timer, which
// has them all. The two with a handler share one counter that must stay zero.
TEST_F(Application_, OnlyEnabledTimersWithAHandlerAndAnIntervalTick) {
    int ticks = 0;
    int others = 0;
    auto* disabled = new TTimer(TestForm);
    disabled->Enabled = false;
    disabled->OnTimer = [&](TObject*) { ++others; };
    auto* stopped = new TTimer(TestForm);
    stopped->Interval = 0;
    stopped->OnTimer = [&](TObject*) { ++others; };
    // A timer whose OnTimer is empty must be passed over, not called.
    new TTimer(TestForm);  // no handler
    TestForm->Timer->OnTimer = [&](TObject*) {
        if (++ticks == 20) TestForm->Close();
    };
    Application->Run();
    EXPECT_EQ(ticks, 20);
    EXPECT_EQ(others, 0);
}

// The mouse over a window that shows a 640x480 frame letterboxed in its 284x161 client area: the
// frame covers client columns 35-248, all rows, each frame pixel about a third of a client pixel.
// Positions reach the handlers in frame pixels, points on a bar outside the frame.
TEST_F(Application_, MouseEventsReachTheFormInFramePixels) {
    std::vector<uint16_t> pixels(640 * 480);
    // This replaces the form's own OnShow. The frame is presented here, before any tick, so its
    // size is known when the first mouse position has to be converted. The row length of 1280 is
    // 640 pixels of two bytes.
    TestForm->OnShow = [&](TObject*) {
        TestForm->Handle()->SetFullScreen(true);
        TestForm->Handle()->PresentFrame(pix::TPixelView{
            reinterpret_cast<uint8_t*>(pixels.data()), 640, 480, 1280, pix::TPixelFormat::R5G6B5});
    };
    // Takes the event by value, so the caller can go on changing e and post it again.
    auto post = [](SDL_Event event) { SDL_PushEvent(&event); };
    std::vector<std::string> seen;
    auto name = [](TMouseButton button) {
        return button == TMouseButton::mbLeft    ? "left"
               : button == TMouseButton::mbRight ? "right"
                                                 : "middle";
    };
    TestForm->OnMouseDown = [&](TObject*, TMouseButton Button, TShiftState, int32_t X, int32_t Y) {
        seen.push_back(std::string("down ") + name(Button) + " " + std::to_string(X) + "," +
                       std::to_string(Y));
    };
    TestForm->OnMouseUp = [&](TObject*, TMouseButton Button, TShiftState, int32_t X, int32_t Y) {
        seen.push_back(std::string("up ") + name(Button) + " " + std::to_string(X) + "," +
                       std::to_string(Y));
    };
    TestForm->OnMouseMove = [&](TObject*, TShiftState Shift, int32_t X, int32_t Y) {
        seen.push_back("move " + std::to_string(X) + "," + std::to_string(Y) +
                       (Shift & ssLeft ? " left held" : ""));
    };
    TestForm->OnMouseWheel = [&](TObject*, TShiftState, int32_t Delta, int32_t X, int32_t Y,
                                 bool& Handled) {
        seen.push_back("wheel " + std::to_string(Delta) + " " + std::to_string(X) + "," +
                       std::to_string(Y));
        Handled = true;
    };
    TestForm->Timer->OnTimer = [&](TObject*) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = 142;  // the middle of the frame
        e.motion.y = 80;
        // The held button comes from this mask, not from an earlier button-down event.
        e.motion.state = SDL_BUTTON_LMASK;
        post(e);
        // SDL_Event is a union, so it is cleared before another kind of event is filled in;
        // otherwise bytes of the motion event would show through in the button fields.
        e = SDL_Event{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 35;  // the frame's first column and row
        e.button.y = 0;
        post(e);
        // From here only the fields that differ are changed; the button and position otherwise
        // carry over, so the right button's release keeps y = 80.
        e.type = SDL_MOUSEBUTTONUP;
        e.button.x = 248;  // its last column and row
        e.button.y = 160;
        post(e);
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_RIGHT;
        e.button.x = 10;  // the left bar
        e.button.y = 80;
        post(e);
        e.type = SDL_MOUSEBUTTONUP;
        e.button.x = 283;  // the right bar
        post(e);
        // It must leave no entry in seen.
        e.button.button = 4;  // a side button, which forms have no event for
        post(e);
        e = SDL_Event{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = 2;
        e.wheel.mouseX = 35;
        e.wheel.mouseY = 0;
        post(e);
        e.wheel.y = 1;
        // With the flipped direction SDL reports the opposite sign, so a y of 1 counts as one
        // notch the other way.
        e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
        post(e);
        // The posted events are handled after this tick, so closing waits for the next one.
        TestForm->Timer->OnTimer = [](TObject*) { TestForm->Close(); };
    };
    Application->Run();
    // Each position is the centre of the client pixel scaled to the frame and rounded down. Column
    // 142 is (142 - 35 + 0.5) * 640 / 214 = 321.5, so 321; column 10 on the left bar is -24.5 *
    // 640 / 214 = -73.3, so -74. A wheel notch counts 120, hence 240 for two and -120 for the
    // flipped one.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"move 321,240 left held", "down left 1,1",
                                        "up left 638,478", "down right -74,240", "up right 743,240",
                                        "wheel 240 1,1", "wheel -120 1,1"}));
}

// Pads plugged in and out while the loop runs, on SDL's virtual controllers (buttons and axes
// numbered as SDL's controller buttons and axes): each takes the lowest free pad number and
// keeps it, and reads as the platform's pads read (sticks up positive, triggers 0-255).
TEST_F(Application_, GamepadsComeAndGoAndReadLikeThePlatformsPads) {
    // Returns the instance ID and not the device index, because indices shift when another pad is
    // removed while the ID stays. The last argument means no hats, so the directional pad is made
    // of plain buttons.
    const auto attach = [] {
        const int device =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(device, 0) << SDL_GetError();
        return SDL_JoystickGetDeviceInstanceID(device);
    };
    // Looks the current index up by the ID and does nothing if that pad is already gone.
    const auto detach = [](SDL_JoystickID id) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        }
    };
    const auto connected = [](DWORD user) {
        XINPUT_STATE state;
        return XInputGetState(user, &state) == ERROR_SUCCESS;
    };
    SDL_JoystickID first = -1, second = -1, third = -1;
    DWORD packet = 0;
    int ticks = 0;
    // One step per tick: what a step plugs in, sets or unplugs is checked by the next one, after
    // the loop has handled SDL's events.
    TestForm->Timer->OnTimer = [&](TObject*) {
        XINPUT_STATE state;
        switch (++ticks) {
            case 1:
                EXPECT_FALSE(connected(0)) << "a pad before any was plugged in";
                // Pad numbers run from 0 to 3, so 4 is a bad argument and not merely an
                // unconnected pad.
                EXPECT_EQ(XInputGetState(4, &state), ERROR_BAD_ARGUMENTS);
                first = attach();
                break;
            case 2: {
                // An ASSERT inside the lambda leaves only this tick; the loop goes on with the
                // next step.
                ASSERT_EQ(XInputGetState(0, &state), ERROR_SUCCESS) << "the pad plugged in";
                EXPECT_EQ(state.Gamepad.wButtons, 0);
                packet = state.dwPacketNumber;
                // SDL finds only joysticks that have been opened, so this depends on the loop
                // having opened the pad when it appeared.
                SDL_Joystick* pad = SDL_JoystickFromInstanceID(first);
                SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
                SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
                SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_Y, 1);
                SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
                // SDL counts downwards as positive, so this is up and must read as +20000.
                SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -20000);
                // Negating -32768 gives 32768, one more than a 16-bit value holds, so the reading
                // must stop at 32767.
                SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY, -32768);
                SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
                // A trigger's raw axis runs over the whole range: its middle is half pulled.
                SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
                second = attach();
                break;
            }
            case 3:
                ASSERT_EQ(XInputGetState(0, &state), ERROR_SUCCESS);
                EXPECT_EQ(state.Gamepad.wButtons,
                          XINPUT_GAMEPAD_DPAD_LEFT | XINPUT_GAMEPAD_START | XINPUT_GAMEPAD_Y);
                EXPECT_EQ(state.Gamepad.sThumbLX, 32767);
                EXPECT_EQ(state.Gamepad.sThumbLY, 20000) << "up is positive";
                EXPECT_EQ(state.Gamepad.sThumbRX, 0);
                EXPECT_EQ(state.Gamepad.sThumbRY, 32767) << "all the way up";
                EXPECT_EQ(state.Gamepad.bLeftTrigger, 255);
                // Half of 255 is 127.5, of which the fraction is dropped.
                EXPECT_EQ(state.Gamepad.bRightTrigger, 127);
                EXPECT_NE(state.dwPacketNumber, packet) << "a new state, a new number";
                packet = state.dwPacketNumber;
                // Nothing is handled between two reads in one tick, so the state cannot have
                // changed and neither may its number.
                ASSERT_EQ(XInputGetState(0, &state), ERROR_SUCCESS);
                EXPECT_EQ(state.dwPacketNumber, packet) << "the same state, the same number";
                EXPECT_TRUE(connected(1)) << "the second pad";
                detach(first);
                break;
            case 4:
                EXPECT_FALSE(connected(0)) << "the first pad unplugged";
                EXPECT_TRUE(connected(1)) << "the second pad keeps its number";
                third = attach();
                break;
            case 5:
                EXPECT_TRUE(connected(0)) << "the third pad takes the free number";
                // The third pad must fill the gap at 0 and not be added after the second, which
                // holds 1.
                EXPECT_FALSE(connected(2));
                detach(second);
                detach(third);
                break;
            default:
                EXPECT_FALSE(connected(0) || connected(1));
                TestForm->Close();
        }
    };
    Application->Run();
    EXPECT_EQ(ticks, 6);
}

// The quit event is queued before Run, yet the form is still shown before it is destroyed. The
// timer has no handler here, so the event alone ends the loop.
TEST_F(Application_, QuittingTheDisplayClosesTheMainForm) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Application->Run();
    EXPECT_EQ(Log, (std::vector<std::string>{"show", "destroy"}));
}

}  // namespace
