/*
 * Joins name and fault for what(), and keeps both separately.
 */
#include "platform/imaging/image_error.h"

EImageError::EImageError(const std::string& FileName, const std::string& Fault)
    : std::runtime_error(FileName + ": " + Fault), file_(FileName), fault_(Fault) {}
