#pragma once
#include <string>

// True when Name is an existing file that this process can open for reading right now; the file
// is closed again at once. Whether it could also be written does not matter: a read-only file, or
// one owned by another user that grants reading, gives true. A directory, a missing file or one
// this process may not read gives false. Throws std::ios_base::failure when closing the file
// fails.
bool FileExists(const std::string& Name);

// The process's current folder, the one relative names start from; empty when it cannot be
// found (removed, or not readable).
std::string GetCurrentDir();
