#pragma once
// What a libspng error code means for the user, in words that name the fault.
#include <string>

// The text after the file name for libspng's error Code.
std::string DescribePngFault(int Code);
