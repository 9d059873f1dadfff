// The default error report: one line per error, repeats counted instead of reprinted.
#include "platform/forms/error_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Feeds messages to an error report that writes to string streams and compares the complete text
// after each stage. A new message is written at once, while repeats only raise a count. That count
// comes out when a different message arrives, on Flush or when the output changes. The streams are
// declared before the report because it goes on writing to them.
TEST(ErrorReport, WritesAMessageOnceAndCountsItsRepeats) {
    std::ostringstream out;
    TErrorReport report(out);
    report.Report("./tiles.bmp: not a BMP file");
    EXPECT_EQ(out.str(), "Exception: ./tiles.bmp: not a BMP file\n");
    // The count leaves out the first report, which has its own line: 100 reports give 99 repeats.
    for (int i = 0; i < 99; ++i) report.Report("./tiles.bmp: not a BMP file");
    EXPECT_EQ(out.str(), "Exception: ./tiles.bmp: not a BMP file\n");
    report.Flush();
    const std::string flushed =
        "Exception: ./tiles.bmp: not a BMP file\n"
        "Exception: ./tiles.bmp: not a BMP file (repeated 99 times)\n";
    EXPECT_EQ(out.str(), flushed);
    // Nothing new since: flushing again writes nothing.
    report.Flush();
    EXPECT_EQ(out.str(), flushed);
}

// Only repeats in a row are counted. The last "a" follows "b", so it is written again as a new
// line, and the final Flush has no count to add.
TEST(ErrorReport, AnotherMessageWritesTheCountOfTheFirst) {
    std::ostringstream out;
    TErrorReport report(out);
    report.Report("a");
    report.Report("a");
    report.Report("b");
    report.Report("a");
    report.Flush();
    EXPECT_EQ(out.str(),
              "Exception: a\n"
              "Exception: a (repeated 1 time)\n"
              "Exception: b\n"
              "Exception: a\n");
}

// The label is part of what makes two errors equal: the third report has the same text but the
// default label, so it ends the series of "Error".
TEST(ErrorReport, AnErrorTheProgramGoesOnAfterIsNamedSoAndCountedApartFromAnException) {
    std::ostringstream out;
    TErrorReport report(out);
    report.Report("./tiles.bmp: not found", "Error");
    report.Report("./tiles.bmp: not found", "Error");
    report.Report("./tiles.bmp: not found");
    report.Flush();
    EXPECT_EQ(out.str(),
              "Error: ./tiles.bmp: not found\n"
              "Error: ./tiles.bmp: not found (repeated 1 time)\n"
              "Exception: ./tiles.bmp: not found\n");
}

TEST(ErrorReport, NewOutputGetsTheLinesFromThenOn) {
    std::ostringstream first;
    std::ostringstream second;
    TErrorReport report(first);
    report.Report("x");
    report.Report("x");
    // The pending count goes to the old stream before the switch, next to the line it belongs to.
    report.SetOutput(second);
    report.Report("y");
    EXPECT_EQ(first.str(), "Exception: x\nException: x (repeated 1 time)\n");
    EXPECT_EQ(second.str(), "Exception: y\n");
}

// The lines compare a message with the one just before it, but the boxes remember all messages
// shown so far, so the second "a" and "b" get a line and no box.
TEST(ErrorReport, ShowsEachDistinctMessageOnScreenOnceAfterItsLine) {
    std::ostringstream out;
    TErrorReport report(out);
    std::vector<std::string> shown;
    report.SetScreen([&](const std::string& Message) {
        // The line is already on the error stream while the box is up.
        EXPECT_NE(out.str().find("Exception: " + Message + "\n"), std::string::npos) << Message;
        shown.push_back(Message);
    });
    for (const char* message : {"a", "a", "a", "b", "a", "b", "c"}) report.Report(message);
    EXPECT_EQ(shown, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(out.str(),
              "Exception: a\n"
              "Exception: a (repeated 2 times)\n"
              "Exception: b\n"
              "Exception: a\n"
              "Exception: b\n"
              "Exception: c\n");
    // Without a screen the lines alone.
    report.SetScreen(nullptr);
    report.Report("d");
    // With the screen removed, "d" gets its line, and the list of boxes stays at three.
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_NE(out.str().find("Exception: d\n"), std::string::npos);
}

}  // namespace
