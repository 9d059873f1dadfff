// llvmpipe through OSMesa: textured quads with GL_LINEAR filtering, GL_MODULATE by the vertex
// colour (Bright, Bright, Bright, Alpha), alpha blending for blended lists, glFinish at the end of
// the frame. The sprites of a frame go in one glDrawElements with a colour per vertex, as a sprite
// batcher draws them (SPRITE_GL_DRAWS=per-sprite: one glDrawArrays per sprite after glColor4ub,
// each a change of state). The target is OSMesa's 5-6-5 format when it takes it (unless
// SPRITE_GL_TARGET=rgba), else RGBA converted to R5G6B5 for the comparison only (outside the
// drawing).
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/osmesa.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_device.h"
#include "sprite_renderer.h"

namespace {

std::string gDescription;

class TGlSprites final : public TSpriteRenderer {
  public:
    explicit TGlSprites(const TSpriteTexture& texture) {
        const char* draws = std::getenv("SPRITE_GL_DRAWS");
        perSprite_ = draws != nullptr && std::string(draws) == "per-sprite";
        const char* target = std::getenv("SPRITE_GL_TARGET");
        const bool askRgba = target != nullptr && std::string(target) == "rgba";
        ctx_ = askRgba ? nullptr : OSMesaCreateContextExt(OSMESA_RGB_565, 0, 0, 0, nullptr);
        if (ctx_ != nullptr && OSMesaMakeCurrent(ctx_, pixels565_.data(), GL_UNSIGNED_SHORT_5_6_5,
                                                 kScreenW, kScreenH)) {
            rgba_ = false;
        } else {
            if (ctx_ != nullptr) OSMesaDestroyContext(ctx_);
            ctx_ = OSMesaCreateContextExt(OSMESA_RGBA, 0, 0, 0, nullptr);
            rgbaPixels_.resize(static_cast<size_t>(kScreenW) * kScreenH);
            if (ctx_ == nullptr ||
                !OSMesaMakeCurrent(ctx_, rgbaPixels_.data(), GL_UNSIGNED_BYTE, kScreenW, kScreenH))
                throw std::runtime_error("OSMesa made no context");
            rgba_ = true;
        }
        OSMesaPixelStore(OSMESA_Y_UP, 0);  // row 0 of the buffer is the top of the screen
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        gDescription = std::string(renderer ? renderer : "?") +
                       (!rgba_    ? ", 5-6-5 target"
                        : askRgba ? ", RGBA target"
                                  : ", RGBA target (5-6-5 refused)") +
                       (perSprite_ ? ", one draw per sprite" : ", one draw per frame");

        glViewport(0, 0, kScreenW, kScreenH);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kScreenW, kScreenH, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_DITHER);
        glGenTextures(1, &tex_);
        glBindTexture(GL_TEXTURE_2D, tex_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);  // as Direct3D's default
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width, texture.Height, 0, GL_BGRA,
                     GL_UNSIGNED_BYTE, texture.Texels.data());
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnable(GL_TEXTURE_2D);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        const uint32_t bg = kSpriteBackground;
        glClearColor((bg >> 16 & 0xFF) / 255.0f, (bg >> 8 & 0xFF) / 255.0f, (bg & 0xFF) / 255.0f,
                     1.0f);
    }
    ~TGlSprites() override {
        glDeleteTextures(1, &tex_);
        OSMesaDestroyContext(ctx_);
    }
    void Draw(const TSpriteList& list) override {
        if (rgba_)
            OSMesaMakeCurrent(ctx_, rgbaPixels_.data(), GL_UNSIGNED_BYTE, kScreenW, kScreenH);
        else
            OSMesaMakeCurrent(ctx_, pixels565_.data(), GL_UNSIGNED_SHORT_5_6_5, kScreenW, kScreenH);
        // OpenGL's pixel centres lie on halves: Direct3D's positions plus 0.5.
        positions_.clear();
        for (const TSpriteDraw& s : list.Sprites)
            for (const TFloatPoint& p : s.Corners) {
                positions_.push_back(p.X + 0.5f);
                positions_.push_back(p.Y + 0.5f);
            }
        texCoords_.clear();
        colors_.clear();
        indices_.clear();
        static constexpr float kCorners[8] = {0, 0, 1, 0, 1, 1, 0, 1};
        for (size_t i = 0; i < list.Sprites.size(); ++i) {
            texCoords_.insert(texCoords_.end(), std::begin(kCorners), std::end(kCorners));
            const TSpriteDraw& s = list.Sprites[i];
            const uint32_t a =
                list.Blended || list.Additive ? static_cast<uint32_t>(s.Alpha) : 255u;
            const auto b = static_cast<uint32_t>(s.Bright);
            colors_.insert(colors_.end(), 4, b | b << 8 | b << 16 | a << 24);  // bytes R, G, B, A
            // The fan's two triangles, as ours draws them.
            const auto v = static_cast<GLuint>(4 * i);
            indices_.insert(indices_.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
        }
        glVertexPointer(2, GL_FLOAT, 0, positions_.data());
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords_.data());
        glBlendFunc(GL_SRC_ALPHA, list.Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        if (list.Blended || list.Additive)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        glClear(GL_COLOR_BUFFER_BIT);
        if (perSprite_) {
            glDisableClientState(GL_COLOR_ARRAY);
            GLint first = 0;
            for (const TSpriteDraw& s : list.Sprites) {
                glColor4ub(static_cast<GLubyte>(s.Bright), static_cast<GLubyte>(s.Bright),
                           static_cast<GLubyte>(s.Bright),
                           static_cast<GLubyte>(list.Blended || list.Additive ? s.Alpha : 255));
                glDrawArrays(GL_TRIANGLE_FAN, first, 4);
                first += 4;
            }
        } else {
            // As a sprite batcher draws: every sprite of the frame in one call, its colour per
            // vertex.
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors_.data());
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT,
                           indices_.data());
        }
        glFinish();
    }
    TImage565 Image() const override {
        if (rgba_) {
            for (size_t i = 0; i < rgbaPixels_.size(); ++i) {
                const uint32_t v = rgbaPixels_[i];  // bytes R, G, B, A
                pixels565_[i] = static_cast<uint16_t>(
                    ((v & 0xFF) >> 3) << 11 | ((v >> 8 & 0xFF) >> 2) << 5 | (v >> 16 & 0xFF) >> 3);
            }
        }
        return {reinterpret_cast<const uint8_t*>(pixels565_.data()), kScreenW * 2};
    }

  private:
    OSMesaContext ctx_ = nullptr;
    bool rgba_ = false;
    mutable std::vector<uint16_t> pixels565_ =
        std::vector<uint16_t>(static_cast<size_t>(kScreenW) * kScreenH);
    std::vector<uint32_t> rgbaPixels_;
    GLuint tex_ = 0;
    bool perSprite_ = false;
    std::vector<float> positions_, texCoords_;
    std::vector<uint32_t> colors_;
    std::vector<GLuint> indices_;
};

}  // namespace

std::unique_ptr<TSpriteRenderer> MakeGlSprites(const TSpriteTexture& texture) {
    return std::make_unique<TGlSprites>(texture);
}

std::string GlRendererDescription() {
    return gDescription;
}
