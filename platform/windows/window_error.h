#pragma once
// The error of a window that cannot be opened; its message is the one line the user sees.
#include <stdexcept>

class EWindowError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
