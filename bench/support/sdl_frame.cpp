/*
 * Draws the recorded frame with SDL's software renderer straight into a 16-bit surface. The
 * constructor creates the surface, the renderer and the sheet's texture, and refuses scenes
 * holding operations that Draw would render differently, so Draw itself tests nothing. Draw copies
 * sprites unchanged and clips each polygon against the four screen sides before handing it over as
 * a triangle fan.
 */
#include "sdl_frame.h"

#include <stdexcept>
#include <vector>

namespace {

// Keeps the part of polygon in[0..n) where sign * coordinate <= limit; returns the new count.
int ClipPolygon(const SDL_FPoint* in, int n, SDL_FPoint* out, bool useY, float sign, float limit) {
    // Walks the edges p to q, keeping p when it is inside and adding the crossing point when the
    // edge changes side. With limit 640, an edge from x = 600 to x = 680 crosses at t = 40 / 80 =
    // 0.5. in and out must be different arrays; n = 0 returns 0.
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const SDL_FPoint& p = in[i];
        const SDL_FPoint& q = in[(i + 1) % n];
        const float pv = sign * (useY ? p.y : p.x), qv = sign * (useY ? q.y : q.x);
        if (pv <= limit) out[m++] = p;
        if ((pv <= limit) != (qv <= limit)) {
            const float t = (limit - pv) / (qv - pv);
            // The clipped coordinate is set to the limit itself, not interpolated, so rounding
            // cannot leave it outside. As sign is 1 or -1, sign * limit turns the limit back into
            // a coordinate.
            out[m++] = useY ? SDL_FPoint{p.x + t * (q.x - p.x), sign * limit}
                            : SDL_FPoint{sign * limit, p.y + t * (q.y - p.y)};
        }
    }
    return m;
}

}  // namespace

TSdlFrame::TSdlFrame(const TFrameScene& scene) : scene_(scene) {
    target_ = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 16, SDL_PIXELFORMAT_RGB565);
    if (target_ == nullptr) throw std::runtime_error(SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    if (renderer_ == nullptr) throw std::runtime_error(SDL_GetError());
    for (const TFrameOp& op : scene.Ops) {
        if (op.IsSprite &&
            (op.Angle != 0 || op.Scale != 100 || op.Alpha != 255 || op.Bright != 255))
            throw std::runtime_error("the SDL2 frame draws only upright, unscaled, opaque sprites");
        // Draw's fixed arrays rest on this bound: a convex quad gains at most one point per screen
        // side, 4 + 4 = 8 points, which make 6 triangles or 18 indices.
        if (!op.IsSprite && op.Points.size() > 4)
            throw std::runtime_error("the SDL2 frame clips polygons of at most four points");
    }
    // This surface only borrows the scene's texels. The texture gets its own copy, so the surface
    // can be freed right after.
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(scene.Texels.data()), scene.TexW, scene.TexH, 32, scene.TexW * 4,
        SDL_PIXELFORMAT_ARGB8888);
    sheet_ = SDL_CreateTextureFromSurface(renderer_, sheet);
    SDL_FreeSurface(sheet);
    if (sheet_ == nullptr) throw std::runtime_error(SDL_GetError());
    SDL_SetTextureBlendMode(sheet_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
}

TSdlFrame::~TSdlFrame() {
    // The texture belongs to the renderer and the renderer draws into the surface, so they go in
    // this order.
    SDL_DestroyTexture(sheet_);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(target_);
}

void TSdlFrame::Draw() {
    const uint32_t bg = scene_.Background;
    SDL_SetRenderDrawColor(renderer_, (bg >> 16) & 0xFF, (bg >> 8) & 0xFF, bg & 0xFF, 0xFF);
    SDL_RenderClear(renderer_);
    for (const TFrameOp& op : scene_.Ops) {
        if (op.IsSprite) {
            const SDL_Rect src{op.SrcX, op.SrcY, op.W, op.H};
            const SDL_Rect dst{op.X, op.Y, op.W, op.H};
            SDL_RenderCopy(renderer_, sheet_, &src, &dst);
            continue;
        }
        SDL_FPoint a[8], b[8];
        const int points = static_cast<int>(op.Points.size());
        for (int i = 0; i < points; ++i) a[i] = {op.Points[i].X, op.Points[i].Y};
        // Right, left, bottom, top. Sign -1 with limit 0 keeps -x <= 0, that is x >= 0. The
        // buffers swap roles at each step and the result ends in a.
        int n = ClipPolygon(a, points, b, false, 1.0f, static_cast<float>(kScreenW));
        n = ClipPolygon(b, n, a, false, -1.0f, 0.0f);
        n = ClipPolygon(a, n, b, true, 1.0f, static_cast<float>(kScreenH));
        n = ClipPolygon(b, n, a, true, -1.0f, 0.0f);
        if (n < 3) continue;
        const SDL_Color c{static_cast<Uint8>(op.Color >> 16), static_cast<Uint8>(op.Color >> 8),
                          static_cast<Uint8>(op.Color), static_cast<Uint8>(op.Color >> 24)};
        SDL_Vertex v[8];
        int indices[18];
        for (int i = 0; i < n; ++i) v[i] = SDL_Vertex{a[i], c, SDL_FPoint{0, 0}};
        // A fan around point 0: five points give 0 1 2, 0 2 3 and 0 3 4.
        for (int i = 0; i + 2 < n; ++i) {
            indices[3 * i] = 0;
            indices[3 * i + 1] = i + 1;
            indices[3 * i + 2] = i + 2;
        }
        SDL_RenderGeometry(renderer_, nullptr, v, n, indices, 3 * (n - 2));
    }
    // SDL queues render commands; the flush makes the pixels land in the surface before Draw
    // returns.
    SDL_RenderFlush(renderer_);
}
