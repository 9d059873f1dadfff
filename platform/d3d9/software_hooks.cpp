/*
 * Forwards free functions that take Direct3D interface pointers to the software classes behind
 * them. A device or texture is first put through dynamic_cast; for nil or an object of another
 * implementation the call returns false or 0 and leaves its outputs alone. Settings of one device
 * go to that device's methods. The texture caps, the instruction set and the span counts belong to
 * no device and are shared by the whole process.
 */
#include "platform/d3d9/software_hooks.h"

#include "platform/d3d9/pixel_format.h"
#include "platform/d3d9/software_adapter.h"
#include "platform/d3d9/software_device.h"
#include "platform/d3d9/span_dispatch.h"
#include "platform/d3d9/texture.h"

namespace {

// Not atomic, so it must not be set while another thread may read it.
DWORD gTextureCaps = D3DPTEXTURECAPS_POW2;

}  // namespace

namespace soft3d {

DWORD SoftwareTextureCaps() {
    return gTextureCaps;
}

}  // namespace soft3d

// Borrows Pixels and copies nothing. Raw and Argb both read through this view, so they agree on
// layout and format.
pix::TPixelView TSoftwareBackBuffer::View() const {
    return pix::TPixelView{Pixels, Width, Height, Pitch, soft3d::PixelFormatOf(Format)};
}

uint32_t TSoftwareBackBuffer::Raw(int32_t x, int32_t y) const {
    return View().Raw(x, y);
}

uint32_t TSoftwareBackBuffer::Argb(int32_t x, int32_t y) const {
    return View().Argb(x, y);
}

bool GetSoftwareBackBuffer(IDirect3DDevice9* device, TSoftwareBackBuffer* backBuffer) {
    auto* soft = dynamic_cast<soft3d::TSoftwareDevice*>(device);
    if (soft == nullptr || backBuffer == nullptr) return false;
    // Only the pointer to the pixels is handed on; the surface goes on owning them.
    const soft3d::TSurface& s = soft->BackBuffer();
    *backBuffer = TSoftwareBackBuffer{s.Format, s.Width, s.Height, s.Pitch, s.Pixels.data()};
    return true;
}

UINT GetSoftwareTextureLevelCount(IDirect3DBaseTexture9* texture) {
    auto* soft = dynamic_cast<soft3d::TSoftwareTexture*>(texture);
    return soft == nullptr ? 0 : soft->LevelCount();
}

bool GetSoftwareTextureLevelSize(IDirect3DBaseTexture9* texture, UINT level, UINT* width,
                                 UINT* height) {
    auto* soft = dynamic_cast<soft3d::TSoftwareTexture*>(texture);
    // Levels run from 0 to LevelCount() - 1: with 3 levels, 2 passes and 3 is refused. Either
    // output may be nil when the caller wants only the other.
    if (soft == nullptr || level >= soft->LevelCount()) return false;
    if (width != nullptr) *width = soft->LevelWidth(level);
    if (height != nullptr) *height = soft->LevelHeight(level);
    return true;
}

DWORD SetSoftwareTextureCaps(DWORD textureCaps) {
    const DWORD previous = gTextureCaps;
    gTextureCaps = textureCaps;
    return previous;
}

bool GetSoftwareDrawStats(IDirect3DDevice9* device, TSoftwareDrawStats* stats) {
    auto* soft = dynamic_cast<soft3d::TSoftwareDevice*>(device);
    if (soft == nullptr || stats == nullptr) return false;
    *stats = soft->Stats();
    return true;
}

bool SetSoftwareFastPaths(IDirect3DDevice9* device, bool enabled) {
    auto* soft = dynamic_cast<soft3d::TSoftwareDevice*>(device);
    if (soft == nullptr) return false;
    soft->SetFastPaths(enabled);
    return true;
}

bool SetSoftwareBanding(IDirect3DDevice9* device, TSoftwareBanding banding) {
    auto* soft = dynamic_cast<soft3d::TSoftwareDevice*>(device);
    if (soft == nullptr) return false;
    soft->SetBanding(banding);
    return true;
}

bool SetSoftwareBandCount(IDirect3DDevice9* device, int32_t bands) {
    auto* soft = dynamic_cast<soft3d::TSoftwareDevice*>(device);
    // The bounds are inclusive: 0 and 256 pass, while -1 and 257 are refused and the old setting
    // stays.
    if (soft == nullptr || bands < 0 || bands > 256) return false;
    soft->SetBandCount(bands);
    return true;
}

bool GetSoftwareBandShares(IDirect3DDevice9* device, std::vector<TSoftwareBandShare>* shares) {
    auto* soft = dynamic_cast<soft3d::TSoftwareDevice*>(device);
    if (soft == nullptr || shares == nullptr) return false;
    *shares = soft->BandShares();
    return true;
}

bool SetSoftwareSimd(TSoftwareSimd simd) {
    // Converted by number, here and in GetSoftwareSimd, so the two enums must list their levels in
    // the same order.
    return soft3d::SetSimdLevel(static_cast<soft3d::TSimdLevel>(simd));
}

TSoftwareSimd GetSoftwareSimd() {
    return static_cast<TSoftwareSimd>(soft3d::SimdLevel());
}

TSoftwareSpanCounts GetSoftwareSpanCounts() {
    const soft3d::TSpanCounts c = soft3d::SpanCounts();
    TSoftwareSpanCounts out;
    // The arrays of TSoftwareSpanCounts have a fixed length of 4; a further level means enlarging
    // them too.
    for (int i = 0; i < soft3d::kSimdLevels; ++i) {
        out.Span[i] = c.Span[i];
        out.Row[i] = c.Row[i];
    }
    out.General = c.General;
    out.OutOfRange = c.OutOfRange;
    return out;
}
