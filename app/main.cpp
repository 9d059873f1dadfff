// The maze demo: the main form, shown full screen, draws the scene on every timer tick until Esc.
#include "app/form1.h"
#include "platform/forms/application.h"

int main() {
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
