/*
 * Routes the back end's events to the forms and gathers the errors that escape their handlers. Run
 * shows the main form and hands control to the loop; events come back through the sink calls,
 * which pick a form with FormOf. A close request for the main form travels from CloseRequested
 * through the form's Close to CloseForm, which ends the loop. Only then are the forms destroyed.
 */
#include "platform/forms/application.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "platform/forms/message_box.h"
#include "platform/windows/window_error.h"

namespace {

// Built on first use, so Of can hand it out even before the Application pointer below has been
// initialised.
TApplication& TheApplication() {
    static TApplication application;
    return application;
}

std::string MessageOf(std::exception_ptr error) {
    try {
        // Rethrowing is the way to reach the type of a stored exception. A null pointer is not
        // allowed here, so HandleException must run inside a catch block.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an error of unknown type";
    }
}

}  // namespace

TApplication* const Application = &TheApplication();

TApplication::TApplication() : TComponent(nullptr), report_(std::cerr) {
    TForm::SetHost(this);
    report_.SetScreen([this](const std::string& Message) { ShowErrorOnScreen(Message); });
}

// The forms go while the members still exist: an error in an OnDestroy handler is reported through
// report_, which is gone by the time the base destructor runs.
TApplication::~TApplication() {
    DestroyForms();
    report_.Flush();
}

// The two lists stay parallel: entry i of one belongs to entry i of the other, and DestroyForms
// pops them together.
void TApplication::Adopt(TForm* Form, std::function<void()> ClearReference) {
    forms_.push_back(Form);
    clearReferences_.push_back(std::move(ClearReference));
    if (mainForm_ == nullptr) mainForm_ = Form;
}

void TApplication::Run() {
    Initialize();
    if (mainForm_ == nullptr) return;
    // Reset before Show, so that an OnShow handler which calls Terminate still ends the loop.
    terminated_ = false;
    try {
        mainForm_->Show();
    } catch (const EWindowError& e) {
        // Nothing has been set up that needs taking down: say why and stop.
        std::fprintf(stderr, "%s\n", e.what());
        std::fflush(stderr);
        // Leaves without running static destructors, so no form is destroyed and no OnDestroy is
        // raised on this path.
        std::_Exit(1);
    }
    loop_.Run([this] {
        // OnDestroy handlers can still report errors, so the flush follows them and writes the
        // repeats they added.
        DestroyForms();
        report_.Flush();
        Finalize();
    });
}

void TApplication::ProcessMessages() {
    loop_.ProcessMessages();
}

TApplication& TApplication::Of(TComponent* Component) {
    TComponent* root = Component;
    while (root != nullptr && root->GetOwner() != nullptr) root = root->GetOwner();
    if (auto* application = dynamic_cast<TApplication*>(root)) return *application;
    return TheApplication();
}

void TApplication::CloseForm(TForm& Form) {
    if (&Form == mainForm_) {
        Terminate();
    } else {
        Form.Hide();
    }
}

TForm* TApplication::FormOf(HWND Window) const {
    for (TForm* form : forms_) {
        // HandleAllocated is asked first because Handle would make a window for a form that has
        // none.
        if (Window != nullptr && form->HandleAllocated() && form->Handle() == Window) return form;
    }
    return mainForm_;
}

void TApplication::CloseRequested(HWND Window) {
    if (TForm* form = Window != nullptr ? FormOf(Window) : mainForm_) form->Close();
}

void TApplication::KeyReleased(HWND Window, uint16_t Key, TShiftState Shift) {
    if (TForm* form = FormOf(Window)) form->KeyUp(Key, Shift);
}

void TApplication::MouseButton(HWND Window, bool Down, TMouseButton Button, TShiftState Shift,
                               POINT Client) {
    TForm* form = FormOf(Window);
    if (form == nullptr) return;
    if (Down) {
        form->MouseDown(Button, Shift, Client);
    } else {
        form->MouseUp(Button, Shift, Client);
    }
}

void TApplication::MouseMoved(HWND Window, TShiftState Shift, POINT Client) {
    if (TForm* form = FormOf(Window)) form->MouseMove(Shift, Client);
}

void TApplication::MouseWheel(HWND Window, TShiftState Shift, int32_t Delta, POINT Client) {
    if (TForm* form = FormOf(Window)) form->MouseWheel(Shift, Delta, Client);
}

void TApplication::HandleException(TObject* /*Sender*/) {
    report_.Report(MessageOf(std::current_exception()));
}

void TApplication::ShowErrorOnScreen(const std::string& Message) {
    // Over the main window, when it is on the display; the error stream has the line anyway.
    if (mainForm_ == nullptr || !mainForm_->HandleAllocated()) return;
    ShowErrorBox(mainForm_->Handle(), mainForm_->Caption() + ": error", Message);
}

void TApplication::DestroyForms() {
    // The newest form first, as owners destroy what they own.
    while (!forms_.empty()) {
        // With forms A, B and C created in that order, C goes first and the main form A last. Each
        // is taken off the lists before it is freed, so an event or error raised by its OnDestroy
        // cannot be routed to a form half gone.
        TForm* form = forms_.back();
        std::function<void()> clear = std::move(clearReferences_.back());
        forms_.pop_back();
        clearReferences_.pop_back();
        if (form == mainForm_) mainForm_ = nullptr;
        Free(form);
        // Cleared after Free, so the OnDestroy handler can still use the variable that refers to
        // the form.
        clear();
    }
}
