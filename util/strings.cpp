/*
 * ASCII-only lowering and delimiter searches, where ExtractFileExt builds on LastDelimiter and
 * that on StrScan.
 */
#include "util/strings.h"

std::string LowerCase(const std::string& S) {
    std::string result = S;
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return result;
}

const char* StrScan(const char* Str, char Chr) {
    for (;; ++Str) {
        if (*Str == Chr) return Str;
        if (*Str == '\0') return nullptr;
    }
}

int32_t LastDelimiter(const std::string& Delimiters, const std::string& S) {
    for (size_t i = S.size(); i > 0; --i) {
        const char c = S[i - 1];
        // StrScan also matches the terminator, so a zero byte in S would otherwise count as a
        // delimiter.
        if (c != '\0' && StrScan(Delimiters.c_str(), c) != nullptr) return static_cast<int32_t>(i);
    }
    return 0;
}

std::string ExtractFileExt(const std::string& FileName) {
    const int32_t p = LastDelimiter(".\\:", FileName);
    // For "a.tar.gz" p is 6, giving ".gz"; in "a.b\c" the backslash comes last, so there is no
    // extension.
    if (p > 0 && FileName[static_cast<size_t>(p) - 1] == '.') {
        return FileName.substr(static_cast<size_t>(p) - 1);
    }
    return std::string();
}
