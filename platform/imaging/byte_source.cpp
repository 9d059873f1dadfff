/*
 * Serves reads at any offset from memory or from a file. Both ReadAt methods report the end of the
 * data through a short count, not an error, so callers must compare the count with what they asked
 * for.
 */
#include "platform/imaging/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/imaging/image_error.h"

TMemorySource::TMemorySource(std::span<const uint8_t> Data, std::string Name)
    : TByteSource(std::move(Name)), data_(Data) {}

size_t TMemorySource::ReadAt(uint64_t Offset, std::span<uint8_t> Dest) {
    // This test also keeps the subtraction below from wrapping.
    if (Offset >= data_.size()) return 0;
    const size_t count = std::min<uint64_t>(Dest.size(), data_.size() - Offset);
    // An empty Dest may have a null pointer, which memcpy must not be given even for 0 bytes.
    if (count > 0) std::memcpy(Dest.data(), data_.data() + Offset, count);
    return count;
}

TFileSource::TFileSource(const std::string& FileName) : TByteSource(FileName) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer; it is refused below instead.
    fd_ = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0)
        throw EImageError(FileName, std::string("cannot be opened: ") + std::strerror(errno));
    struct stat st {};
    // The open descriptor is examined, not the name, so the answer concerns the very file that
    // will be read. It is closed by hand because a constructor that throws never reaches its
    // destructor.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        throw EImageError(FileName, "is not a regular file");
    }
    fileSize_ = static_cast<uint64_t>(st.st_size);
}

TFileSource::~TFileSource() {
    ::close(fd_);
}

size_t TFileSource::ReadAt(uint64_t Offset, std::span<uint8_t> Dest) {
    size_t done = 0;
    while (done < Dest.size() && Offset + done < fileSize_) {
        // A read may return less than asked: 60 of 100 bytes leads to a second call for 40 at
        // Offset + 60.
        const ssize_t got =
            ::pread(fd_, Dest.data() + done, Dest.size() - done, static_cast<off_t>(Offset + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            throw EImageError(Name(), std::string("read error: ") + std::strerror(errno));
        }
        if (got == 0) break;  // the file became shorter while we read it
        done += static_cast<size_t>(got);
    }
    return done;
}
