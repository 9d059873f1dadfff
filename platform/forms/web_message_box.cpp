// In a browser page the error report's own lines are its message box (web_error_output.cpp puts
// them on the page): there is no box of the desktop's kind to open over the page.
#include "platform/forms/message_box.h"

bool ShowErrorBox(TWindow* /*Parent*/, const std::string& /*Title*/, const std::string& /*Text*/) {
    return false;
}
