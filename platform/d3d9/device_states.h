#pragma once
// Every render, texture-stage and sampler state of a device, each holding Direct3D 9's default
// until it is set.
#include <array>
#include <cstdint>

#include "platform/d3d9/d3d9_types.h"

namespace soft3d {

inline constexpr uint32_t kRenderStateCount = 256;  // codes 0..255; the highest in use is 209
inline constexpr uint32_t kStageCount = 8;
inline constexpr uint32_t kStageStateCount = 33;  // codes 0..32
inline constexpr uint32_t kSamplerCount = 16;
inline constexpr uint32_t kSamplerStateCount = 14;  // codes 0..13

struct TDeviceStates {
    std::array<DWORD, kRenderStateCount> Render{};
    std::array<std::array<DWORD, kStageStateCount>, kStageCount> Stage{};
    std::array<std::array<DWORD, kSamplerStateCount>, kSamplerCount> Sampler{};
};

// The states of a new device. Only D3DRS_ZENABLE depends on the device: on when it was made with
// an automatic depth buffer.
TDeviceStates DefaultDeviceStates(bool depthBuffer);

}  // namespace soft3d
