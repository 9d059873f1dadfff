#pragma once
// The error a font file that cannot be used raises: the file's name and what is wrong with it, in
// plain words ("fonts/title.ttf: the file is not a font").
#include <stdexcept>
#include <string>

class EFontError : public std::runtime_error {
  public:
    EFontError(const std::string& FileName, const std::string& Fault);

    const std::string& FileName() const { return file_; }
    const std::string& Fault() const { return fault_; }

  private:
    std::string file_;
    std::string fault_;
};
