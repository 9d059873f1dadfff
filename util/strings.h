#pragma once
// Byte-string helpers. Positions count from 1; 0 means no position.
#include <cstdint>
#include <string>

// S with 'A'..'Z' lowered; every other byte, those above 127 included, unchanged.
std::string LowerCase(const std::string& S);
// The first Chr in the zero-terminated Str, the terminator included; nil when there is none.
const char* StrScan(const char* Str, char Chr);
// Position of the last byte of S (not a zero byte) that occurs in Delimiters; 0 when none.
int32_t LastDelimiter(const std::string& Delimiters, const std::string& S);
// The extension with its full stop, found after the last '.', '\' or ':'; the case is kept. The
// forward slash is not a delimiter.
std::string ExtractFileExt(const std::string& FileName);
