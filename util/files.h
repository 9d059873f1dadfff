#pragma once
#include <string>

// True when Name is an existing file that can be opened for reading and writing right now; the
// file is closed again at once. A directory, a read-only file or a missing one gives false.
// Throws std::ios_base::failure when closing the file fails.
bool FileExists(const std::string& Name);
