#pragma once
// Opening and closing a file with the Windows names and meaning, on POSIX.
#include "platform/windows/win_types.h"

inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD GENERIC_WRITE = 0x40000000u;
inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));

// Opens an existing file (never a directory). A file whose permission bits grant write access to
// nobody counts as read-only, and asking it for GENERIC_WRITE fails for every user, root included,
// as the read-only attribute does on Windows. Returns INVALID_HANDLE_VALUE on failure; the
// failure leaves errno as it was.
HANDLE CreateFile(const char* name, DWORD access, DWORD shareMode, void* security,
                  DWORD disposition, DWORD attributes, HANDLE templateFile);

// Closes a handle from CreateFile; FALSE when the system reports an error while closing.
BOOL CloseHandle(HANDLE handle);
