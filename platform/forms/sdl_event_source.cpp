// The events of SDL2: the loop waits for the display's events or the next timer, whichever comes
// first.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "platform/forms/event_source.h"
#include "platform/windows/key_state.h"
#include "platform/windows/sdl_gamepads.h"
#include "platform/windows/sdl_keys.h"
#include "platform/windows/sdl_window.h"

namespace {

TShiftState KeysOf(uint16_t mod) {
    TShiftState shift = 0;
    if (mod & KMOD_SHIFT) shift |= ssShift;
    if (mod & KMOD_ALT) shift |= ssAlt;
    if (mod & KMOD_CTRL) shift |= ssCtrl;
    return shift;
}

TShiftState ButtonsOf(uint32_t buttons) {
    TShiftState shift = 0;
    if (buttons & SDL_BUTTON_LMASK) shift |= ssLeft;
    if (buttons & SDL_BUTTON_RMASK) shift |= ssRight;
    if (buttons & SDL_BUTTON_MMASK) shift |= ssMiddle;
    return shift;
}

// The modifier keys held now.
TShiftState KeysNow() {
    return KeysOf(static_cast<uint16_t>(SDL_GetModState()));
}

// The events waiting in the queue, oldest first, as far as a sweep of key releases reaches.
std::span<const SDL_Event> QueuedEvents() {
    static std::array<SDL_Event, 128> queued;
    const int count = SDL_PeepEvents(queued.data(), static_cast<int>(queued.size()), SDL_PEEKEVENT,
                                     SDL_FIRSTEVENT, SDL_LASTEVENT);
    return std::span<const SDL_Event>(queued.data(), static_cast<size_t>(std::max(count, 0)));
}

bool ButtonOf(uint8_t sdlButton, TMouseButton& button) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            button = TMouseButton::mbLeft;
            return true;
        case SDL_BUTTON_RIGHT:
            button = TMouseButton::mbRight;
            return true;
        case SDL_BUTTON_MIDDLE:
            button = TMouseButton::mbMiddle;
            return true;
        default:
            return false;
    }
}

HWND WindowOf(uint32_t windowId) {
    return TSdlWindow::FromId(windowId);
}

// Alt+Enter switches a window between full screen and a window where it allows it; its Enter is
// then the window's, not the program's, down and up.
bool enterToggled = false;

bool TogglesFullScreen(const SDL_KeyboardEvent& key) {
    const SDL_Scancode code = key.keysym.scancode;
    if (code != SDL_SCANCODE_RETURN && code != SDL_SCANCODE_KP_ENTER) return false;
    if (key.type == SDL_KEYUP) return std::exchange(enterToggled, false);
    if ((key.keysym.mod & KMOD_ALT) == 0) return false;
    TWindow* window = TSdlWindow::FromId(key.windowID);
    if (window == nullptr || !window->FullScreenToggle()) return false;
    if (key.repeat == 0) window->SetFullScreen(!window->FullScreen());
    enterToggled = true;
    return true;
}

// The mouse buttons held as of the events handed over so far. SDL's own record runs ahead of the
// event being handed over when more are queued behind it.
uint32_t buttonsHeld = 0;

void Dispatch(TEventSink& sink, const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            sink.CloseRequested(nullptr);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                sink.CloseRequested(WindowOf(event.window.windowID));
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Releases that happen elsewhere never reach us.
                ReleaseAllAsyncKeys();
            }
            break;
        case SDL_KEYDOWN:
            if (TogglesFullScreen(event.key)) break;
            SetAsyncKeyHeld(VirtualKeyFromScancode(event.key.keysym.scancode), true);
            break;
        case SDL_KEYUP: {
            if (TogglesFullScreen(event.key)) break;
            const int32_t key = VirtualKeyFromScancode(event.key.keysym.scancode);
            SetAsyncKeyHeld(key, false);
            if (key == 0 || ReleasedByFocusLoss(event.key, QueuedEvents())) break;
            sink.KeyReleased(WindowOf(event.key.windowID), static_cast<uint16_t>(key),
                             KeysOf(event.key.keysym.mod));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            TMouseButton button{};
            if (!ButtonOf(event.button.button, button)) break;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            if (down) {
                buttonsHeld |= SDL_BUTTON(event.button.button);
            } else {
                buttonsHeld &= ~SDL_BUTTON(event.button.button);
            }
            // The buttons held after the change, as the platform's own events carry them.
            sink.MouseButton(WindowOf(event.button.windowID), down, button,
                             KeysNow() | ButtonsOf(buttonsHeld),
                             POINT{event.button.x, event.button.y});
            break;
        }
        case SDL_MOUSEMOTION:
            buttonsHeld = event.motion.state;
            sink.MouseMoved(WindowOf(event.motion.windowID), KeysNow() | ButtonsOf(buttonsHeld),
                            POINT{event.motion.x, event.motion.y});
            break;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.y == 0) break;
            const int32_t notches =
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            sink.MouseWheel(WindowOf(event.wheel.windowID), KeysNow() | ButtonsOf(buttonsHeld),
                            notches * WHEEL_DELTA, POINT{event.wheel.mouseX, event.wheel.mouseY});
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            OpenSdlGamepad(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseSdlGamepad(event.cdevice.which);
            break;
        default:
            break;
    }
}

class TSdlEventSource final : public TEventSource {
  public:
    uint64_t Now() const override {
        static const uint64_t frequency = SDL_GetPerformanceFrequency();
        const uint64_t counter = SDL_GetPerformanceCounter();
        return counter / frequency * 1000000u + counter % frequency * 1000000u / frequency;
    }

    void Pump(TEventSink& Sink, uint64_t Until, bool Wait) override {
        SDL_Event event;
        bool got = false;
        const uint64_t now = Now();
        if (Wait && Until == 0) {
            got = SDL_WaitEvent(&event) != 0;
        } else if (Wait && Until > now) {
            // Round up, so the wait never ends before the timer is due.
            const uint64_t waitMs = (Until - now + 999u) / 1000u;
            got = SDL_WaitEventTimeout(&event,
                                       static_cast<int>(std::min<uint64_t>(waitMs, 1000u))) != 0;
        }
        if (got) Dispatch(Sink, event);
        while (!Sink.Terminated() && SDL_PollEvent(&event)) Dispatch(Sink, event);
    }

    void Run(TEventSink& Sink, const TLoopTurn& Turn, std::function<void()> Done) override {
        while (!Sink.Terminated()) Turn.Run();
        Done();
    }
};

}  // namespace

std::unique_ptr<TEventSource> MakeEventSource() {
    return std::make_unique<TSdlEventSource>();
}
