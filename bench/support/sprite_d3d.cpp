// Ours: DrawSprite through the library's TGameDevice, centred, on the software Direct3D 9; into the
// back buffer, or (to count the render-target routines) into a target of the frame's size, in the
// back buffer's format or one that keeps alpha.
#include "bench_device.h"
#include "sprite_renderer.h"

namespace {

class TD3DSprites final : public TSpriteRenderer {
  public:
    TD3DSprites(const TSpriteTexture& texture, TSpriteTarget target)
        : w_(texture.Width),
          h_(texture.Height),
          tex_(device_.MakeTexture(texture.Width, texture.Height, texture.Texels.data())) {
        device_.Gfx().SetCentered(1);
        if (target != TSpriteTarget::BackBuffer) {
            const TSoftwareBackBuffer b = device_.BackBuffer();
            target_ = device_.Gfx().CreateRenderTarget(b.Width, b.Height,
                                                       target == TSpriteTarget::AlphaTarget);
        }
    }
    ~TD3DSprites() override {
        if (target_ != nullptr) device_.Gfx().FreeTexture(target_);
    }
    void Draw(const TSpriteList& list) override {
        TGameDevice& d = device_.Gfx();
        if (target_ != nullptr) d.SetRenderTarget(target_);
        d.SetBlend(list.Additive  ? TBlendKind::Additive
                   : list.Blended ? TBlendKind::Alpha
                                  : TBlendKind::Opaque);
        d.Clear(kSpriteBackground);
        d.BeginScene();
        for (const TSpriteDraw& s : list.Sprites)
            d.DrawSprite(s.X, s.Y, tex_, 0, 0, w_, h_, s.Alpha, s.Bright, s.Angle, s.Scale);
        d.EndScene();
        // The frame is done when it can be read, as the peers finish theirs: a large frame is
        // held until then and drawn in bands (a target's until it is left).
        if (target_ != nullptr) d.SetRenderTarget(nullptr);
        device_.BackBuffer();
    }
    TImage565 Image() const override {
        const TSoftwareBackBuffer b = device_.BackBuffer();
        return {b.Pixels, b.Pitch};
    }
    uint64_t DrawnPixels() const override { return device_.Stats().DrawnPixels(); }
    bool SetBandThreads(int32_t threads) override {
        return SetSoftwareBandCount(device_.D3D(), threads);
    }
    std::vector<TSoftwareBandShare> BandShares() const override {
        std::vector<TSoftwareBandShare> shares;
        GetSoftwareBandShares(device_.D3D(), &shares);
        return shares;
    }

  private:
    TBenchDevice device_;
    int32_t w_, h_;
    PTextureInfo tex_;
    PTextureInfo target_ = nullptr;
};

}  // namespace

std::unique_ptr<TSpriteRenderer> MakeD3DSprites(const TSpriteTexture& texture,
                                                TSpriteTarget target) {
    return std::make_unique<TD3DSprites>(texture, target);
}
