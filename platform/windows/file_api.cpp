/*
 * Keeps a POSIX descriptor in the HANDLE value itself, so no table or allocation stands behind a
 * handle and CloseHandle only converts it back.
 */
#include "platform/windows/file_api.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

HANDLE ToHandle(int fd) {
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd));
}
int ToFd(HANDLE h) {
    return static_cast<int>(reinterpret_cast<intptr_t>(h));
}

}  // namespace

HANDLE CreateFile(const char* name, DWORD access, DWORD /*shareMode*/, void* /*security*/,
                  DWORD disposition, DWORD /*attributes*/, HANDLE /*templateFile*/) {
    const int savedErrno = errno;
    HANDLE result = INVALID_HANDLE_VALUE;
    const bool wantRead = access & GENERIC_READ;
    const bool wantWrite = access & GENERIC_WRITE;
    if (name != nullptr && disposition == OPEN_EXISTING && (wantRead || wantWrite)) {
        const int flags = (wantRead && wantWrite) ? O_RDWR : wantWrite ? O_WRONLY : O_RDONLY;
        // O_NONBLOCK keeps the open from waiting on a FIFO without a peer, O_NOCTTY keeps a
        // terminal from becoming the controlling one, and O_CLOEXEC keeps the descriptor out of
        // executed programs.
        const int fd = ::open(name, flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0) {
            struct stat st {};
            // Testing the open descriptor, not the name, judges the very file that was opened. The
            // mode bits are read because root can open a 0444 file for writing.
            const bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode) &&
                            (!wantWrite || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0);
            if (ok) {
                result = ToHandle(fd);
            } else {
                ::close(fd);
            }
        }
    }
    errno = savedErrno;
    return result;
}

BOOL CloseHandle(HANDLE handle) {
    if (handle == INVALID_HANDLE_VALUE) return FALSE;
    return ::close(ToFd(handle)) == 0 ? TRUE : FALSE;
}
