#pragma once
// The default report of an error that escapes an event handler: one line on the error stream,
// and for a message that comes again and again a count instead of a flood of lines.
#include <cstdint>
#include <ostream>
#include <string>

class TErrorReport {
public:
    explicit TErrorReport(std::ostream& Out) : out_(&Out) {}

    // Writes "Exception: <Message>" unless Message is the one reported last, which is counted.
    void Report(const std::string& Message);
    // Writes "Exception: <Message> (repeated N times)" for repeats not written yet. Runs by itself
    // when another message comes; the application calls it when its loop ends.
    void Flush();
    // Where the lines go from now on; repeats counted so far are written first.
    void SetOutput(std::ostream& Out);

private:
    std::ostream* out_;
    std::string last_;
    bool any_ = false;
    uint64_t repeats_ = 0;
};
