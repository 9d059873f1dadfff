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

class TForm;

// What the forms' owner does when a form closes and when an event handler fails: the application
// (it installs itself).
class TFormHost {
  public:
    virtual ~TFormHost() = default;
    // Closes Form: ends the program for the main form, hides any other.
    virtual void CloseForm(TForm& Form) = 0;
    // Reports the error being handled (called from a catch block).
    virtual void HandleException(TObject* Sender) = 0;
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
    // Raise the mouse events for a pointer at Client, a point of the window's client area; the
    // handlers get it in back-buffer pixels (see below).
    void MouseDown(TMouseButton Button, TShiftState Shift, POINT Client);
    void MouseUp(TMouseButton Button, TShiftState Shift, POINT Client);
    void MouseMove(TShiftState Shift, POINT Client);
    // Delta in WHEEL_DELTA a notch, positive away from the user.
    void MouseWheel(TShiftState Shift, int32_t Delta, POINT Client);

    TNotifyEvent OnShow;
    TNotifyEvent OnDestroy;
    TKeyEvent OnKeyUp;
    // The mouse over the form's window. X and Y are in the pixels of the frame last presented on
    // the window, through the scaling and letterbox it was shown with; a point on a letterbox bar
    // is outside the frame (X < 0, Y < 0, or past the frame's width or height), not clamped.
    // Shift holds the modifier keys and the mouse buttons held after the change.
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TMouseWheelEvent OnMouseWheel;

    // The owner of every form's closing and error reports (set by the application).
    static void SetHost(TFormHost* Host);

  protected:
    // Raises OnDestroy.
    void BeforeDestruction() override;

  private:
    // Calls Handler(), reporting an error that escapes it.
    template <class THandler>
    void Guard(const THandler& Handler);
    void Raise(const TNotifyEvent& Event);
    POINT FramePoint(POINT Client);

    std::string caption_;
    RECT bounds_;
    bool visible_ = false;
    std::unique_ptr<TWindow> window_;
};
