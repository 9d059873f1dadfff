#pragma once
// The main form: it owns the graphics device for the run, turns Esc, 1, 2 and 3 into closing the
// program and choosing the blend mode, and carries the timer whose ticks run the frame routine.
#include <cstdint>

#include "platform/forms/form.h"
#include "platform/forms/timer.h"

class TForm1 : public TForm {
  public:
    explicit TForm1(TComponent* Owner);

    TTimer* Timer1;

    // OnShow: makes the device on this form's window and starts it full screen at 640 x 480 in
    // 16 bits.
    void FormShow(TObject* Sender);
    // OnDestroy: shuts the device down. The device object itself stays until the process ends.
    void FormDestroy(TObject* Sender);
    // OnKeyUp: Esc closes the form, 1, 2 and 3 on the main keyboard select blend modes 0, 1 and
    // 2; every other key is ignored and Key is left as it is.
    void FormKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
    // OnTimer: one frame; a gamepad's Back or Start, let go of, closes the form as Esc does.
    void Timer1Timer(TObject* Sender);

  private:
    bool padEscapeHeld_ = false;  // Back or Start held on a pad at the last tick
};

extern TForm1* Form1;
