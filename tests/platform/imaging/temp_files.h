#pragma once
// A folder of its own for the files one test writes, removed with everything in it at the end.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

class TTempDir {
  public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    // Writes Data to the file Name in the folder and returns its path.
    std::string Write(const std::string& Name, std::span<const uint8_t> Data) const;
    std::string Path(const std::string& Name) const { return (Dir / Name).string(); }

  private:
    std::filesystem::path Dir;
};
