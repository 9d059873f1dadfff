// The sprite show: creatures bouncing, turning, pulsing and fading, drawn by the library's
// DrawSprite in one of three blend modes, as many as the machine keeps at 100 ticks a second.
#include <cstdio>
#include <string>

#include "platform/forms/application.h"
#include "show_options.h"
#include "sprite_form.h"

int main(int argc, char** argv) {
    std::string error;
    const auto options = ParseShowOptions(argc - 1, argv + 1, error);
    if (!options) {
        std::fprintf(stderr, "sprites: %s\n%s", error.c_str(), ShowUsage());
        return 2;
    }
    if (options->Help) {
        std::fputs(ShowUsage(), stdout);
        return 0;
    }
    TSpriteForm::Options = *options;
    Application->Initialize();
    Application->CreateForm(SpriteForm);
    Application->Run();
    return TSpriteForm::ExitStatus;
}
