// A page of text against sprites of the same sizes: 2,000 glyphs drawn by DrawText through the
// library's TD3DDevice into the 640 x 480 R5G6B5 back buffer, then 2,000 DrawSprite calls with
// exactly the glyphs' rectangles at the glyphs' places, both alpha-blended, once with DejaVu Sans
// at 14 pixels and once with the built-in font. A frame is Clear, the draws, and the frame read.
//
//   text_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gfx/font.h"
#include "gfx/text.h"
#include "platform/d3d9/d3d9.h"
#include "support/bench_device.h"
#include "tests/support/idle_gfx_device.h"

namespace {

constexpr int32_t kGlyphs = 2000;
constexpr TArgb kBackground = 0xFF203040;
constexpr TArgb kInk = 0xFFF0F0E0;
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The pixels one frame shaded, by the device's paths, as counters of the benchmark.
template <class Frame>
void CountPaths(benchmark::State& state, TBenchDevice& bench, Frame&& frame) {
    const TSoftwareDrawStats before = bench.Stats();
    frame();
    const TSoftwareDrawStats after = bench.Stats();
    state.counters["texel_blend_px"] =
        static_cast<double>(after.TexelBlendPixels - before.TexelBlendPixels);
    state.counters["other_px"] =
        static_cast<double>((after.DrawnPixels() - after.TexelBlendPixels) -
                            (before.DrawnPixels() - before.TexelBlendPixels));
}

struct TRect {
    int32_t X, Y, W, H;
};

// A device that only takes note of the quads text is drawn with.
class TQuadNotes final : public TIdleGfxDevice {
  public:
    PTextureInfo CreateTexture(int32_t Width, int32_t Height) override {
        textures_.push_back(std::make_unique<TTextureInfo>());
        TTextureInfo& t = *textures_.back();
        t.Width = t.TexWidth = Width;
        t.Height = t.TexHeight = Height;
        return &t;
    }
    bool FreeTexture(PTextureInfo Tex) override { return Tex != nullptr; }
    bool WriteTexture(PTextureInfo Tex, const void*, int32_t, int32_t, int32_t, int32_t,
                      const TArgb*) override {
        return Tex != nullptr;
    }
    bool DrawTexColorFan(PTextureInfo, std::span<const TTexColorVertex> v) override {
        const auto x = static_cast<int32_t>(std::lround(v[0].X + 0.5f));
        const auto y = static_cast<int32_t>(std::lround(v[0].Y + 0.5f));
        Quads.push_back({x, y, static_cast<int32_t>(std::lround(v[1].X - v[0].X)),
                         static_cast<int32_t>(std::lround(v[2].Y - v[1].Y))});
        return true;
    }
    std::vector<TRect> Quads;

  private:
    std::vector<std::unique_ptr<TTextureInfo>> textures_;
};

// Lines of running text that fill the screen's width, kGlyphs characters that show, no more.
std::string Page(TFont& font) {
    const std::string words = "The quick brown fox jumps over the lazy dog; 0123456789 (Sphinx) ";
    std::string page, line;
    int32_t shown = 0;
    for (size_t i = 0; shown < kGlyphs; i = (i + 1) % words.size()) {
        const char c = words[i];
        if (MeasureText(font, line + c).Width > kScreenW - 8) {
            page += line + '\n';
            line.clear();
        }
        line += c;
        shown += c != ' ';
    }
    return page + line;
}

std::unique_ptr<TFont> MakeFont(TGfxDevice& device, const std::string& name) {
    if (name == "builtin") return CreateBuiltinFont(device, 1);
    if (name == "builtin2") return CreateBuiltinFont(device, 2);
    return LoadFont(device, kDejaVu, 14);
}

// One frame of each kind, by name for callgrind (--toggle-collect=TextFrame and SpriteFrame).
[[gnu::noinline]] void TextFrame(TBenchDevice& bench, TFont& font, const std::string& page) {
    TD3DDevice& d = bench.Gfx();
    d.Clear(kBackground);
    d.BeginScene();
    DrawText(font, 4, 4 + font.Ascent(), page, kInk);
    d.EndScene();
    bench.BackBuffer();
}

void BM_Text(benchmark::State& state, const std::string& fontName) {
    TBenchDevice bench;
    const auto font = MakeFont(bench.Gfx(), fontName);
    const std::string page = Page(*font);
    bench.Gfx().SetBlendMode(2);
    // The atlas written to the device once, as the sprites' sheet is, outside the frames counted.
    DrawText(*font, 4, 4 + font->Ascent(), page, kInk);
    const auto frame = [&] { TextFrame(bench, *font, page); };
    CountPaths(state, bench, frame);
    for (auto _ : state) {
        frame();
        benchmark::ClobberMemory();
    }
    state.counters["glyphs"] = kGlyphs;
}

[[gnu::noinline]] void SpriteFrame(TBenchDevice& bench, PTextureInfo sheet,
                                   const std::vector<TRect>& quads) {
    TD3DDevice& d = bench.Gfx();
    d.Clear(kBackground);
    d.BeginScene();
    for (const TRect& q : quads) d.DrawSprite(q.X, q.Y, sheet, 0, 0, q.W, q.H, 255, 240, 0, 100);
    d.EndScene();
    bench.BackBuffer();
}

void BM_SpritesAsGlyphs(benchmark::State& state, const std::string& fontName) {
    // The glyphs' rectangles, as the text routine places them.
    TQuadNotes notes;
    std::vector<TRect> quads;
    {
        const auto font = MakeFont(notes, fontName);
        DrawText(*font, 4, 4 + font->Ascent(), Page(*font), kInk);
        quads = notes.Quads;
    }
    TBenchDevice bench;
    TD3DDevice& d = bench.Gfx();
    // A sprite sheet as large as the largest glyph, white with alpha varying across it.
    int32_t w = 1, h = 1;
    for (const TRect& q : quads) w = std::max(w, q.W), h = std::max(h, q.H);
    std::vector<uint32_t> texels(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = uint32_t(i * 37 % 256) << 24 | 0xFFFFFF;
    PTextureInfo sheet = bench.MakeTexture(w, h, texels.data());
    d.SetBlendMode(2);
    const auto frame = [&] { SpriteFrame(bench, sheet, quads); };
    CountPaths(state, bench, frame);
    for (auto _ : state) {
        frame();
        benchmark::ClobberMemory();
    }
    state.counters["glyphs"] = static_cast<double>(quads.size());
}

}  // namespace

int main(int argc, char** argv) {
    for (const char* font : {"dejavu14", "builtin", "builtin2"}) {
        benchmark::RegisterBenchmark((std::string("Text/") + font).c_str(), BM_Text, font)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("SpritesAsGlyphs/") + font).c_str(),
                                     BM_SpritesAsGlyphs, font)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
