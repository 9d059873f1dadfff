#pragma once
// The default report of an error that escapes an event handler: one line on the error stream,
// and for a message that comes again and again a count instead of a flood of lines. Each distinct
// message is also shown on screen once, where a screen is given.
#include <cstdint>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <utility>

// Shows a message to the user on screen (a message box), returning when the user has seen it.
using TErrorScreen = std::function<void(const std::string& Message)>;

class TErrorReport {
  public:
    explicit TErrorReport(std::ostream& Out) : out_(&Out) {}

    // Writes "<Kind>: <Message>" unless Message is the one reported last, which is counted. A
    // message not shown before then goes to the screen. An error that escapes a handler is an
    // "Exception"; a failure the program goes on after, said in its own words, an "Error".
    void Report(const std::string& Message, const std::string& Kind = "Exception");
    // Writes "<Kind>: <Message> (repeated N times)" for repeats not written yet. Runs by itself
    // when another message comes; the application calls it when its loop ends.
    void Flush();
    // Where the lines go from now on; repeats counted so far are written first.
    void SetOutput(std::ostream& Out);
    // Where messages are shown on screen from now on; nullptr for the error stream alone.
    // Returns the screen given before.
    TErrorScreen SetScreen(TErrorScreen Screen) {
        return std::exchange(screen_, std::move(Screen));
    }

  private:
    std::ostream* out_;
    std::string last_;
    std::string lastKind_;
    bool any_ = false;
    uint64_t repeats_ = 0;
    TErrorScreen screen_;
    std::set<std::string> shown_;
};
