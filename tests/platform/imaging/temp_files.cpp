/*
 * Gives a test a folder that lives as long as the object: made under the system's temporary
 * folder, filled through Write, deleted by the destructor.
 */
#include "tests/platform/imaging/temp_files.h"

#include <fstream>
#include <random>
#include <stdexcept>

TTempDir::TTempDir() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        Dir = std::filesystem::temp_directory_path() /
              ("maze-images-" + std::to_string(random()) + std::to_string(random()));
        // False means the name is already taken, so another is drawn.
        if (std::filesystem::create_directory(Dir)) return;
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TTempDir::~TTempDir() {
    std::error_code ignored;
    // Owner rights come back first, since entries cannot be deleted from a folder without write
    // permission.
    std::filesystem::permissions(Dir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(Dir, ignored);
}

std::string TTempDir::Write(const std::string& Name, std::span<const uint8_t> Data) const {
    const std::string path = Path(Name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(Data.data()),
              static_cast<std::streamsize>(Data.size()));
    // Flushing brings out a failed open or buffered write before the path is returned.
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
    return path;
}
