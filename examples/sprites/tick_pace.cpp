#include "tick_pace.h"

#include <algorithm>

namespace {

// A window at 97 % of the rate or more kept pace; one under 90 % fell behind.
constexpr double KeptShare = 0.97;
constexpr double BehindShare = 0.90;
// Growth per kept window: a quarter more, and at least this many.
constexpr size_t MinGrowth = 16;

}  // namespace

TTickPace::TTickPace(double Rate, int32_t Window) : rate_(Rate), window_(Window) {}

bool TTickPace::Tick(double Seconds) {
    if (ticks_ < 0) {  // the first tick only starts the clock
        windowStart_ = Seconds;
        ticks_ = 0;
        return false;
    }
    if (++ticks_ < window_) return false;
    const double elapsed = Seconds - windowStart_;
    ticksPerSecond_ = elapsed > 0 ? window_ / elapsed : rate_;
    windowStart_ = Seconds;
    ticks_ = 0;
    return true;
}

bool TTickPace::KeptPace() const {
    return ticksPerSecond_ >= rate_ * KeptShare;
}

bool TTickPace::FellBehind() const {
    return ticksPerSecond_ > 0 && ticksPerSecond_ < rate_ * BehindShare;
}

size_t TTickPace::Adjust(size_t Count) const {
    if (KeptPace()) return Count + std::max(Count / 4, MinGrowth);
    if (!FellBehind()) return Count;
    // The frames took about rate / ticksPerSecond times their budget: keep that share of the
    // sprites, a little less so the next window has room, and at least one less.
    const auto share =
        static_cast<size_t>(static_cast<double>(Count) * 0.95 * ticksPerSecond_ / rate_);
    return Count == 0 ? 0 : std::min(share, Count - 1);
}
