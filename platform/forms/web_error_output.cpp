/*
 * Turns stream output into whole lines for the page and stderr. The buffer sets up no put area, so
 * every character arrives through overflow and gathers in line_ until a newline sends it; flushing
 * does not send an unfinished line.
 */
#include "platform/forms/web_error_output.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <streambuf>
#include <string>

namespace {

EM_JS(void, PageShowError, (const char* line), { Module.showError(UTF8ToString(line)); });

// Collects characters up to each end of line, then hands the line to the page.
class TPageLineBuffer final : public std::streambuf {
  protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        if (traits_type::to_char_type(c) == '\n') {
            PageShowError(line_.c_str());
            std::fprintf(stderr, "%s\n", line_.c_str());
            line_.clear();
        } else {
            line_.push_back(traits_type::to_char_type(c));
        }
        return c;
    }

  private:
    std::string line_;
};

}  // namespace

std::ostream& PageErrorOutput() {
    // Declared before the stream, which keeps a pointer to it, and so destroyed after it.
    static TPageLineBuffer buffer;
    static std::ostream stream(&buffer);
    return stream;
}
