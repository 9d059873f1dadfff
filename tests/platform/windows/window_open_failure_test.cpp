// The line a user reads when no window can be opened, and the X display names it is built from.
#include "platform/windows/window_open_failure.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

TEST(CannotOpenWindow, NamesTheDisplayWhenThereIsOne) {
    EXPECT_EQ(CannotOpenWindow("", "no display is set (DISPLAY is empty)"),
              "cannot open a window: no display is set (DISPLAY is empty)");
    EXPECT_EQ(CannotOpenWindow(":7", "no X server answers there"),
              "cannot open a window on display :7: no X server answers there");
}

TEST(DepthProblem, OnlyScreensThatShowTheFramesPass) {
    // An empty answer means the depth is accepted, and 0 gets it as well as the real depths. 15
    // passes too, although the message for a refused depth lists just 16, 24 and 32.
    for (int32_t bits : {0, 15, 16, 24, 32}) EXPECT_EQ(DepthProblem(bits), "") << bits;
    EXPECT_EQ(DepthProblem(8),
              "its 8-bit colour depth is not supported (16, 24 or 32 bits needed)");
    // 30 lies between two accepted depths and still fails, so a plain "at least 15" check would
    // not pass this test.
    for (int32_t bits : {1, 4, 12, 30}) {
        EXPECT_NE(DepthProblem(bits).find(std::to_string(bits) + "-bit"), std::string::npos)
            << bits;
    }
}

// Host and Number are compared only when Valid is true; the refused rows fill them with "" and 0
// just to complete the record.
struct TNameCase {
    const char* Display;
    bool Valid;
    const char* Host;
    int32_t Number;
};

TEST(ParseXDisplayName, ReadsHostNumberAndScreen) {
    // The screen is checked for form and then dropped: ":12.0" gives 12, while ":1." and ":1.a"
    // are refused. 99999999999 does not fit in int32_t (at most 2147483647) and has to be refused,
    // not wrapped into some other display.
    const TNameCase cases[] = {
        {":0", true, "", 0},
        {":7", true, "", 7},
        {":12.0", true, "", 12},
        {"unix:3", true, "unix", 3},
        {"host:2.1", true, "host", 2},
        {"localhost:10", true, "localhost", 10},
        {"", false, "", 0},
        {"7", false, "", 0},
        {":", false, "", 0},
        {":x", false, "", 0},
        {":1.", false, "", 0},
        {":1.a", false, "", 0},
        {":1x", false, "", 0},
        {":99999999999", false, "", 0},
    };
    for (const TNameCase& c : cases) {
        const auto name = ParseXDisplayName(c.Display);
        // ASSERT rather than EXPECT, because the next step dereferences the optional and must not
        // run when it is empty.
        ASSERT_EQ(name.has_value(), c.Valid) << c.Display;
        if (c.Valid) {
            // The extra parentheses keep the comma inside the braces from splitting the macro's
            // arguments.
            EXPECT_EQ(*name, (TXDisplayName{c.Host, c.Number})) << c.Display;
        }
    }
}

// Listens where the local X display Number would: the abstract socket a server opens.
class TFakeXServer {
  public:
    explicit TFakeXServer(int32_t Number) {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(Number);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copying from index 1 leaves sun_path[0] at zero, which is what marks an abstract name on
        // Linux. No file appears under /tmp, so there is none to unlink.
        std::memcpy(address.sun_path + 1, path.data(), path.size());
        // Each byte within the length belongs to an abstract name, so it must end exactly at the
        // last character. For number 31234 that is 2 + 1 + 21 = 24 bytes; passing sizeof(address)
        // would bind a different name, padded with zeros.
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // A constructor cannot return a failure, so the outcome is kept for the test to assert
        // through Listening().
        listening_ = fd_ >= 0 &&
                     ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                     ::listen(fd_, 4) == 0;
    }
    ~TFakeXServer() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool Listening() const { return listening_; }

  private:
    int fd_ = -1;
    bool listening_ = false;
};

TEST(WhyDisplayDidNotStart, TellsAMissingServerFromOneThatTurnedUsAway) {
    EXPECT_EQ(WhyDisplayDidNotStart(""), "no display is set (DISPLAY is empty)");
    EXPECT_NE(WhyDisplayDidNotStart("nonsense").find("not a display name"), std::string::npos);
    EXPECT_NE(WhyDisplayDidNotStart("far.example:0").find("far.example"), std::string::npos);

    // A number far above those servers take, with nothing on it, then with a listener.
    const int32_t number = 30000 + static_cast<int32_t>(::getpid() % 30000);
    // The process id spreads the numbers over 30000 to 59999, so that test runs side by side
    // rarely meet: process 61234 uses 31234.
    const std::string display = ":" + std::to_string(number);
    EXPECT_EQ(WhyDisplayDidNotStart(display), "no X server answers there");
    // Must come after the check for a missing server, which needs the name unbound. Connections
    // are not accepted here; on Linux a connect still succeeds while the backlog has room.
    TFakeXServer server(number);
    ASSERT_TRUE(server.Listening());
    EXPECT_EQ(WhyDisplayDidNotStart(display),
              "the X server there turned us away (is this user allowed on it?)");
    EXPECT_EQ(WhyDisplayDidNotStart(display + ".0"),
              "the X server there turned us away (is this user allowed on it?)");
}

// Sets an environment variable for the life of the object (nullopt: unset), then restores it.
class TScopedEnv {
  public:
    TScopedEnv(const char* Name, std::optional<std::string> Value) : name_(Name) {
        // The old value is copied into a string before Apply runs, since changing the environment
        // may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(Name)) old_ = old;
        Apply(Value);
    }
    ~TScopedEnv() { Apply(old_); }

  private:
    void Apply(const std::optional<std::string>& Value) {
        // Set to "" and unset are kept apart, as the cases below use both.
        if (Value) {
            ::setenv(name_, Value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // Not a copy: the name must outlive this object, because the destructor uses it again. The
    // callers pass string literals.
    const char* name_;
    std::optional<std::string> old_;
};

struct TEnvCase {
    std::optional<std::string> X, Wayland;
    const char* Display;  // the display named in the line
    const char* Reason;
};

TEST(WhyVideoDidNotStart, BlamesTheDisplayNamedOrSaysNoneIs) {
    // A non-empty DISPLAY decides even when Wayland is set, as the second ":1x" row shows. An
    // empty DISPLAY counts the same as an unset one.
    const TEnvCase cases[] = {
        {std::nullopt, std::nullopt, "", "no display is set (DISPLAY is empty)"},
        {"", "", "", "no display is set (DISPLAY is empty)"},
        {":1x", std::nullopt, ":1x", "that is not a display name (the form is host:number, as :0)"},
        {":1x", "wayland-0", ":1x", "that is not a display name (the form is host:number, as :0)"},
        // Wayland alone: the video system's own words.
        {std::nullopt, "wayland-0", "wayland-0", "the video system's words"},
        {"", "wayland-0", "wayland-0", "the video system's words"},
    };
    for (const TEnvCase& c : cases) {
        // Both variables are restored at the end of each pass, so no row sees the values of the
        // one before.
        TScopedEnv x("DISPLAY", c.X);
        TScopedEnv wayland("WAYLAND_DISPLAY", c.Wayland);
        EXPECT_EQ(DisplayInUse(), c.Display) << c.Display;
        EXPECT_EQ(WhyVideoDidNotStart("the video system's words"), c.Reason) << c.Display;
    }
}

}  // namespace
