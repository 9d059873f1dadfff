/*
 * Existence is tested by actually opening the file for reading, and the current folder comes from
 * the standard filesystem library.
 */
#include "util/files.h"

#include <filesystem>
#include <ios>
#include <system_error>

#include "platform/windows/file_api.h"

bool FileExists(const std::string& Name) {
    HANDLE h = CreateFile(Name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    if (!CloseHandle(h)) throw std::ios_base::failure(Name + ": closing the file failed");
    return true;
}

std::string GetCurrentDir() {
    // With an error_code argument, a failed lookup is reported here instead of thrown.
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::string() : folder.string();
}
