#pragma once
// TApplication: the program's forms and its message loop, and the default report of errors that
// escape event handlers. The one instance is Application.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/forms/component.h"
#include "platform/forms/error_report.h"
#include "platform/forms/event_source.h"
#include "platform/forms/form.h"
#include "platform/forms/message_loop.h"

class TApplication : public TComponent, public TEventSink, public TFormHost {
  public:
    TApplication();
    ~TApplication() override;

    // Readies the event queue and the timers. Call it once before the forms are created (again
    // before each later Run).
    void Initialize();

    // Creates a form of class T owned by the application and stores it in Reference. The first
    // form created becomes the main form. Reference is set to nil when the form is destroyed.
    template <class T>
    void CreateForm(T*& Reference) {
        T* form = new T(this);
        Reference = form;
        Adopt(form, [&Reference] { Reference = nullptr; });
    }

    // Shows the main form, then runs the message loop until the main form is closed. When the
    // loop ends the forms are destroyed, which raises their OnDestroy. When no window can be
    // opened, the program writes one line saying so and exits with status 1. In a browser Run
    // never returns: the loop runs on the page's timers, and the page says when it has ended.
    void Run();
    // Ends the message loop at its next turn; no timer ticks after this.
    void Terminate() { terminated_ = true; }
    bool Terminated() const override { return terminated_; }
    // Handles the events and timer ticks that are due, without waiting.
    void ProcessMessages();

    // The loop this application runs; its timers tick in it.
    TMessageLoop& MessageLoop() { return loop_; }
    // The application that Component belongs to: the root of its owners when that is an
    // application, the program's one instance otherwise.
    static TApplication& Of(TComponent* Component);

    TForm* MainForm() const { return mainForm_; }
    const std::vector<TForm*>& Forms() const { return forms_; }

    // The default error report, called from a catch block: reports the error being handled. Its
    // line goes to the error stream; a message not seen before is also shown in a message box
    // over the main form's window when that is on the display, and the loop waits until the box
    // is closed (the timers then go on; the ticks missed meanwhile fold into one).
    void HandleException(TObject* Sender) override;
    // Reports a failure the program goes on after, in its own words: the line "Error: <Message>"
    // on the error stream, and the message box as for an error that escapes a handler.
    void ShowError(const std::string& Message) { report_.Report(Message, "Error"); }
    // Where the report goes (standard error unless a test says otherwise).
    void SetErrorOutput(std::ostream& Out) { report_.SetOutput(Out); }
    TErrorReport& ErrorReport() { return report_; }

    // The main form's Close ends the loop; any other form is hidden.
    void CloseForm(TForm& Form) override;

    // The back end's events, handed to the form of the window they happened over (the main form
    // when the window is none of the forms').
    void CloseRequested(HWND Window) override;
    void KeyReleased(HWND Window, uint16_t Key, TShiftState Shift) override;
    void MouseButton(HWND Window, bool Down, TMouseButton Button, TShiftState Shift,
                     POINT Client) override;
    void MouseMoved(HWND Window, TShiftState Shift, POINT Client) override;
    void MouseWheel(HWND Window, TShiftState Shift, int32_t Delta, POINT Client) override;

  private:
    TForm* FormOf(HWND Window) const;
    void Adopt(TForm* Form, std::function<void()> ClearReference);
    void ShowErrorOnScreen(const std::string& Message);
    void DestroyForms();
    // Takes down what Initialize set up, once the loop has ended and the forms are gone.
    void Finalize();

    TForm* mainForm_ = nullptr;
    std::vector<TForm*> forms_;
    std::vector<std::function<void()>> clearReferences_;
    bool terminated_ = false;
    bool initialized_ = false;
    TErrorReport report_;
    TMessageLoop loop_{*this};
};

extern TApplication* const Application;
