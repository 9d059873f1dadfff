// The events of a browser page, which must never be kept waiting: the page's key, focus and
// pointer events are handed over as they come, and the loop's turns run on the page's own timer,
// each started when the next timer is due. The ticks follow the same schedule as on the desktop,
// never owing more than one.
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <cmath>
#include <functional>
#include <utility>

#include "platform/forms/event_source.h"
#include "platform/windows/key_state.h"
#include "platform/windows/web_keys.h"

namespace {

// How often the loop looks again when no timer runs (an event may start one).
constexpr double IdleTurnMs = 50;

// The loop being run: where events go, what a turn does, and what runs when it ends. Sink is
// nullptr while no loop runs.
TEventSink* sink = nullptr;
TLoopTurn turn;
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

EM_BOOL OnKeyDown(int /*type*/, const EmscriptenKeyboardEvent* event, void* /*data*/) {
    const int32_t key = VirtualKeyFromCode(event->code);
    SetAsyncKeyHeld(key, true);
    return KeptFromPage(*event, key);
}

EM_BOOL OnKeyUp(int /*type*/, const EmscriptenKeyboardEvent* event, void* /*data*/) {
    const int32_t key = VirtualKeyFromCode(event->code);
    SetAsyncKeyHeld(key, false);
    if (key != 0 && sink != nullptr && !sink->Terminated()) {
        sink->KeyReleased(nullptr, static_cast<uint16_t>(key), ShiftOf(*event));
    }
    return KeptFromPage(*event, key);
}

// The page lost the keyboard: keys let go of elsewhere never reach it. No OnKeyUp: nobody
// released them here.
EM_BOOL OnBlur(int /*type*/, const EmscriptenFocusEvent* /*event*/, void* /*data*/) {
    ReleaseAllAsyncKeys();
    return EM_FALSE;
}

EM_BOOL OnVisibilityChange(int /*type*/, const EmscriptenVisibilityChangeEvent* event,
                           void* /*data*/) {
    if (event->hidden) ReleaseAllAsyncKeys();
    return EM_FALSE;
}

// ---- the pointer over the canvas: a mouse, or a finger as the left button -----------------------

constexpr const char* Canvas = "#screen";

TShiftState KeysOf(EM_BOOL shift, EM_BOOL alt, EM_BOOL ctrl) {
    TShiftState state = 0;
    if (shift) state |= ssShift;
    if (alt) state |= ssAlt;
    if (ctrl) state |= ssCtrl;
    return state;
}

TShiftState ShiftOf(const EmscriptenMouseEvent& event) {
    TShiftState state = KeysOf(event.shiftKey, event.altKey, event.ctrlKey);
    if (event.buttons & 1) state |= ssLeft;
    if (event.buttons & 2) state |= ssRight;
    if (event.buttons & 4) state |= ssMiddle;
    return state;
}

POINT PointOf(const EmscriptenMouseEvent& event) {
    return POINT{static_cast<LONG>(event.targetX), static_cast<LONG>(event.targetY)};
}

bool Listening() {
    return sink != nullptr && !sink->Terminated();
}

EM_BOOL OnMouseButton(int type, const EmscriptenMouseEvent* event, void* /*data*/) {
    if (!Listening() || event->button > 2) return EM_FALSE;
    const TMouseButton button = event->button == 0   ? TMouseButton::mbLeft
                                : event->button == 1 ? TMouseButton::mbMiddle
                                                     : TMouseButton::mbRight;
    sink->MouseButton(nullptr, type == EMSCRIPTEN_EVENT_MOUSEDOWN, button, ShiftOf(*event),
                      PointOf(*event));
    return EM_FALSE;
}

EM_BOOL OnMouseMove(int /*type*/, const EmscriptenMouseEvent* event, void* /*data*/) {
    if (Listening()) sink->MouseMoved(nullptr, ShiftOf(*event), PointOf(*event));
    return EM_FALSE;
}

EM_BOOL OnWheel(int /*type*/, const EmscriptenWheelEvent* event, void* /*data*/) {
    if (!Listening() || event->deltaY == 0) return EM_FALSE;
    // The page scrolls down (positive) for a turn towards the user.
    const int32_t delta = event->deltaY < 0 ? WHEEL_DELTA : -WHEEL_DELTA;
    sink->MouseWheel(nullptr, ShiftOf(event->mouse), delta, PointOf(event->mouse));
    return EM_TRUE;
}

// The finger that plays the left button: the first to touch the canvas, until it lifts.
bool fingerDown = false;
long finger = 0;

const EmscriptenTouchPoint* FingerIn(const EmscriptenTouchEvent& event) {
    for (int i = 0; i < event.numTouches; ++i) {
        const EmscriptenTouchPoint& t = event.touches[i];
        if (t.isChanged && t.identifier == finger) return &t;
    }
    return nullptr;
}

POINT PointOf(const EmscriptenTouchPoint& touch) {
    return POINT{static_cast<LONG>(touch.targetX), static_cast<LONG>(touch.targetY)};
}

// Each handler takes the touch from the page, which would otherwise scroll, zoom, or make mouse
// events of its own from it.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* /*data*/) {
    if (!Listening()) return EM_TRUE;
    const TShiftState keys = KeysOf(event->shiftKey, event->altKey, event->ctrlKey);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && !fingerDown) {
        for (int i = 0; i < event->numTouches; ++i) {
            if (!event->touches[i].isChanged) continue;
            finger = event->touches[i].identifier;
            fingerDown = true;
            const POINT p = PointOf(event->touches[i]);
            sink->MouseMoved(nullptr, keys, p);
            if (Listening())
                sink->MouseButton(nullptr, true, TMouseButton::mbLeft, keys | ssLeft, p);
            break;
        }
        return EM_TRUE;
    }
    const EmscriptenTouchPoint* touch = fingerDown ? FingerIn(*event) : nullptr;
    if (touch == nullptr) return EM_TRUE;
    if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        sink->MouseMoved(nullptr, keys | ssLeft, PointOf(*touch));
    } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
        fingerDown = false;
        sink->MouseButton(nullptr, false, TMouseButton::mbLeft, keys, PointOf(*touch));
    }
    return EM_TRUE;
}

// Starts (on) or stops listening to the page's events.
void Listen(bool on) {
    emscripten_set_mousedown_callback(Canvas, nullptr, EM_TRUE, on ? OnMouseButton : nullptr);
    emscripten_set_mouseup_callback(Canvas, nullptr, EM_TRUE, on ? OnMouseButton : nullptr);
    emscripten_set_mousemove_callback(Canvas, nullptr, EM_TRUE, on ? OnMouseMove : nullptr);
    emscripten_set_wheel_callback(Canvas, nullptr, EM_TRUE, on ? OnWheel : nullptr);
    emscripten_set_touchstart_callback(Canvas, nullptr, EM_TRUE, on ? OnTouch : nullptr);
    emscripten_set_touchmove_callback(Canvas, nullptr, EM_TRUE, on ? OnTouch : nullptr);
    emscripten_set_touchend_callback(Canvas, nullptr, EM_TRUE, on ? OnTouch : nullptr);
    emscripten_set_touchcancel_callback(Canvas, nullptr, EM_TRUE, on ? OnTouch : nullptr);
    fingerDown = false;
    const char* page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(page, nullptr, EM_TRUE, on ? OnKeyDown : nullptr);
    emscripten_set_keyup_callback(page, nullptr, EM_TRUE, on ? OnKeyUp : nullptr);
    emscripten_set_blur_callback(page, nullptr, EM_TRUE, on ? OnBlur : nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, on ? OnVisibilityChange : nullptr);
}

void Turn(void* source);

// How long until the next turn: when the earliest timer is due, rounded up to the page timer's
// milliseconds.
double TurnWaitMs(const TEventSource& source) {
    const uint64_t now = source.Now();
    const uint64_t due = turn.NextDue();
    if (due == 0) return IdleTurnMs;
    return due > now ? std::ceil(static_cast<double>(due - now) / 1000.0) : 0;
}

// Sets the page timer for the next turn, or runs it now when it is due.
void ArmTurn(void* source) {
    const double waitMs = TurnWaitMs(*static_cast<TEventSource*>(source));
    if (waitMs > 0)
        emscripten_set_timeout(Turn, waitMs, source);
    else
        Turn(source);
}

// The next turn after the page has had its own (its events, the canvas shown). A page timer set
// from a page timer's callback five deep waits at least 4 ms, however short it was asked to be:
// a turn after turn would lose up to 4 ms of every 10 ms tick. So the browser gets its turn from
// a posted message, which is never held back, and the timer is set from there, each one the
// first of its chain.
void ScheduleTurn(TEventSource& source) {
    if (TurnWaitMs(source) > 0)
        emscripten_set_immediate(ArmTurn, &source);
    else
        emscripten_set_immediate(Turn, &source);
}

void Turn(void* source) {
    turn.Run();
    if (sink->Terminated()) {
        Listen(false);
        sink = nullptr;
        turn = {};
        std::exchange(done, nullptr)();
        return;
    }
    ScheduleTurn(*static_cast<TEventSource*>(source));
}

class TWebEventSource final : public TEventSource {
  public:
    uint64_t Now() const override { return static_cast<uint64_t>(emscripten_get_now() * 1000.0); }

    // The page's events have come already, as they came.
    void Pump(TEventSink& /*Sink*/, uint64_t /*Until*/, bool /*Wait*/) override {}

    void Run(TEventSink& Sink, const TLoopTurn& LoopTurn, std::function<void()> Done) override {
        sink = &Sink;
        turn = LoopTurn;
        done = std::move(Done);
        Listen(true);
        ScheduleTurn(*this);
        // Back to the browser for good: the turns carry on without this call's frame.
        emscripten_exit_with_live_runtime();
    }
};

}  // namespace

std::unique_ptr<TEventSource> MakeEventSource() {
    return std::make_unique<TWebEventSource>();
}
