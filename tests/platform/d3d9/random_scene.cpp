/*
 * Turns a stream of random numbers into drawing work for comparing two renderers: device states, a
 * texture, and vertices with their primitive type. States are only collected as key and value
 * lists, so Apply can set the same ones on several devices, and LayOut packs a draw's vertices
 * into the bytes that a user-pointer draw call takes. RandomStates and RandomDraw range widely,
 * while SpanStates and RandomSprite keep to plainer stage setups and rotated rectangles. The
 * choices come from the scene's one generator, so adding, removing or reordering a random call
 * changes what every later call yields for the same seed.
 */
#include "random_scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

TStates RandomStates(TRandomScene& r) {
    TStates s;
    const DWORD blends[] = {D3DBLEND_ZERO,        D3DBLEND_ONE,          D3DBLEND_SRCCOLOR,
                            D3DBLEND_INVSRCCOLOR, D3DBLEND_SRCALPHA,     D3DBLEND_INVSRCALPHA,
                            D3DBLEND_DESTALPHA,   D3DBLEND_INVDESTALPHA, D3DBLEND_DESTCOLOR,
                            D3DBLEND_INVDESTCOLOR};
    // Mode 0 has neither blending nor alpha test, 1 the test alone, 2 blending alone, and 3
    // switches each on or off by itself.
    const int mode = r.Int(0, 3);  // the library's three modes, or anything
    s.render.push_back({D3DRS_ALPHABLENDENABLE, mode == 2 || (mode == 3 && r.Chance(50))});
    s.render.push_back({D3DRS_ALPHATESTENABLE, mode == 1 || (mode == 3 && r.Chance(50))});
    // The chance is rolled only in mode 3, because the or stops early in the other modes.
    const bool libraryBlend = mode != 3 || r.Chance(30);
    s.render.push_back({D3DRS_SRCBLEND, libraryBlend ? D3DBLEND_SRCALPHA : blends[r.Int(0, 9)]});
    s.render.push_back(
        {D3DRS_DESTBLEND, libraryBlend ? D3DBLEND_INVSRCALPHA : blends[r.Int(0, 9)]});
    s.render.push_back({D3DRS_ALPHAFUNC, mode == 3 ? static_cast<DWORD>(r.Int(1, 8))
                                                   : static_cast<DWORD>(D3DCMP_NOTEQUAL)});
    // The list is built before one entry is picked, so the inner random call is spent even when a
    // fixed reference value wins.
    s.render.push_back(
        {D3DRS_ALPHAREF, r.Pick<DWORD>({0, 0, 1, 128, 255, static_cast<DWORD>(r.Int(0, 255))})});
    s.render.push_back({D3DRS_CULLMODE, r.Chance(80) ? D3DCULL_NONE : r.Pick<DWORD>({2, 3})});
    s.render.push_back({D3DRS_SHADEMODE, r.Chance(85) ? D3DSHADE_GOURAUD : D3DSHADE_FLAT});
    const auto factor = static_cast<DWORD>(r.Rng()());
    s.render.push_back({D3DRS_TEXTUREFACTOR, factor});
    // Any blend operation now and then, or a code without a meaning (drawn as ADD); taken from
    // the factor's top bits, so the scenes draw on as they did before the operation was chosen.
    const DWORD top = factor >> 28;
    // Top runs from 0 to 15. Below 6 it gives ADD; 7 gives 1 + 1 = 2, SUBTRACT; 11 gives 1 + 5 =
    // 6, the code without a meaning; 12 wraps round to 1, ADD again.
    s.render.push_back({D3DRS_BLENDOP, libraryBlend || top < 6 ? static_cast<DWORD>(D3DBLENDOP_ADD)
                                                               : 1 + top % 6});

    const bool libraryStage = r.Chance(70);
    // Complement and alpha replicate are rolled separately, so an argument can carry both flags at
    // once. Nothing is rolled here when the library stage is chosen.
    const auto arg = [&] {
        DWORD a = r.Pick<DWORD>({D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTA_TFACTOR});
        if (r.Chance(15)) a |= D3DTA_COMPLEMENT;
        if (r.Chance(15)) a |= D3DTA_ALPHAREPLICATE;
        return a;
    };
    const auto op = [&] {
        return r.Pick<DWORD>({D3DTOP_DISABLE, D3DTOP_SELECTARG1, D3DTOP_SELECTARG2, D3DTOP_MODULATE,
                              D3DTOP_MODULATE2X, D3DTOP_ADD});
    };
    s.stage.push_back({D3DTSS_COLORARG1, libraryStage ? D3DTA_TEXTURE : arg()});
    s.stage.push_back({D3DTSS_COLORARG2, libraryStage ? D3DTA_DIFFUSE : arg()});
    s.stage.push_back({D3DTSS_COLOROP, libraryStage ? D3DTOP_MODULATE : op()});
    s.stage.push_back({D3DTSS_ALPHAARG1, libraryStage ? D3DTA_TEXTURE : arg()});
    s.stage.push_back({D3DTSS_ALPHAARG2, libraryStage ? D3DTA_DIFFUSE : arg()});
    s.stage.push_back({D3DTSS_ALPHAOP, libraryStage ? D3DTOP_MODULATE : op()});

    const DWORD filter = r.Chance(70) ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    // The two filters can differ in one way only: point for minifying with linear for magnifying.
    // A point magnifying filter always comes with a point minifying one.
    s.sampler.push_back({D3DSAMP_MINFILTER, r.Chance(80) ? filter : D3DTEXF_POINT});
    s.sampler.push_back({D3DSAMP_MAGFILTER, filter});
    const auto address = [&] {
        return r.Chance(60) ? D3DTADDRESS_WRAP
                            : r.Pick<DWORD>({D3DTADDRESS_CLAMP, D3DTADDRESS_MIRROR,
                                             D3DTADDRESS_BORDER, D3DTADDRESS_MIRRORONCE});
    };
    // Each axis rolls its own mode, so U may wrap while V clamps.
    s.sampler.push_back({D3DSAMP_ADDRESSU, address()});
    s.sampler.push_back({D3DSAMP_ADDRESSV, address()});
    s.sampler.push_back({D3DSAMP_BORDERCOLOR, static_cast<DWORD>(r.Rng()())});
    return s;
}

// Touches stage 0 and sampler 0 only. Device states persist between draws, so a state missing from
// the lists keeps its earlier value; SpanStates can leave out the texture factor because its
// arguments never read it.
void Apply(IDirect3DDevice9* d, const TStates& s) {
    for (auto [k, v] : s.render) d->SetRenderState(k, v);
    for (auto [k, v] : s.stage) d->SetTextureStageState(0, k, v);
    for (auto [k, v] : s.sampler) d->SetSamplerState(0, k, v);
}

TTexture RandomTexture(TRandomScene& r) {
    TTexture t;
    // Either a power of two from 1 to 64 or any size from 1 to 70, rolled separately for each
    // side, so one side can be a power of two and the other not.
    t.Width = r.Chance(60) ? (1u << r.Int(0, 6)) : static_cast<UINT>(r.Int(1, 70));
    t.Height = r.Chance(60) ? (1u << r.Int(0, 6)) : static_cast<UINT>(r.Int(1, 70));
    t.Format = r.Chance(80) ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    t.Texels.resize(static_cast<size_t>(t.Width) * t.Height);
    const int alphaKind = r.Int(0, 2);  // opaque, 0 or 255, anything
    for (uint32_t& v : t.Texels) {
        // The top byte is cleared so that the alpha can be ORed in below. X8R8G8B8 texels get an
        // alpha byte too, though sampling that format must read alpha as opaque.
        v = static_cast<uint32_t>(r.Rng()()) & 0x00FFFFFFu;
        const uint32_t a = alphaKind == 0   ? 255
                           : alphaKind == 1 ? (r.Chance(30) ? 0 : 255)
                                            : r.Int(0, 255);
        v |= a << 24;
    }
    return t;
}

// Only the triangle list sets the type; the other shapes keep the default of TDraw. Each shape has
// at least three vertices, which the count in LayOut relies on.
TDraw RandomDraw(TRandomScene& r, const TTexture& tex, int32_t width, int32_t height) {
    TDraw d;
    const uint32_t color = r.Color();
    const bool oneColor = r.Chance(75);
    const auto vertexColor = [&] { return oneColor ? color : r.Color(); };
    switch (r.Int(0, 4)) {
        case 0:
        case 1: {  // a 1:1 sprite with the -0.5 offset, its source mostly inside the texture
            const int texW = static_cast<int>(tex.Width), texH = static_cast<int>(tex.Height);
            const bool inside = r.Chance(70);
            // Inside, the size is limited to the texture first so that the range for the source
            // corner is never empty: with a width of 10 and w of 10, srcX can only be 0. Otherwise
            // the source may hang over any edge, and the address mode decides what is read there.
            const int w = inside ? r.Int(1, std::min(40, texW)) : r.Int(1, 40);
            const int h = inside ? r.Int(1, std::min(40, texH)) : r.Int(1, 40);
            const int srcX = inside ? r.Int(0, texW - w) : r.Int(-8, texW + 4);
            const int srcY = inside ? r.Int(0, texH - h) : r.Int(-8, texH + 4);
            d.Vertices =
                TTestDevice::SpriteQuad(r.Int(-30, width + 5), r.Int(-30, height + 5), srcX, srcY,
                                        w, h, texW, texH, r.Chance(70) ? 0xFFFFFFFFu : color);
            // Starting the ring of corners elsewhere keeps the shape and winding but can change
            // the diagonal: a fan of corners 1, 2, 3, 0 is split from 1 to 3 instead of from 0 to
            // 2.
            if (r.Chance(20))
                std::rotate(d.Vertices.begin(), d.Vertices.begin() + r.Int(1, 3), d.Vertices.end());
            break;
        }
        case 2: {  // an axis-aligned rectangle with arbitrary corners and texture coordinates
            // The corners are not sorted. With x0 greater than x1 alone the winding reverses, so a
            // culling mode can drop the rectangle.
            const float x0 = r.Coord(width), x1 = r.Coord(width), y0 = r.Coord(height),
                        y1 = r.Coord(height);
            const float u0 = r.Int(-512, 512) / 256.0f, u1 = r.Int(-512, 512) / 256.0f;
            const float v0 = r.Int(-512, 512) / 256.0f, v1 = r.Int(-512, 512) / 256.0f;
            d.Vertices = {{x0, y0, 0, 1, vertexColor(), u0, v0},
                          {x1, y0, 0, 1, vertexColor(), u1, v0},
                          {x1, y1, 0, 1, vertexColor(), u1, v1},
                          {x0, y1, 0, 1, vertexColor(), u0, v1}};
            break;
        }
        case 3: {  // a fan of 3 to 7 arbitrary points (convex or not)
            const int n = r.Int(3, 7);
            for (int i = 0; i < n; ++i)
                d.Vertices.push_back({r.Coord(width), r.Coord(height), 0, 1, vertexColor(),
                                      r.Int(-512, 512) / 256.0f, r.Int(-512, 512) / 256.0f});
            break;
        }
        default: {  // a list of triangles
            d.Type = D3DPT_TRIANGLELIST;
            // Three, six or nine vertices, always whole triangles.
            const int n = 3 * r.Int(1, 3);
            for (int i = 0; i < n; ++i)
                d.Vertices.push_back({r.Coord(width), r.Coord(height), 0, 1, vertexColor(),
                                      r.Int(-512, 512) / 256.0f, r.Int(-512, 512) / 256.0f});
        }
    }
    return d;
}

TStates SpanStates(TRandomScene& r) {
    TStates s;
    // Off, SRCALPHA/INVSRCALPHA, ONE/ZERO, any factors and operation.
    const DWORD blend = r.Pick<DWORD>({0, 1, 1, 2, 3});
    s.render.push_back({D3DRS_ALPHABLENDENABLE, blend != 0});
    // The codes 1 to 10 run from ZERO to INVDESTCOLOR, the same ten factors as the table in
    // RandomStates.
    const auto anyFactor = [&] { return static_cast<DWORD>(r.Int(1, 10)); };
    s.render.push_back({D3DRS_SRCBLEND, blend == 3   ? anyFactor()
                                        : blend == 2 ? static_cast<DWORD>(D3DBLEND_ONE)
                                                     : static_cast<DWORD>(D3DBLEND_SRCALPHA)});
    s.render.push_back({D3DRS_DESTBLEND, blend == 3   ? anyFactor()
                                         : blend == 2 ? static_cast<DWORD>(D3DBLEND_ZERO)
                                                      : static_cast<DWORD>(D3DBLEND_INVSRCALPHA)});
    s.render.push_back(
        {D3DRS_BLENDOP, blend == 3 ? static_cast<DWORD>(r.Int(1, 5)) : D3DBLENDOP_ADD});
    s.render.push_back({D3DRS_ALPHATESTENABLE, r.Chance(35)});
    s.render.push_back({D3DRS_ALPHAFUNC, static_cast<DWORD>(r.Int(1, 8))});
    s.render.push_back(
        {D3DRS_ALPHAREF, r.Pick<DWORD>({0, 1, 128, 255, static_cast<DWORD>(r.Int(0, 255))})});
    s.render.push_back({D3DRS_CULLMODE, D3DCULL_NONE});
    s.render.push_back({D3DRS_SHADEMODE, r.Chance(90) ? D3DSHADE_GOURAUD : D3DSHADE_FLAT});
    const auto plain = [&] { return r.Pick<DWORD>({D3DTA_TEXTURE, D3DTA_DIFFUSE}); };
    // Writes both arguments through the references and returns the operation. MODULATE gets
    // texture and diffuse in either order, never the same one twice; the other operations take any
    // pair.
    const auto op = [&](DWORD& a1, DWORD& a2) {
        const DWORD o = r.Pick<DWORD>({D3DTOP_MODULATE, D3DTOP_MODULATE, D3DTOP_SELECTARG1,
                                       D3DTOP_SELECTARG2, D3DTOP_DISABLE});
        a1 = plain();
        a2 = o == D3DTOP_MODULATE ? (a1 == D3DTA_TEXTURE ? D3DTA_DIFFUSE : D3DTA_TEXTURE) : plain();
        if (r.Chance(5)) a2 |= D3DTA_COMPLEMENT;  // left to the general span
        return o;
    };
    DWORD c1, c2, a1, a2;
    // The colour operation is rolled before the alpha one, and the four arguments have no value
    // until these calls fill them.
    const DWORD colorOp = op(c1, c2), alphaOp = op(a1, a2);
    s.stage.push_back({D3DTSS_COLORARG1, c1});
    s.stage.push_back({D3DTSS_COLORARG2, c2});
    s.stage.push_back({D3DTSS_COLOROP, colorOp});
    s.stage.push_back({D3DTSS_ALPHAARG1, a1});
    s.stage.push_back({D3DTSS_ALPHAARG2, a2});
    s.stage.push_back({D3DTSS_ALPHAOP, alphaOp});
    const DWORD filter = r.Chance(60) ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    // Both filters are the same here, so the scale of the sprite does not change which one
    // applies.
    s.sampler.push_back({D3DSAMP_MINFILTER, filter});
    s.sampler.push_back({D3DSAMP_MAGFILTER, filter});
    const auto address = [&] {
        return r.Chance(93) ? r.Pick<DWORD>({D3DTADDRESS_WRAP, D3DTADDRESS_CLAMP})
                            : r.Pick<DWORD>({D3DTADDRESS_MIRROR, D3DTADDRESS_BORDER});
    };
    s.sampler.push_back({D3DSAMP_ADDRESSU, address()});
    s.sampler.push_back({D3DSAMP_ADDRESSV, address()});
    s.sampler.push_back({D3DSAMP_BORDERCOLOR, static_cast<DWORD>(r.Rng()())});
    return s;
}

// Returns four corners in ring order, which serve directly as a fan or, as 0 1 2 and 0 2 3, as a
// list.
std::vector<TXyzrhwColorTex> RandomSprite(TRandomScene& r, int32_t width, int32_t height) {
    const double cx = r.Int(-40, width + 40) + r.Int(0, 255) / 256.0;
    const double cy = r.Int(-40, height + 40) + r.Int(0, 255) / 256.0;
    // Mostly 2 to 140.75 pixels in quarter steps, now and then only 0.5 to 2 pixels, where a
    // sprite may cover hardly any pixel centre.
    const double w = r.Chance(15) ? r.Int(1, 4) / 2.0 : r.Int(2, 140) + r.Int(0, 3) / 4.0;
    const double h = r.Chance(15) ? r.Int(1, 4) / 2.0 : r.Int(2, 140) + r.Int(0, 3) / 4.0;
    // Tenths of a degree in radians: 900 gives a quarter turn. An angle of exactly 0 keeps the
    // edges axis-aligned, since its sine is 0 and its cosine 1.
    const double angle = r.Chance(40) ? 0.0 : r.Int(0, 3599) * 3.14159265358979 / 1800.0;
    const auto uv = [&] {
        // Either within the texture, 0 to 1, or from -4 to 4, which reaches the address modes. The
        // ends are rolled separately, so the image may be mirrored, or constant along an axis when
        // they are equal.
        return r.Chance(60) ? r.Int(0, 256) / 256.0f : r.Int(-1024, 1024) / 256.0f;
    };
    const float u0 = uv(), u1 = uv(), v0 = uv(), v1 = uv();
    const uint32_t color = r.Color();
    const bool oneColor = r.Chance(70);
    const double c = std::cos(angle), s = std::sin(angle);
    std::vector<TXyzrhwColorTex> out;
    const double corners[4][2] = {
        {-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        // With y pointing down, a positive angle turns clockwise: for w 4, h 2 and a quarter turn,
        // the corner (-2, -1) lands at (1, -2) from the centre.
        const double x = cx + corners[i][0] * c - corners[i][1] * s;
        const double y = cy + corners[i][0] * s + corners[i][1] * c;
        out.push_back({static_cast<float>(x), static_cast<float>(y), 0, 1,
                       oneColor ? color : r.Color(), us[i], vs[i]});
    }
    if (r.Chance(3))  // far beyond any texture: the routines hand such spans on
        for (auto& v : out) v.U = v.U * 1e6f + 3e6f;
    return out;
}
TDrawBytes LayOut(const TDraw& d, DWORD fvf) {
    TDrawBytes out;
    // The layout without a diffuse colour drops the colour field.
    out.Stride = fvf == kFvfColorTex ? 28 : 24;
    for (const TXyzrhwColorTex& v : d.Vertices) {
        const size_t at = out.Bytes.size();
        out.Bytes.resize(at + out.Stride);
        std::memcpy(&out.Bytes[at], &v, 16);
        // Copies 12 bytes from the colour or 8 from U, so the colour, U and V must stay adjacent
        // and in this order in the vertex struct.
        const void* rest = fvf == kFvfColorTex ? static_cast<const void*>(&v.Color)
                                               : static_cast<const void*>(&v.U);
        std::memcpy(&out.Bytes[at + 16], rest, out.Stride - 16);
    }
    // A fan of n vertices has n - 2 triangles, so 4 give 2. The size is unsigned, so fewer than
    // two vertices would wrap round to a huge count.
    out.Count = d.Type == D3DPT_TRIANGLEFAN ? static_cast<UINT>(d.Vertices.size() - 2)
                                            : static_cast<UINT>(d.Vertices.size() / 3);
    return out;
}
