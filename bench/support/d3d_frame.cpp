#include "d3d_frame.h"

#include <cstring>
#include <stdexcept>

TD3DFrame::TD3DFrame(const TFrameScene& scene, int blendMode)
    : scene_(scene), window_(std::make_unique<TWindow>(RECT{0, 0, kScreenW, kScreenH})) {
    d3d_ = ComRef<IDirect3D9>::Attach(Direct3DCreate9(D3D_SDK_VERSION));
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = kScreenW;
    pp.BackBufferHeight = kScreenH;
    pp.BackBufferFormat = D3DFMT_R5G6B5;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.Windowed = FALSE;
    pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    if (!d3d_ ||
        FAILED(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_.get(),
                                  D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, device_.Put())))
        throw std::runtime_error("no software Direct3D device");
    IDirect3DDevice9* d = device_.Get();
    d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d->SetRenderState(D3DRS_ALPHAREF, 0);
    d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_NOTEQUAL);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, blendMode == 2 ? TRUE : FALSE);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, blendMode == 1 ? TRUE : FALSE);

    if (FAILED(d->CreateTexture(kSheetTexW, kSheetTexH, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                sheet_.Put(), nullptr)))
        throw std::runtime_error("no texture");
    const std::vector<uint32_t> texels = MakeTileSheetTexels();
    D3DLOCKED_RECT lr;
    sheet_->LockRect(0, &lr, nullptr, 0);
    for (int32_t y = 0; y < kSheetTexH; ++y)
        std::memcpy(static_cast<uint8_t*>(lr.pBits) + static_cast<size_t>(y) * lr.Pitch,
                    texels.data() + static_cast<size_t>(y) * kSheetTexW, kSheetTexW * 4);
    sheet_->UnlockRect(0);
}

void TD3DFrame::Draw() {
    IDirect3DDevice9* d = device_.Get();
    IDirect3DBaseTexture9* bound = nullptr;
    d->SetTexture(0, nullptr);
    d->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    d->BeginScene();
    constexpr float kDu = static_cast<float>(kCell) / kSheetTexW;
    constexpr float kDv = static_cast<float>(kCell) / kSheetTexH;
    for (const TFrameOp& op : scene_.Ops) {
        if (op.IsSprite) {
            const float l = static_cast<float>(op.X) - 0.5f, t = static_cast<float>(op.Y) - 0.5f;
            const float r = l + kCell, b = t + kCell;
            const float u0 = static_cast<float>(op.SrcX) / kSheetTexW;
            const float v0 = static_cast<float>(op.SrcY) / kSheetTexH;
            const TTexColorVertex v[4] = {{l, t, 0, 1, 0xFFFFFFFFu, u0, v0},
                                          {r, t, 0, 1, 0xFFFFFFFFu, u0 + kDu, v0},
                                          {r, b, 0, 1, 0xFFFFFFFFu, u0 + kDu, v0 + kDv},
                                          {l, b, 0, 1, 0xFFFFFFFFu, u0, v0 + kDv}};
            if (bound != sheet_.Get()) {
                d->SetTexture(0, sheet_.Get());
                bound = sheet_.Get();
            }
            d->SetFVF(FVF_TEXCOLORVERTEX);
            d->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(TTexColorVertex));
        } else {
            TColorVertex v[4];
            for (int i = 0; i < 4; ++i)
                v[i] = {op.Points[i].X, op.Points[i].Y, 0.5f, 1.0f, op.Color};
            if (bound != nullptr) {
                d->SetTexture(0, nullptr);
                bound = nullptr;
            }
            d->SetFVF(FVF_COLORVERTEX);
            d->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(TColorVertex));
        }
    }
    d->EndScene();
}

TSoftwareBackBuffer TD3DFrame::BackBuffer() const {
    TSoftwareBackBuffer b;
    GetSoftwareBackBuffer(device_.Get(), &b);
    return b;
}
