// TGameDevice: lines, polylines and rectangle outlines, as Direct3D 9 line lists and strips of
// colour vertices through pixel centres.
#include <vector>

#include "gfx/game_device.h"

namespace {

// Z of line vertices; no depth buffer exists, so Z never decides visibility.
constexpr float kLineZ = 0.5f;

TColorVertex Vertex(float X, float Y, TArgb Color) {
    return TColorVertex{X, Y, kLineZ, 1.0f, Color};
}

}  // namespace

bool TGameDevice::DrawColorLines(D3DPRIMITIVETYPE Type, UINT Count, const TColorVertex* Vertices,
                                 bool WithLastPixel) {
    IDirect3DDevice9* d = Direct3DDevice();
    if (d == nullptr) return false;
    // LASTPIXEL is TRUE, Direct3D's default, between draws.
    if (!WithLastPixel) d->SetRenderState(D3DRS_LASTPIXEL, FALSE);
    BindTexture(0, nullptr);
    d->SetFVF(FVF_COLORVERTEX);
    const bool drawn = d->DrawPrimitiveUP(Type, Count, Vertices, sizeof(TColorVertex)) == D3D_OK;
    if (!WithLastPixel) d->SetRenderState(D3DRS_LASTPIXEL, TRUE);
    return drawn;
}

bool TGameDevice::DrawLine(float X0, float Y0, float X1, float Y1, TArgb Color0, TArgb Color1) {
    const TColorVertex v[2] = {Vertex(X0, Y0, Color0), Vertex(X1, Y1, Color1)};
    return DrawColorLines(D3DPT_LINELIST, 1, v, true);
}

bool TGameDevice::DrawLines(std::span<const TColorPoint> Points) {
    if (Points.size() < 2 || Direct3DDevice() == nullptr) return false;
    std::vector<TColorVertex> v;
    v.reserve(Points.size());
    for (const TColorPoint& p : Points) v.push_back(Vertex(p.X, p.Y, p.Color));
    return DrawColorLines(D3DPT_LINESTRIP, static_cast<UINT>(v.size() - 1), v.data(), true);
}

bool TGameDevice::DrawRectOutline(int32_t X, int32_t Y, int32_t W, int32_t H, TArgb TopLeft,
                                  TArgb TopRight, TArgb BottomRight, TArgb BottomLeft) {
    if (W <= 0 || H <= 0 || Direct3DDevice() == nullptr) return false;
    const auto left = static_cast<float>(X), top = static_cast<float>(Y);
    const auto right = static_cast<float>(static_cast<int64_t>(X) + W - 1);
    const auto bottom = static_cast<float>(static_cast<int64_t>(Y) + H - 1);
    // One row or column: a line with both ends lit.
    if (W == 1 || H == 1)
        return DrawLine(left, top, right, bottom, TopLeft, W == 1 ? BottomLeft : TopRight);
    // A closed strip without the last pixel: each corner is lit once, by the side leaving it.
    const TColorVertex v[5] = {Vertex(left, top, TopLeft), Vertex(right, top, TopRight),
                               Vertex(right, bottom, BottomRight), Vertex(left, bottom, BottomLeft),
                               Vertex(left, top, TopLeft)};
    return DrawColorLines(D3DPT_LINESTRIP, 4, v, false);
}
