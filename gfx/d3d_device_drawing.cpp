// TD3DDevice: the drawing operations. Each builds its vertices in a fixed local array and hands
// them to Direct3D in one call.
#include <array>
#include <cstddef>

#include "gfx/d3d_device.h"
#include "gfx/d3d_device_sprite.h"
#include "platform/numbers/extended.h"
#include "platform/numbers/wrapping.h"

namespace {

// A polygon has at most this many points.
constexpr int32_t kMaxPolygonPoints = 100;

// Z of the vertices each operation builds; no depth buffer exists, so Z never decides visibility.
constexpr float kPolygonZ = 0.5f;
constexpr float kTextureZ = 1.0f;
constexpr float kSpriteZ = 0.0f;

// The image rectangle of a texture record in texture coordinates, against the allocated size.
struct TSourceRect {
    float U0, V0, DU, DV;
};

TSourceRect SourceRect(const TTextureInfo& Tex, int32_t SrcX, int32_t SrcY, int32_t W, int32_t H) {
    const int32_t tw = Tex.TexWidth;
    const int32_t th = Tex.TexHeight;
    return TSourceRect{ext::QuotientToFloat(SrcX, tw), ext::QuotientToFloat(SrcY, th),
                       ext::QuotientToFloat(W, tw), ext::QuotientToFloat(H, th)};
}

// X - 0.5: positions of the quads the device builds name pixel centres.
float PixelEdge(int32_t v) {
    return static_cast<float>(static_cast<double>(v) - 0.5);  // exact in double
}

float Sum(float a, float b) {
    return ext::SumToFloat(a, b);
}

}  // namespace

bool TD3DDevice::ClearRect(TArgb Color, int32_t X, int32_t Y, int32_t W, int32_t H) {
    if (!D3DDevice) return false;
    const D3DRECT rect{X, Y, WrapAdd(X, W), WrapAdd(Y, H)};
    return D3DDevice->Clear(1, &rect, D3DCLEAR_TARGET, Color, 1.0f, 0) == D3D_OK;
}

bool TD3DDevice::FillPolygon(TArgb Color, std::span<const TFloatPoint> Points, int32_t Count) {
    // Fewer than three points make no triangle; more than the array or the caller holds would be
    // read from beyond them.
    if (!D3DDevice || Count < 3 || Count > kMaxPolygonPoints ||
        static_cast<size_t>(Count) > Points.size()) {
        return false;
    }
    std::array<TColorVertex, kMaxPolygonPoints> v;
    for (int32_t i = 0; i < Count; ++i) {
        v[i] = TColorVertex{Points[i].X, Points[i].Y, kPolygonZ, 1.0f, Color};
    }
    BindTexture(0, nullptr);
    D3DDevice->SetFVF(FVF_COLORVERTEX);
    return D3DDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, static_cast<UINT>(Count - 2), v.data(),
                                      sizeof(TColorVertex)) == D3D_OK;
}

namespace {

// Binds, sets the format and draws a caller's fan; fewer than three vertices make no triangle
// and are not drawn.
template <class Vertex>
void DrawFan(TD3DDevice& device, IDirect3DDevice9& d3dDevice, const TTextureInfo& Tex, DWORD Fvf,
             std::span<const Vertex> Vertices) {
    device.BindTexture(0, Tex.Texture.Get());
    d3dDevice.SetFVF(Fvf);
    if (Vertices.size() < 3) return;
    d3dDevice.DrawPrimitiveUP(D3DPT_TRIANGLEFAN, static_cast<UINT>(Vertices.size() - 2),
                              Vertices.data(), sizeof(Vertex));
}

}  // namespace

bool TD3DDevice::DrawTexFan(PTextureInfo Tex, std::span<const TTexVertex> Vertices) {
    if (Tex == nullptr || !D3DDevice) return false;
    DrawFan(*this, *D3DDevice.Get(), *Tex, FVF_TEXVERTEX, Vertices);
    return true;
}

bool TD3DDevice::DrawTexColorFan(PTextureInfo Tex, std::span<const TTexColorVertex> Vertices) {
    if (Tex == nullptr || !D3DDevice) return false;
    DrawFan(*this, *D3DDevice.Get(), *Tex, FVF_TEXCOLORVERTEX, Vertices);
    return true;
}

bool TD3DDevice::DrawTexture(int32_t X, int32_t Y, PTextureInfo Tex, int32_t SrcX, int32_t SrcY,
                             int32_t W, int32_t H) {
    if (Tex == nullptr || !D3DDevice) return false;
    if (W == 0) W = Tex->Width;
    if (H == 0) H = Tex->Height;
    float Left = PixelEdge(X);
    float Top = PixelEdge(Y);
    const auto FW = static_cast<float>(W);
    const auto FH = static_cast<float>(H);
    const TSourceRect s = SourceRect(*Tex, SrcX, SrcY, W, H);
    if (Centered == 1) {
        Left = ext::SumToFloat(Left, -static_cast<double>(FW) / 2);
        Top = ext::SumToFloat(Top, -static_cast<double>(FH) / 2);
    }
    const float right = Sum(Left, FW);
    const float bottom = Sum(Top, FH);
    const float u1 = Sum(s.U0, s.DU);
    const float v1 = Sum(s.V0, s.DV);
    const TTexVertex v[4] = {
        {Left, Top, kTextureZ, 1.0f, s.U0, s.V0},
        {right, Top, kTextureZ, 1.0f, u1, s.V0},
        {right, bottom, kTextureZ, 1.0f, u1, v1},
        {Left, bottom, kTextureZ, 1.0f, s.U0, v1},
    };
    BindTexture(0, Tex->Texture.Get());
    D3DDevice->SetFVF(FVF_TEXVERTEX);
    D3DDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(TTexVertex));
    return true;
}

bool TD3DDevice::DrawSprite(int32_t X, int32_t Y, PTextureInfo Tex, int32_t SrcX, int32_t SrcY,
                            int32_t W, int32_t H, int32_t Alpha, int32_t Bright, int32_t Angle,
                            int32_t Scale) {
    if (Tex == nullptr || !D3DDevice) return false;
    if (W == 0) W = Tex->Width;
    if (H == 0) H = Tex->Height;
    const TSourceRect s = SourceRect(*Tex, SrcX, SrcY, W, H);
    // Alpha in the top byte, Bright in red, green and blue; the inputs are not masked.
    const uint32_t a = static_cast<uint32_t>(Alpha);
    const uint32_t b = static_cast<uint32_t>(Bright);
    const TArgb Color = a << 24 | b << 16 | b << 8 | b;
    const std::array<TFloatPoint, 4> P =
        SpriteCorners(PixelEdge(X), PixelEdge(Y), static_cast<float>(W), static_cast<float>(H),
                      Centered, Angle, Scale);
    const float u1 = Sum(s.U0, s.DU);
    const float v1 = Sum(s.V0, s.DV);
    const TTexColorVertex v[4] = {
        {P[0].X, P[0].Y, kSpriteZ, 1.0f, Color, s.U0, s.V0},
        {P[1].X, P[1].Y, kSpriteZ, 1.0f, Color, u1, s.V0},
        {P[2].X, P[2].Y, kSpriteZ, 1.0f, Color, u1, v1},
        {P[3].X, P[3].Y, kSpriteZ, 1.0f, Color, s.U0, v1},
    };
    BindTexture(0, Tex->Texture.Get());
    D3DDevice->SetFVF(FVF_TEXCOLORVERTEX);
    D3DDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(TTexColorVertex));
    return true;
}
