// SDL2's software renderer: SDL_RenderCopyExF of the whole texture into an RGB565 surface with
// linear scale quality, the destination rectangle and angle taken from the sprite's quad.
#include <SDL.h>

#include <cmath>
#include <stdexcept>

#include "bench_device.h"
#include "sprite_renderer.h"

namespace {

constexpr double kDegrees = 57.295779513082320876798;

class TSdlSprites final : public TSpriteRenderer {
  public:
    explicit TSdlSprites(const TSpriteTexture& texture) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        target_ = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 16, SDL_PIXELFORMAT_RGB565);
        if (target_ == nullptr) throw std::runtime_error(SDL_GetError());
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        if (renderer_ == nullptr) throw std::runtime_error(SDL_GetError());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint32_t*>(texture.Texels.data()), texture.Width, texture.Height, 32,
            texture.Width * 4, SDL_PIXELFORMAT_ARGB8888);
        tex_ = s == nullptr ? nullptr : SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
        if (tex_ == nullptr) throw std::runtime_error(SDL_GetError());
        SDL_SetTextureScaleMode(tex_, SDL_ScaleModeLinear);
    }
    ~TSdlSprites() override {
        SDL_DestroyTexture(tex_);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
    }
    void Draw(const TSpriteList& list) override {
        const uint32_t bg = kSpriteBackground;
        SDL_SetRenderDrawColor(renderer_, (bg >> 16) & 0xFF, (bg >> 8) & 0xFF, bg & 0xFF, 0xFF);
        SDL_RenderClear(renderer_);
        for (const TSpriteDraw& s : list.Sprites) {
            const std::array<TFloatPoint, 4>& p = s.Corners;
            // The quad as a rectangle of its own size about its centre, turned clockwise (screen
            // Y grows downwards); SDL's pixel edges lie half a pixel before Direct3D's centres.
            const double cx = (p[0].X + p[1].X + p[2].X + p[3].X) / 4.0 + 0.5;
            const double cy = (p[0].Y + p[1].Y + p[2].Y + p[3].Y) / 4.0 + 0.5;
            const double w = std::hypot(p[1].X - p[0].X, p[1].Y - p[0].Y);
            const double h = std::hypot(p[3].X - p[0].X, p[3].Y - p[0].Y);
            const double angle = std::atan2(p[1].Y - p[0].Y, p[1].X - p[0].X) * kDegrees;
            const SDL_FRect dst{static_cast<float>(cx - w / 2), static_cast<float>(cy - h / 2),
                                static_cast<float>(w), static_cast<float>(h)};
            // Turned sprites leave their corners to the blend: SDL's rotated copy is transparent
            // there.
            SDL_SetTextureBlendMode(tex_, list.Additive ? SDL_BLENDMODE_ADD
                                          : list.Blended || s.Angle % 360 != 0
                                              ? SDL_BLENDMODE_BLEND
                                              : SDL_BLENDMODE_NONE);
            SDL_SetTextureColorMod(tex_, static_cast<Uint8>(s.Bright), static_cast<Uint8>(s.Bright),
                                   static_cast<Uint8>(s.Bright));
            SDL_SetTextureAlphaMod(
                tex_, static_cast<Uint8>(list.Blended || list.Additive ? s.Alpha : 255));
            SDL_RenderCopyExF(renderer_, tex_, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(renderer_);
    }
    TImage565 Image() const override {
        return {static_cast<const uint8_t*>(target_->pixels), target_->pitch};
    }

  private:
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* tex_ = nullptr;
};

}  // namespace

std::unique_ptr<TSpriteRenderer> MakeSdlSprites(const TSpriteTexture& texture) {
    return std::make_unique<TSdlSprites>(texture);
}
