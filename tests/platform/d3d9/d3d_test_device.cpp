/*
 * Creates a windowed Direct3D 9 device for pixel tests, feeds it pre-transformed vertices and
 * 32-bit textures, and brings the resulting pixels back to the CPU. Back-buffer pixels are reached
 * through the software device hook, while render-target surfaces are copied to system memory
 * first. A second group of functions never touches the device: it computes snapped positions,
 * coverage, rounding and blend factors from plain numbers, so a test can compare drawn pixels with
 * separately derived values. Setup failures in the device class throw, whereas the free read-back
 * and target functions record them as GoogleTest expectations.
 */
#include "d3d_test_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

D3DPRESENT_PARAMETERS TestPresentParams(bool windowed, D3DFORMAT format, UINT width, UINT height) {
    // Zeroing leaves multisampling and the automatic depth-stencil off, and the device window
    // null, which makes Direct3D present to the focus window given to CreateDevice.
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = width;
    pp.BackBufferHeight = height;
    pp.BackBufferFormat = format;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.Windowed = windowed ? TRUE : FALSE;
    pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    return pp;
}

// The window's size is independent of the back buffer's. Members are destroyed in reverse order of
// declaration, so the device goes before the Direct3D object and the window outlives both.
TTestDevice::TTestDevice(D3DFORMAT format, UINT width, UINT height)
    : window_(RECT{0, 0, 800, 700}) {
    d3d_ = ComRef<IDirect3D9>::Attach(Direct3DCreate9(D3D_SDK_VERSION));
    if (!d3d_) throw std::runtime_error("no Direct3D object");
    D3DPRESENT_PARAMETERS pp = TestPresentParams(true, format, width, height);
    const HRESULT hr = d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &window_,
                                          D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, device_.Put());
    if (FAILED(hr)) throw std::runtime_error("CreateDevice failed");
}

// Asks the device afresh on each call, so the per-pixel Argb and Raw accessors repeat this lookup
// for every pixel they read.
TSoftwareBackBuffer TTestDevice::BackBuffer() const {
    TSoftwareBackBuffer b;
    if (!GetSoftwareBackBuffer(device_.Get(), &b))
        throw std::runtime_error("not a software device");
    return b;
}

// Needs at least three vertices: n vertices make n - 2 triangles, so a quad of 4 gives 2, and the
// subtraction is unsigned. Stage 0 is left without a texture, so a textured draw afterwards must
// bind its own again.
HRESULT TTestDevice::FillFan(const std::vector<TXyzrhwColor>& v) {
    device_->SetTexture(0, nullptr);
    device_->SetFVF(kFvfColor);
    return device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, static_cast<UINT>(v.size() - 2), v.data(),
                                    sizeof(TXyzrhwColor));
}

// Draws with whatever texture stage 0 holds; the caller binds it first. The same minimum of three
// vertices applies.
HRESULT TTestDevice::TexFan(const std::vector<TXyzrhwColorTex>& v) {
    device_->SetFVF(kFvfColorTex);
    return device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, static_cast<UINT>(v.size() - 2), v.data(),
                                    sizeof(TXyzrhwColorTex));
}

ComRef<IDirect3DTexture9> TTestDevice::MakeTexture(UINT width, UINT height,
                                                   const std::vector<uint32_t>& texels,
                                                   D3DFORMAT format) {
    // Zero levels asks for the whole mip chain, but only level 0 receives texels.
    ComRef<IDirect3DTexture9> tex;
    if (FAILED(device_->CreateTexture(width, height, 0, 0, format, D3DPOOL_MANAGED, tex.Put(),
                                      nullptr)))
        throw std::runtime_error("CreateTexture failed");
    D3DLOCKED_RECT lr;
    if (FAILED(tex->LockRect(0, &lr, nullptr, 0))) throw std::runtime_error("LockRect failed");
    // Rows are copied one at a time because Pitch may exceed width * 4. The source is tightly
    // packed and must hold width * height texels of 4 bytes each.
    for (UINT y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(lr.pBits) + static_cast<size_t>(y) * lr.Pitch,
                    texels.data() + static_cast<size_t>(y) * width, width * 4);
    tex->UnlockRect(0);
    return tex;
}

std::vector<TXyzrhwColorTex> TTestDevice::SpriteQuad(int32_t x, int32_t y, int32_t srcX,
                                                     int32_t srcY, int32_t w, int32_t h,
                                                     int32_t texW, int32_t texH, uint32_t color) {
    // Direct3D 9 puts pixel centres on whole coordinates and texel centres on halves, so the shift
    // lines them up. With x = 10, srcX = 8, w = 4 and texW = 32, l is 9.5 and u0 is 0.25; pixel 10
    // lies half a pixel in and samples u = 0.265625, which is texel position 8.5, the centre of
    // texel 8.
    const float l = static_cast<float>(x) - 0.5f, t = static_cast<float>(y) - 0.5f;
    const float u0 = static_cast<float>(srcX) / static_cast<float>(texW);
    const float v0 = static_cast<float>(srcY) / static_cast<float>(texH);
    const float du = static_cast<float>(w) / static_cast<float>(texW);
    const float dv = static_cast<float>(h) / static_cast<float>(texH);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    return {{l, t, 0, 1, color, u0, v0},
            {l + fw, t, 0, 1, color, u0 + du, v0},
            {l + fw, t + fh, 0, 1, color, u0 + du, v0 + dv},
            {l, t + fh, 0, 1, color, u0, v0 + dv}};
}

// Blending and alpha testing are not enabled here, so the blend factors and the alpha comparison
// matter only once a test turns them on. The comparison then drops just pixels of alpha 0.
void TTestDevice::SetLibraryStates() {
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device_->SetRenderState(D3DRS_ALPHAREF, 0);
    device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_NOTEQUAL);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

// A float times 256 is exact in double, so the only rounding is nearbyint's, under the default
// rounding mode: 0.5 / 256 snaps to 0 and 1.5 / 256 to 2.
TSubPixelPoint SnapPoint(float x, float y) {
    return TSubPixelPoint{static_cast<int64_t>(std::nearbyint(static_cast<double>(x) * 256.0)),
                          static_cast<int64_t>(std::nearbyint(static_cast<double>(y) * 256.0))};
}

bool CentreCovered(const std::vector<TSubPixelPoint>& polygon, int32_t x, int32_t y) {
    const size_t n = polygon.size();
    // Orientation from the doubled signed area.
    int64_t area = 0;
    for (size_t i = 0; i < n; ++i) {
        const TSubPixelPoint& a = polygon[i];
        const TSubPixelPoint& b = polygon[(i + 1) % n];
        area += a.X * b.Y - b.X * a.Y;
    }
    // Also the exit for an empty polygon and for points all on one line, which cover nothing.
    if (area == 0) return false;
    // Pixel centres are whole coordinates, hence no half-pixel term. Widening before the
    // multiplication keeps it in 64 bits.
    const int64_t px = int64_t{x} * 256, py = int64_t{y} * 256;
    for (size_t i = 0; i < n; ++i) {
        TSubPixelPoint a = polygon[i];
        TSubPixelPoint b = polygon[(i + 1) % n];
        if (area < 0) std::swap(a, b);  // make the interior lie to the right, y down
        const int64_t dx = b.X - a.X, dy = b.Y - a.Y;
        // A repeated point gives an edge of no length, whose e is 0 and which is neither left nor
        // top; without this skip it would reject every pixel.
        if (dx == 0 && dy == 0) continue;
        // Positive e means the interior side of this edge. For the square (0,0) to (512,512),
        // pixel (0,0) has e = 0 on the top and left edges and is kept; pixel (2,0) has e = 0 on
        // the right edge, where dy = 512, and is rejected. Two polygons sharing an edge therefore
        // never both claim a pixel on it.
        const int64_t e = dx * (py - a.Y) - dy * (px - a.X);
        if (e > 0) continue;
        if (e < 0) return false;
        // On the edge: left edges (interior to the right) and top edges (interior below) keep it.
        const bool left = dy < 0;
        const bool top = dy == 0 && dx > 0;
        if (!left && !top) return false;
    }
    return true;
}

// Halves go up, unlike in SnapPoint: 51 / 2 = 25.5 gives 26. The denominator must not be zero.
uint32_t RoundDiv(uint64_t numerator, uint64_t denominator) {
    return static_cast<uint32_t>(
        std::lround(static_cast<double>(numerator) / static_cast<double>(denominator)));
}

// Factors are on a 0 to 255 scale, so a product with a channel still has to be divided by 255. An
// inverse is the complement: a = 64 gives 191 for D3DBLEND_INVSRCALPHA.
uint32_t BlendFactorValue(DWORD code, uint32_t s, uint32_t d, uint32_t a, uint32_t da) {
    switch (code) {
        case D3DBLEND_ZERO:
            return 0;
        case D3DBLEND_ONE:
            return 255;
        case D3DBLEND_DESTALPHA:
            return da;
        case D3DBLEND_INVDESTALPHA:
            return 255 - da;
        case D3DBLEND_SRCCOLOR:
            return s;
        case D3DBLEND_INVSRCCOLOR:
            return 255 - s;
        case D3DBLEND_SRCALPHA:
            return a;
        case D3DBLEND_INVSRCALPHA:
            return 255 - a;
        case D3DBLEND_DESTCOLOR:
            return d;
        default:
            return 255 - d;  // D3DBLEND_INVDESTCOLOR
    }
}

uint32_t TReadBack::Raw(int32_t x, int32_t y) const {
    // Rows have no padding, so Width alone gives the stride: at width 96 and 2 bytes per pixel,
    // (3, 2) starts at byte (2 * 96 + 3) * 2 = 390. Coordinates must lie inside the surface.
    const uint8_t* p = Bytes.data() + (static_cast<size_t>(y) * Width + x) * BytesPerPixel;
    // Starting from zero keeps the upper half clear when only two bytes are copied.
    uint32_t v = 0;
    std::memcpy(&v, p, static_cast<size_t>(BytesPerPixel));
    return v;
}

TReadBack ReadBack(IDirect3DDevice9* d, IDirect3DSurface9* target) {
    D3DSURFACE_DESC desc{};
    EXPECT_EQ(target->GetDesc(&desc), D3D_OK);
    ComRef<IDirect3DSurface9> copy;
    // GetRenderTargetData requires a system-memory destination of the same size and format as the
    // target, so both are taken from its description.
    EXPECT_EQ(d->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                             D3DPOOL_SYSTEMMEM, copy.Put(), nullptr),
              D3D_OK);
    EXPECT_EQ(d->GetRenderTargetData(target, copy.Get()), D3D_OK);
    TReadBack out;
    out.Width = static_cast<int32_t>(desc.Width);
    out.Height = static_cast<int32_t>(desc.Height);
    // Any format other than these two is taken as 16-bit, so a new 32-bit format must be added
    // here.
    out.BytesPerPixel = desc.Format == D3DFMT_X8R8G8B8 || desc.Format == D3DFMT_A8R8G8B8 ? 4 : 2;
    D3DLOCKED_RECT lr{};
    EXPECT_EQ(copy->LockRect(&lr, nullptr, 0), D3D_OK);
    // Dropping the pitch padding here is what lets Raw index by Width.
    const size_t row = static_cast<size_t>(out.Width) * out.BytesPerPixel;
    out.Bytes.resize(row * out.Height);
    for (int32_t y = 0; y < out.Height; ++y)
        std::memcpy(out.Bytes.data() + row * y, static_cast<uint8_t*>(lr.pBits) + lr.Pitch * y,
                    row);
    EXPECT_EQ(copy->UnlockRect(), D3D_OK);
    return out;
}

// Render targets must live in the default pool. The single level is the one LevelOf returns.
ComRef<IDirect3DTexture9> MakeTarget(IDirect3DDevice9* d, UINT w, UINT h, D3DFORMAT format) {
    ComRef<IDirect3DTexture9> t;
    EXPECT_EQ(
        d->CreateTexture(w, h, 1, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT, t.Put(), nullptr),
        D3D_OK);
    return t;
}

// GetSurfaceLevel adds a reference to the surface, which the returned ComRef holds.
ComRef<IDirect3DSurface9> LevelOf(IDirect3DTexture9* t) {
    ComRef<IDirect3DSurface9> s;
    EXPECT_EQ(t->GetSurfaceLevel(0, s.Put()), D3D_OK);
    return s;
}
