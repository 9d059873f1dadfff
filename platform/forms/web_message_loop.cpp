// The loop in a browser page, which must never be kept waiting: the page's key and focus events
// are handled as they come, and the timers tick in turns that the page's own timer starts when the
// next one is due. The ticks follow the same schedule as on the desktop, never owing more than one.
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <cmath>
#include <functional>
#include <utility>

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/message_loop.h"
#include "platform/windows/key_state.h"
#include "platform/windows/web_keys.h"

namespace {

// How often the loop looks again when no timer runs (an event may start one).
constexpr double IdleTurnMs = 50;

// What the loop runs when the application ends; empty while the loop is not running.
std::function<void()> done;

TShiftState ShiftOf(const EmscriptenKeyboardEvent& event) {
    TShiftState shift = 0;
    if (event.shiftKey) shift |= ssShift;
    if (event.altKey) shift |= ssAlt;
    if (event.ctrlKey) shift |= ssCtrl;
    return shift;
}

// True for the keys the program takes from the page, so that arrows do not scroll it. The
// browser keeps its own shortcuts: keys with Ctrl, Alt or Meta, and the function keys.
EM_BOOL KeptFromPage(const EmscriptenKeyboardEvent& event, int32_t key) {
    const bool shortcut = event.ctrlKey || event.altKey || event.metaKey;
    const bool functionKey = key >= VK_F1 && key <= VK_F1 + 11;
    return key != 0 && !shortcut && !functionKey;
}

EM_BOOL OnKeyDown(int /*type*/, const EmscriptenKeyboardEvent* event, void* /*loop*/) {
    const int32_t key = VirtualKeyFromCode(event->code);
    SetAsyncKeyHeld(key, true);
    return KeptFromPage(*event, key);
}

EM_BOOL OnKeyUp(int /*type*/, const EmscriptenKeyboardEvent* event, void* loop) {
    const int32_t key = VirtualKeyFromCode(event->code);
    SetAsyncKeyHeld(key, false);
    TApplication& application = static_cast<TMessageLoop*>(loop)->Application();
    if (key != 0 && !application.Terminated()) {
        if (TForm* form = application.MainForm()) {
            form->KeyUp(static_cast<uint16_t>(key), ShiftOf(*event));
        }
    }
    return KeptFromPage(*event, key);
}

// The page lost the keyboard: keys let go of elsewhere never reach it. No OnKeyUp: nobody
// released them here.
EM_BOOL OnBlur(int /*type*/, const EmscriptenFocusEvent* /*event*/, void* /*loop*/) {
    ReleaseAllAsyncKeys();
    return EM_FALSE;
}

EM_BOOL OnVisibilityChange(int /*type*/, const EmscriptenVisibilityChangeEvent* event,
                           void* /*loop*/) {
    if (event->hidden) ReleaseAllAsyncKeys();
    return EM_FALSE;
}

// Starts (loop given) or stops (nullptr) listening to the page's events.
void Listen(TMessageLoop* loop) {
    const char* page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(page, loop, EM_TRUE, loop ? OnKeyDown : nullptr);
    emscripten_set_keyup_callback(page, loop, EM_TRUE, loop ? OnKeyUp : nullptr);
    emscripten_set_blur_callback(page, loop, EM_TRUE, loop ? OnBlur : nullptr);
    emscripten_set_visibilitychange_callback(loop, EM_TRUE, loop ? OnVisibilityChange : nullptr);
}

void Turn(void* loop);

// The next turn, when the earliest timer is due (rounded up to the page timer's milliseconds).
void ScheduleTurn(TMessageLoop& loop) {
    const uint64_t now = TMessageLoop::Now();
    const uint64_t due = loop.EarliestDue();
    double waitMs = IdleTurnMs;
    if (due != 0) waitMs = due > now ? std::ceil(static_cast<double>(due - now) / 1000.0) : 0;
    emscripten_set_timeout(Turn, waitMs, &loop);
}

void Turn(void* data) {
    TMessageLoop& loop = *static_cast<TMessageLoop*>(data);
    loop.HandleMessage();
    if (loop.Application().Terminated()) {
        Listen(nullptr);
        std::exchange(done, nullptr)();
        return;
    }
    ScheduleTurn(loop);
}

}  // namespace

uint64_t TMessageLoop::Now() {
    return static_cast<uint64_t>(emscripten_get_now() * 1000.0);
}

void TMessageLoop::Run(const std::function<void()>& Done) {
    done = Done;
    Listen(this);
    ScheduleTurn(*this);
    // Back to the browser for good: the turns carry on without this call's frame.
    emscripten_exit_with_live_runtime();
}

void TMessageLoop::HandleMessage() {
    if (!application_.Terminated()) FireDueTimers();
}

void TMessageLoop::ProcessMessages() {
    HandleMessage();
}
