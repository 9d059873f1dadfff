#pragma once
// The floor under any renderer of the frame: the clear and every span the frame covers, stored as
// plain 16-bit stores with no set-up at all. The spans are worked out once, outside the timing.
#include <cstdint>
#include <vector>

#include "frame_scene.h"

class TStoreFloor {
  public:
    explicit TStoreFloor(const TFrameScene& scene);
    void Draw();
    const uint16_t* Pixels() const { return pixels_.data(); }
    size_t SpanCount() const { return spans_.size(); }
    uint64_t SpanPixels() const { return spanPixels_; }  // the clear not included

  private:
    struct TSpan {
        int32_t Y, X0, X1;
        uint16_t Value;
    };
    std::vector<TSpan> spans_;
    std::vector<uint16_t> pixels_;
    uint16_t background_;
    uint64_t spanPixels_ = 0;
};
