#pragma once
// TForm: a top-level window with its events. The window itself is made the first time the form
// needs it (Show, or a request for Handle).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/forms/component.h"
#include "platform/forms/events.h"
#include "platform/windows/window.h"

// A form's stored design settings, applied when the form is created: its caption and its outer
// rectangle in screen pixels.
struct TFormSettings {
    std::string Caption;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

class TForm : public TComponent {
  public:
    TForm(TComponent* Owner, const TFormSettings& Settings);
    ~TForm() override;

    // The window handle; makes the window if the form has none yet (EWindowError when it cannot).
    HWND Handle();
    bool HandleAllocated() const { return window_ != nullptr; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Caption);
    int32_t Left() const { return bounds_.left; }
    int32_t Top() const { return bounds_.top; }
    int32_t Width() const { return bounds_.right - bounds_.left; }
    int32_t Height() const { return bounds_.bottom - bounds_.top; }
    // Moves and sizes the outer rectangle.
    void SetBounds(int32_t Left, int32_t Top, int32_t Width, int32_t Height);

    bool Visible() const { return visible_; }
    // Makes the window if needed, shows it and raises OnShow (when the form was hidden).
    void Show();
    void Hide();
    // The main form's Close ends the application's message loop; any other form is hidden.
    void Close();

    // Raises OnKeyUp for the key with virtual-key code Key. The message loop calls it when a key
    // is released over this form.
    void KeyUp(uint16_t Key, TShiftState Shift);

    TNotifyEvent OnShow;
    TNotifyEvent OnDestroy;
    TKeyEvent OnKeyUp;

  protected:
    // Raises OnDestroy.
    void BeforeDestruction() override;

  private:
    void Raise(const TNotifyEvent& Event);

    std::string caption_;
    RECT bounds_;
    bool visible_ = false;
    std::unique_ptr<TWindow> window_;
};
