/*
 * Builds the one-line reason shown when no window opens. WhyVideoDidNotStart chooses from the
 * environment what to blame; an X display goes on to WhyDisplayDidNotStart, which parses the name
 * and, on this machine, probes the server's sockets to tell silence from refusal. CannotOpenWindow
 * puts such a reason after the display's name. Nothing is kept between calls.
 */
#include "platform/windows/window_open_failure.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// Whether something accepts connections on the socket of the local X display Number: the
// abstract one that Linux servers open, then the one in /tmp/.X11-unix.
bool LocalXServerAnswers(int32_t Number) {
    // Fits sun_path with room to spare: ParseXDisplayName caps the number at 65535, so the path
    // has at most 21 characters.
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(Number);
    for (const bool abstract : {true, false}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const size_t offset = abstract ? 1 : 0;  // an abstract name starts with a zero byte
        std::memcpy(address.sun_path + offset, path.data(), path.size());
        // Counts just the name's bytes, as each counted byte is part of an abstract name and
        // trailing zeros would make it another one.
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        const bool answered =
            ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
        ::close(fd);
        if (answered) return true;
    }
    return false;
}

}  // namespace

std::string DisplayInUse() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

std::string WhyVideoDidNotStart(const std::string& VideoError) {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool xNamed = x != nullptr && *x != '\0';
    const bool waylandNamed = wayland != nullptr && *wayland != '\0';
    // DISPLAY wins when both are set; with neither, the empty name gives the "no display is set"
    // reason.
    if (xNamed || !waylandNamed) return WhyDisplayDidNotStart(xNamed ? x : "");
    return VideoError;
}

std::string CannotOpenWindow(const std::string& Display, const std::string& Reason) {
    if (Display.empty()) return "cannot open a window: " + Reason;
    return "cannot open a window on display " + Display + ": " + Reason;
}

std::string WhyDisplayDidNotStart(const std::string& Display) {
    if (Display.empty()) return "no display is set (DISPLAY is empty)";
    const std::optional<TXDisplayName> name = ParseXDisplayName(Display);
    if (!name) return "that is not a display name (the form is host:number, as :0)";
    // Another host is not probed, so the wording leaves both causes open; "unix" counts as this
    // machine.
    if (!name->Host.empty() && name->Host != "unix") {
        return "the X server on " + name->Host + " cannot be reached or turned us away";
    }
    // X checks permission after the connection is accepted, so a server that answers here is taken
    // to have refused us.
    if (LocalXServerAnswers(name->Number)) {
        return "the X server there turned us away (is this user allowed on it?)";
    }
    return "no X server answers there";
}

std::string DepthProblem(int32_t BitsPerPixel) {
    if (BitsPerPixel == 0 || BitsPerPixel == 15 || BitsPerPixel == 16 || BitsPerPixel == 24 ||
        BitsPerPixel == 32) {
        return {};
    }
    return "its " + std::to_string(BitsPerPixel) +
           "-bit colour depth is not supported (16, 24 or 32 bits needed)";
}

std::optional<TXDisplayName> ParseXDisplayName(const std::string& Display) {
    // Splitting at the last colon lets the host hold colons: "::1:0" gives host "::1" and number
    // 0.
    const size_t colon = Display.rfind(':');
    if (colon == std::string::npos) return std::nullopt;
    TXDisplayName name;
    name.Host = Display.substr(0, colon);
    size_t i = colon + 1;
    const size_t digits = i;
    int64_t number = 0;
    while (i < Display.size() && Display[i] >= '0' && Display[i] <= '9') {
        number = number * 10 + (Display[i] - '0');
        // Checked at each digit, so a long run of digits cannot overflow number.
        if (number > 65535) return std::nullopt;
        ++i;
    }
    if (i == digits) return std::nullopt;
    // What may follow is the screen: a full stop and digits.
    if (i < Display.size()) {
        // ":0.1" passes with Number 0, its screen checked but dropped; ":0." is rejected.
        if (Display[i] != '.' || i + 1 == Display.size()) return std::nullopt;
        for (size_t j = i + 1; j < Display.size(); ++j) {
            if (Display[j] < '0' || Display[j] > '9') return std::nullopt;
        }
    }
    name.Number = static_cast<int32_t>(number);
    return name;
}
