#include "platform/imaging/jpeg_scans.h"

#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr uint8_t MarkerPrefix = 0xFF;
constexpr uint8_t StartOfImage = 0xD8;
constexpr uint8_t EndOfImage = 0xD9;
constexpr uint8_t StartOfScan = 0xDA;
constexpr uint8_t Temporary = 0x01;

bool IsRestart(uint8_t m) {
    return m >= 0xD0 && m <= 0xD7;
}

constexpr int End = -1;

// Reads the source front to back in chunks.
class TByteCursor {
  public:
    explicit TByteCursor(TByteSource& source) : source_(source), chunk_(64 * 1024) {}

    // The next byte, or End.
    int Next() {
        if (at_ == filled_ && !Fill()) return End;
        return chunk_[at_++];
    }

    // The next two bytes as a big-endian number, or End.
    int Next16() {
        const int high = Next();
        const int low = Next();
        return high == End || low == End ? End : high << 8 | low;
    }

    bool Skip(uint64_t count) {
        const uint64_t here = filled_ - at_;
        if (count <= here) {
            at_ += count;
            return true;
        }
        offset_ += count - here;
        at_ = filled_ = 0;
        return offset_ <= source_.Size();
    }

    // Moves to the next 0xFF byte and past it; false at the end of the data.
    bool SkipPastPrefix() {
        for (;;) {
            if (at_ == filled_ && !Fill()) return false;
            const void* hit = std::memchr(chunk_.data() + at_, MarkerPrefix, filled_ - at_);
            if (hit != nullptr) {
                at_ = static_cast<size_t>(static_cast<const uint8_t*>(hit) - chunk_.data()) + 1;
                return true;
            }
            at_ = filled_;
        }
    }

  private:
    bool Fill() {
        filled_ = source_.ReadAt(offset_, chunk_);
        offset_ += filled_;
        at_ = 0;
        return filled_ > 0;
    }

    TByteSource& source_;
    std::vector<uint8_t> chunk_;
    uint64_t offset_ = 0;  // source offset just past the chunk
    size_t at_ = 0;
    size_t filled_ = 0;
};

// The code of the marker after the 0xFF just read, past any fill bytes; or End.
int MarkerCode(TByteCursor& in) {
    int m = in.Next();
    while (m == MarkerPrefix) m = in.Next();
    return m;
}

// Skips the coded data of a scan and answers the marker that ends it, or End.
int SkipCodedData(TByteCursor& in) {
    for (;;) {
        if (!in.SkipPastPrefix()) return End;
        const int m = MarkerCode(in);
        if (m == End) return End;
        if (m != 0 && !IsRestart(uint8_t(m))) return m;  // 0 follows a coded 0xFF byte
    }
}

// Reads a start-of-scan segment after its marker into Scan; false when it is malformed.
// The band and bits are taken as they stand: the decoder judges them.
bool ReadScanHeader(TByteCursor& in, TJpegScanHeader& scan) {
    const int length = in.Next16();
    const int count = in.Next();
    if (length == End || count < 1 || count > 4 || length < 2 + 1 + 2 * count + 3) return false;
    scan.Count = count;
    for (int i = 0; i < count; ++i) {
        const int id = in.Next();
        if (id == End || in.Next() == End) return false;  // the identifier, then its tables
        scan.Ids[i] = static_cast<uint8_t>(id);
    }
    const int ss = in.Next();
    const int se = in.Next();
    const int approximation = in.Next();
    if (approximation == End) return false;
    scan.Ss = ss;
    scan.Se = se;
    scan.Ah = approximation >> 4;
    scan.Al = approximation & 0x0F;
    return in.Skip(static_cast<uint64_t>(length - 6 - 2 * count));
}

}  // namespace

void ForEachJpegScan(TByteSource& Source,
                     const std::function<bool(const TJpegScanHeader&)>& Visit) {
    TByteCursor in(Source);
    if (in.Next() != MarkerPrefix || in.Next() != StartOfImage) return;
    int marker = End;  // a marker already read at the end of coded data
    for (;;) {
        if (marker == End) {
            if (in.Next() != MarkerPrefix) return;
            marker = MarkerCode(in);
            if (marker == End) return;
        }
        const int code = std::exchange(marker, End);
        if (code == EndOfImage) return;
        if (IsRestart(uint8_t(code)) || code == Temporary) continue;
        if (code == StartOfScan) {
            TJpegScanHeader scan;
            if (!ReadScanHeader(in, scan) || !Visit(scan)) return;
            marker = SkipCodedData(in);
            if (marker == End) return;
            continue;
        }
        const int length = in.Next16();
        if (length < 2 || !in.Skip(static_cast<uint64_t>(length - 2))) return;
    }
}
