// pixman: per sprite one pixman_image_composite32 of the texture (a8r8g8b8, bilinear filter,
// affine transform from the sprite's quad) into an r5g6b5 image. Upright opaque sprites use
// PIXMAN_OP_SRC over the pixels whose centres the quad covers, with the texture's edge texels
// repeated; turned or blended ones PIXMAN_OP_OVER over the quad's bounding box, transparent
// outside the texture, Alpha through a solid mask. pixman cannot express Bright together with
// blending in one composite (the mask's colour would also scale the destination's share), so
// blended sprites are drawn at full brightness.
#include <pixman.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "bench_device.h"
#include "sprite_renderer.h"

namespace {

class TPixmanSprites final : public TSpriteRenderer {
  public:
    explicit TPixmanSprites(const TSpriteTexture& texture)
        : w_(texture.Width),
          h_(texture.Height),
          pixels_(static_cast<size_t>(kScreenW) * kScreenH),
          texels_(texture.Texels) {
        target_ =
            pixman_image_create_bits(PIXMAN_r5g6b5, kScreenW, kScreenH,
                                     reinterpret_cast<uint32_t*>(pixels_.data()), kScreenW * 2);
        tex_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, w_, h_, texels_.data(), w_ * 4);
        if (target_ == nullptr || tex_ == nullptr) throw std::runtime_error("pixman made no image");
        pixman_image_set_filter(tex_, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        for (size_t a = 0; a < alphas_.size(); ++a) {
            const auto v = static_cast<uint16_t>(a * 257);
            const pixman_color_t c{0, 0, 0, v};
            alphas_[a] = pixman_image_create_solid_fill(&c);
        }
    }
    ~TPixmanSprites() override {
        for (pixman_image_t* a : alphas_) pixman_image_unref(a);
        pixman_image_unref(tex_);
        pixman_image_unref(target_);
    }
    void Draw(const TSpriteList& list) override {
        const uint32_t bg = kSpriteBackground;
        const pixman_color_t background{static_cast<uint16_t>((bg >> 16 & 0xFF) * 257),
                                        static_cast<uint16_t>((bg >> 8 & 0xFF) * 257),
                                        static_cast<uint16_t>((bg & 0xFF) * 257), 0xFFFF};
        const pixman_box32_t screen{0, 0, kScreenW, kScreenH};
        pixman_image_fill_boxes(PIXMAN_OP_SRC, target_, &background, 1, &screen);
        for (const TSpriteDraw& s : list.Sprites) Composite(s, list.Blended, list.Additive);
    }
    TImage565 Image() const override {
        return {reinterpret_cast<const uint8_t*>(pixels_.data()), kScreenW * 2};
    }
    std::string Caveat(const TSpriteList& list) const override {
        for (const TSpriteDraw& s : list.Sprites)
            if ((list.Blended || list.Additive) && s.Bright != 255)
                return "pixman: Bright not drawn (no single composite blends with a tint)";
        return {};
    }

  private:
    // additive: PIXMAN_OP_ADD, the texel times the alpha mask added to the destination.
    void Composite(const TSpriteDraw& s, bool blended, bool additive) {
        const std::array<TFloatPoint, 4>& p = s.Corners;
        // Destination = P0 + u * (P1 - P0) / w + v * (P3 - P0) / h, in pixman's space where pixel
        // centres lie on halves (Direct3D's plus 0.5); pixman wants the inverse.
        const double ax = (p[1].X - p[0].X) / w_, ay = (p[1].Y - p[0].Y) / w_;
        const double bx = (p[3].X - p[0].X) / h_, by = (p[3].Y - p[0].Y) / h_;
        const double ox = p[0].X + 0.5, oy = p[0].Y + 0.5;
        const double det = ax * by - bx * ay;
        if (det == 0) return;
        const double ia = by / det, ib = -bx / det, ic = -ay / det, id = ax / det;
        pixman_transform_t t;
        pixman_transform_init_identity(&t);
        t.matrix[0][0] = pixman_double_to_fixed(ia);
        t.matrix[0][1] = pixman_double_to_fixed(ib);
        t.matrix[0][2] = pixman_double_to_fixed(-(ia * ox + ib * oy));
        t.matrix[1][0] = pixman_double_to_fixed(ic);
        t.matrix[1][1] = pixman_double_to_fixed(id);
        t.matrix[1][2] = pixman_double_to_fixed(-(ic * ox + id * oy));
        pixman_image_set_transform(tex_, &t);

        double x0 = p[0].X, x1 = x0, y0 = p[0].Y, y1 = y0;
        for (const TFloatPoint& q : p) {
            x0 = std::min<double>(x0, q.X);
            x1 = std::max<double>(x1, q.X);
            y0 = std::min<double>(y0, q.Y);
            y1 = std::max<double>(y1, q.Y);
        }
        const bool upright = s.Angle % 360 == 0 && !blended && !additive;
        // Upright: the pixels whose centres lie inside; else every pixel the quad touches.
        const auto left =
            static_cast<int32_t>(std::max(0.0, upright ? std::ceil(x0) : std::floor(x0 + 0.5)));
        const auto top =
            static_cast<int32_t>(std::max(0.0, upright ? std::ceil(y0) : std::floor(y0 + 0.5)));
        const auto right = static_cast<int32_t>(
            std::min<double>(kScreenW, upright ? std::ceil(x1) : std::ceil(x1 + 0.5)));
        const auto bottom = static_cast<int32_t>(
            std::min<double>(kScreenH, upright ? std::ceil(y1) : std::ceil(y1 + 0.5)));
        if (right <= left || bottom <= top) return;
        pixman_image_set_repeat(tex_, upright ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
        pixman_image_t* mask =
            (blended || additive) && s.Alpha < 255 ? alphas_[s.Alpha & 0xFF] : nullptr;
        const pixman_op_t op = additive ? PIXMAN_OP_ADD : upright ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
        pixman_image_composite32(op, tex_, mask, target_, left, top, 0, 0, left, top, right - left,
                                 bottom - top);
    }

    int32_t w_, h_;
    std::vector<uint16_t> pixels_;
    std::vector<uint32_t> texels_;
    pixman_image_t* target_ = nullptr;
    pixman_image_t* tex_ = nullptr;
    std::array<pixman_image_t*, 256> alphas_{};
};

}  // namespace

std::unique_ptr<TSpriteRenderer> MakePixmanSprites(const TSpriteTexture& texture) {
    return std::make_unique<TPixmanSprites>(texture);
}
