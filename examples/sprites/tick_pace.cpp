#include "tick_pace.h"

#include <algorithm>
#include <cmath>

namespace {

// A window at 97 % of the rate or more kept pace; one under 90 % fell behind.
constexpr double KeptShare = 0.97;
constexpr double BehindShare = 0.90;
// The load the search aims at, and the band around it where a search ends: the work takes
// about 60 % of a tick, leaving room for the machine's other work and the present.
constexpr double TargetLoad = 0.60;
constexpr double FoundLow = 0.50;
constexpr double FoundHigh = 0.72;
// A held count is kept while the load stays in this wider band; so many windows running outside
// it start a new search, or fewer when their ticks also fell behind under the count's own work.
constexpr double HoldLow = 0.38;
constexpr double HoldHigh = 0.88;
constexpr int32_t Strikes = 4;
constexpr int32_t BehindStrikes = 2;
// A search step at most doubles the count, with at least this many more; from nothing it starts
// with this many. Going down it goes as far as the load says at once.
constexpr size_t MinGrowth = 16;

}  // namespace

TTickPace::TTickPace(double Rate, int32_t Window) : rate_(Rate), window_(std::max(Window, 1)) {
    busy_.reserve(static_cast<size_t>(window_));
}

bool TTickPace::Tick(double Seconds, double Busy) {
    if (ticks_ < 0) {  // the first tick only starts the clock
        windowStart_ = Seconds;
        ticks_ = 0;
        busy_.assign(1, Busy);
        return false;
    }
    if (++ticks_ < window_) {
        busy_.push_back(Busy);
        return false;
    }
    const double elapsed = Seconds - windowStart_;
    ticksPerSecond_ = elapsed > 0 ? window_ / elapsed : rate_;
    const auto middle = busy_.begin() + static_cast<ptrdiff_t>(busy_.size() / 2);
    std::nth_element(busy_.begin(), middle, busy_.end());
    load_ = *middle * rate_;
    windowStart_ = Seconds;
    ticks_ = 0;
    busy_.assign(1, Busy);
    return true;
}

bool TTickPace::KeptPace() const {
    return ticksPerSecond_ >= rate_ * KeptShare;
}

bool TTickPace::FellBehind() const {
    return ticksPerSecond_ > 0 && ticksPerSecond_ < rate_ * BehindShare;
}

size_t TTickPace::Adjust(size_t Count) {
    if (ticksPerSecond_ <= 0) return Count;  // no complete window yet
    if (settled_) {
        // Ticks that came late while their work kept its share were held up by the machine's
        // other programs, not by the count: the count stays.
        const bool inBand = load_ >= HoldLow && load_ <= HoldHigh;
        strikes_ = inBand ? 0 : strikes_ + 1;
        const bool overloaded = load_ > HoldHigh && FellBehind();
        if (inBand || strikes_ < (overloaded ? BehindStrikes : Strikes)) return Count;
        settled_ = false;
        strikes_ = 0;
    }
    if (load_ >= FoundLow && load_ <= FoundHigh) {
        settled_ = true;
        return Count;
    }
    if (Count == 0) return load_ < TargetLoad && !FellBehind() ? MinGrowth : 0;
    // The work grows about in step with the count: scale it toward the target, by at most a
    // doubling a window. A window that fell behind never gains sprites.
    const auto most = static_cast<double>(2 * Count + MinGrowth);
    const double wanted = load_ > 0 ? static_cast<double>(Count) * TargetLoad / load_ : most;
    const auto next = static_cast<size_t>(std::lround(std::min(wanted, most)));
    return FellBehind() ? std::min(next, Count) : next;
}
