#pragma once
// The one error the image readers raise: a file that cannot be read or decoded. The message names
// the file and the fault, "tiles.bmp: pixel data ends after 1200 of 3456 bytes".
#include <stdexcept>
#include <string>

class EImageError : public std::runtime_error {
  public:
    EImageError(const std::string& FileName, const std::string& Fault);

    const std::string& FileName() const { return file_; }
    const std::string& Fault() const { return fault_; }

  private:
    std::string file_;
    std::string fault_;
};
