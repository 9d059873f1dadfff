/*
 * Joins file name and fault into what(), keeping both separately.
 */
#include "platform/fonts/font_error.h"

EFontError::EFontError(const std::string& FileName, const std::string& Fault)
    : std::runtime_error(FileName + ": " + Fault), file_(FileName), fault_(Fault) {}
