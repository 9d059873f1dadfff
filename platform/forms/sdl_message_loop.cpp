// The loop on SDL2: it waits for the display's events or the next timer, whichever comes first.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <span>

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/message_loop.h"
#include "platform/forms/timer.h"
#include "platform/windows/key_state.h"
#include "platform/windows/sdl_keys.h"
#include "platform/windows/sdl_window.h"

namespace {

TShiftState ShiftOf(uint16_t mod) {
    TShiftState shift = 0;
    if (mod & KMOD_SHIFT) shift |= ssShift;
    if (mod & KMOD_ALT) shift |= ssAlt;
    if (mod & KMOD_CTRL) shift |= ssCtrl;
    return shift;
}

// The events waiting in the queue, oldest first, as far as a sweep of key releases reaches.
std::span<const SDL_Event> QueuedEvents() {
    // Static, so the returned span outlives the call; the next call overwrites it. Peeking leaves
    // the events in the queue.
    static std::array<SDL_Event, 128> queued;
    const int count = SDL_PeepEvents(queued.data(), static_cast<int>(queued.size()), SDL_PEEKEVENT,
                                     SDL_FIRSTEVENT, SDL_LASTEVENT);
    // SDL_PeepEvents returns a negative count on failure, which becomes an empty span here.
    return std::span<const SDL_Event>(queued.data(), static_cast<size_t>(std::max(count, 0)));
}

}  // namespace

// An event whose window belongs to no form goes to the main form. That can be null too, so callers
// test the result.
TForm* TMessageLoop::FormOfWindow(uint32_t windowId) const {
    for (TForm* form : application_.Forms()) {
        if (!form->HandleAllocated()) continue;
        if (auto* window = dynamic_cast<TSdlWindow*>(form->Handle())) {
            if (window->Id() == windowId) return form;
        }
    }
    return application_.MainForm();
}

void TMessageLoop::Dispatch(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            if (TForm* main = application_.MainForm()) main->Close();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                if (TForm* form = FormOfWindow(event.window.windowID)) form->Close();
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Releases that happen elsewhere never reach us.
                ReleaseAllAsyncKeys();
            }
            break;
        case SDL_KEYDOWN:
            SetAsyncKeyHeld(VirtualKeyFromScancode(event.key.keysym.scancode), true);
            break;
        case SDL_KEYUP: {
            const int32_t key = VirtualKeyFromScancode(event.key.keysym.scancode);
            // Clear the held state before the tests below, so that a release no form hears of
            // still counts.
            SetAsyncKeyHeld(key, false);
            // The event in hand has already left the queue, so QueuedEvents shows just what came
            // after it. Key 0 is never passed to a form.
            if (key == 0 || ReleasedByFocusLoss(event.key, QueuedEvents())) break;
            if (TForm* form = FormOfWindow(event.key.windowID)) {
                form->KeyUp(static_cast<uint16_t>(key), ShiftOf(event.key.keysym.mod));
            }
            break;
        }
        default:
            break;
    }
}

uint64_t TMessageLoop::Now() {
    static const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t counter = SDL_GetPerformanceCounter();
    // Whole seconds and the remainder are scaled apart, because counter * 1000000 could overflow
    // 64 bits. At a frequency of 10000000, counter 25000000 gives 2000000 + 500000 = 2500000
    // microseconds.
    return counter / frequency * 1000000u + counter % frequency * 1000000u / frequency;
}

// Terminated is tested before each poll, so once a handler ends the application the remaining
// events stay queued.
void TMessageLoop::DispatchPendingEvents() {
    SDL_Event event;
    while (!application_.Terminated() && SDL_PollEvent(&event)) Dispatch(event);
}

void TMessageLoop::Run(const std::function<void()>& Done) {
    while (!application_.Terminated()) HandleMessage();
    Done();
}

void TMessageLoop::HandleMessage() {
    const uint64_t now = Now();
    const uint64_t due = EarliestDue();
    SDL_Event event;
    bool got = false;
    // With no timer running, only an event can end the wait, so it has no time limit. A timer
    // already due skips both waits.
    if (due == 0) {
        got = SDL_WaitEvent(&event) != 0;
    } else if (due > now) {
        // Round up, so the wait never ends before the timer is due.
        const uint64_t waitMs = (due - now + 999u) / 1000u;
        // 1500 microseconds become 2 ms. The cap of 1000 ms keeps the value within int; for a
        // timer further off, the wait may end with nothing due, and the next turn works out the
        // rest.
        got =
            SDL_WaitEventTimeout(&event, static_cast<int>(std::min<uint64_t>(waitMs, 1000u))) != 0;
    }
    if (got) Dispatch(event);
    DispatchPendingEvents();
    // Events go first, and one of them may have ended the application; no timer may tick after
    // that.
    if (!application_.Terminated()) FireDueTimers();
}

void TMessageLoop::ProcessMessages() {
    DispatchPendingEvents();
    if (!application_.Terminated()) FireDueTimers();
}
