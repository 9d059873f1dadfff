#include "platform/forms/form.h"

#include "platform/forms/application.h"
#include "platform/forms/form_window.h"
#include "platform/numbers/wrapping.h"

// Corner sums wrap like the 32-bit originals instead of overflowing.
TForm::TForm(TComponent* Owner, const TFormSettings& Settings)
    : TComponent(Owner),
      caption_(Settings.Caption),
      bounds_{Settings.Left, Settings.Top, WrapAdd(Settings.Left, Settings.Width),
              WrapAdd(Settings.Top, Settings.Height)} {}

TForm::~TForm() = default;

HWND TForm::Handle() {
    if (window_ == nullptr) window_ = MakeFormWindow(caption_, bounds_);
    return window_.get();
}

void TForm::SetCaption(const std::string& Caption) {
    caption_ = Caption;
    if (window_ != nullptr) window_->SetCaption(Caption);
}

void TForm::SetBounds(int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
    bounds_ = RECT{Left, Top, WrapAdd(Left, Width), WrapAdd(Top, Height)};
    if (window_ != nullptr) window_->SetBounds(bounds_);
}

void TForm::Show() {
    HWND window = Handle();
    if (visible_) return;
    window->Show();
    visible_ = true;
    Raise(OnShow);
}

void TForm::Hide() {
    if (window_ != nullptr) window_->Hide();
    visible_ = false;
}

void TForm::Close() {
    if (Application->MainForm() == this) {
        Application->Terminate();
    } else {
        Hide();
    }
}

void TForm::KeyUp(uint16_t Key, TShiftState Shift) {
    if (!OnKeyUp) return;
    try {
        OnKeyUp(this, Key, Shift);
    } catch (...) {
        Application->HandleException(this);
    }
}

void TForm::BeforeDestruction() {
    Raise(OnDestroy);
}

void TForm::Raise(const TNotifyEvent& Event) {
    if (!Event) return;
    try {
        Event(this);
    } catch (...) {
        Application->HandleException(this);
    }
}
