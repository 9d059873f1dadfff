// A page of text against sprites of the same sizes: 2,000 glyphs drawn by DrawText through the
// library's TD3DDevice into the 640 x 480 R5G6B5 back buffer, then 2,000 DrawSprite calls with
// exactly the glyphs' rectangles at the glyphs' places, both alpha-blended, once with DejaVu Sans
// at 14 pixels and once with the built-in font. A frame is Clear, the draws, and the frame read.
//
//   text_bench [benchmark flags]
//   text_bench --frames=N --case=Text/dejavu14|SpritesAsGlyphs/builtin|...
//                                 N frames inside TextBenchFrames, for callgrind
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// One case ready to draw frames: the device, and either the font and its page of text, or the
// glyphs' rectangles and a sheet to draw them from as sprites.
class TTextCase {
  public:
    TTextCase(const std::string& kind, const std::string& fontName) : text_(kind == "Text") {
        if (text_) {
            font_ = MakeFont(bench_.Gfx(), fontName);
            page_ = Page(*font_);
            bench_.Gfx().SetBlendMode(2);
            // The atlas written to the device once, as the sheet is, outside the frames counted.
            DrawText(*font_, 4, 4 + font_->Ascent(), page_, kInk);
            return;
        }
        // The glyphs' rectangles, as the text routine places them.
        TQuadNotes notes;
        {
            const auto font = MakeFont(notes, fontName);
            DrawText(*font, 4, 4 + font->Ascent(), Page(*font), kInk);
        }
        quads_ = notes.Quads;
        // A sheet as large as the largest glyph, white with alpha varying across it.
        int32_t w = 1, h = 1;
        for (const TRect& q : quads_) w = std::max(w, q.W), h = std::max(h, q.H);
        std::vector<uint32_t> texels(static_cast<size_t>(w) * h);
        for (size_t i = 0; i < texels.size(); ++i)
            texels[i] = uint32_t(i * 37 % 256) << 24 | 0xFFFFFF;
        sheet_ = bench_.MakeTexture(w, h, texels.data());
        bench_.Gfx().SetBlendMode(2);
    }

    void Frame() {
        TD3DDevice& d = bench_.Gfx();
        d.Clear(kBackground);
        d.BeginScene();
        if (text_) {
            DrawText(*font_, 4, 4 + font_->Ascent(), page_, kInk);
        } else {
            for (const TRect& q : quads_)
                d.DrawSprite(q.X, q.Y, sheet_, 0, 0, q.W, q.H, 255, 240, 0, 100);
        }
        d.EndScene();
        bench_.BackBuffer();
    }

    TBenchDevice& Bench() { return bench_; }
    size_t Glyphs() const { return text_ ? kGlyphs : quads_.size(); }

  private:
    TBenchDevice bench_;
    bool text_;
    std::unique_ptr<TFont> font_;
    std::string page_;
    std::vector<TRect> quads_;
    PTextureInfo sheet_ = nullptr;
};

void BM_Case(benchmark::State& state, const std::string& kind, const std::string& fontName) {
    TTextCase c(kind, fontName);
    CountPaths(state, c.Bench(), [&] { c.Frame(); });
    for (auto _ : state) {
        c.Frame();
        benchmark::ClobberMemory();
    }
    state.counters["glyphs"] = static_cast<double>(c.Glyphs());
}

}  // namespace

// The frames that callgrind counts: collection is switched on inside this function only.
extern "C" __attribute__((noinline)) void TextBenchFrames(TTextCase* c, int frames) {
    for (int i = 0; i < frames; ++i) c->Frame();
}

namespace {

// --frames=N --case=Text/dejavu14: N frames of one case inside TextBenchFrames.
int CountFrames(int frames, const std::string& name) {
    const size_t slash = name.find('/');
    if (slash == std::string::npos) return 2;
    TTextCase c(name.substr(0, slash), name.substr(slash + 1));
    c.Frame();
    TextBenchFrames(&c, frames);
    std::printf("%s: %d frames of %zu glyphs\n", name.c_str(), frames, c.Glyphs());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 0;
    std::string name;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--frames=", 0) == 0) frames = std::atoi(a.c_str() + 9);
        if (a.rfind("--case=", 0) == 0) name = a.substr(7);
    }
    if (frames > 0) return CountFrames(frames, name);
    for (const char* font : {"dejavu14", "builtin", "builtin2"}) {
        for (const char* kind : {"Text", "SpritesAsGlyphs"}) {
            benchmark::RegisterBenchmark((std::string(kind) + "/" + font).c_str(), BM_Case, kind,
                                         font)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
