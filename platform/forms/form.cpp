/*
 * Ties a form's stored state to a window made on demand and raises its events. Caption and bounds
 * are kept here and passed on once a window exists. Mouse points are converted to frame pixels
 * before their handler runs, and handlers are called through Guard, which hands what they throw to
 * the host shared by all forms.
 */
#include "platform/forms/form.h"

#include "platform/forms/form_window.h"
#include "platform/numbers/wrapping.h"

namespace {

TFormHost* host = nullptr;

}  // namespace

void TForm::SetHost(TFormHost* Host) {
    host = Host;
}

// Corner sums wrap like the 32-bit originals instead of overflowing.
TForm::TForm(TComponent* Owner, const TFormSettings& Settings)
    : TComponent(Owner),
      caption_(Settings.Caption),
      bounds_{Settings.Left, Settings.Top, WrapAdd(Settings.Left, Settings.Width),
              WrapAdd(Settings.Top, Settings.Height)} {}

TForm::~TForm() = default;

HWND TForm::Handle() {
    // If making the window throws, window_ stays null and the next call tries again.
    if (window_ == nullptr) window_ = MakeFormWindow(caption_, bounds_);
    return window_.get();
}

void TForm::SetCaption(const std::string& Caption) {
    caption_ = Caption;
    if (window_ != nullptr) window_->SetCaption(Caption);
}

void TForm::SetBounds(int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
    // The rectangle holds corners, not sizes: Left 100 and Width 640 give a right edge of 740.
    bounds_ = RECT{Left, Top, WrapAdd(Left, Width), WrapAdd(Top, Height)};
    if (window_ != nullptr) window_->SetBounds(bounds_);
}

void TForm::Show() {
    HWND window = Handle();
    if (visible_) return;
    window->Show();
    // Set before OnShow is raised, so a handler that calls Show again returns early instead of
    // raising the event a second time.
    visible_ = true;
    Raise(OnShow);
}

void TForm::Hide() {
    if (window_ != nullptr) window_->Hide();
    visible_ = false;
}

void TForm::Close() {
    if (host != nullptr) {
        host->CloseForm(*this);
    } else {
        Hide();
    }
}

template <class THandler>
void TForm::Guard(const THandler& Handler) {
    try {
        Handler();
    } catch (...) {
        // Without a host nobody could report the error, so it goes on to the caller.
        if (host == nullptr) throw;
        host->HandleException(this);
    }
}

void TForm::KeyUp(uint16_t Key, TShiftState Shift) {
    // Key is this method's own copy, so a handler's change to it does not reach the caller.
    if (OnKeyUp) Guard([&] { OnKeyUp(this, Key, Shift); });
}

POINT TForm::FramePoint(POINT Client) {
    return window_ != nullptr ? window_->FramePoint(Client) : Client;
}

void TForm::MouseDown(TMouseButton Button, TShiftState Shift, POINT Client) {
    const POINT p = FramePoint(Client);
    if (OnMouseDown) Guard([&] { OnMouseDown(this, Button, Shift, p.x, p.y); });
}

void TForm::MouseUp(TMouseButton Button, TShiftState Shift, POINT Client) {
    const POINT p = FramePoint(Client);
    if (OnMouseUp) Guard([&] { OnMouseUp(this, Button, Shift, p.x, p.y); });
}

void TForm::MouseMove(TShiftState Shift, POINT Client) {
    const POINT p = FramePoint(Client);
    if (OnMouseMove) Guard([&] { OnMouseMove(this, Shift, p.x, p.y); });
}

void TForm::MouseWheel(TShiftState Shift, int32_t Delta, POINT Client) {
    const POINT p = FramePoint(Client);
    bool handled = false;
    if (OnMouseWheel) Guard([&] { OnMouseWheel(this, Shift, Delta, p.x, p.y, handled); });
}

// Raised from here rather than the destructor, so handlers still find the window and the owned
// components in place.
void TForm::BeforeDestruction() {
    Raise(OnDestroy);
}

void TForm::Raise(const TNotifyEvent& Event) {
    if (Event) Guard([&] { Event(this); });
}
