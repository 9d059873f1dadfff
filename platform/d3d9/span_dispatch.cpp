/*
 * Picks the routine that shades each horizontal span and prepares the data it runs on. A
 * TSpanShader made for a primitive has MakeSpanJob reduce the pipeline state to masks, axis tracks
 * and a table index; a covered state gets a routine of the current instruction set, any other the
 * general shader. The level is shared by the whole process and read once per shader, so a change
 * reaches only shaders made afterwards. Pixels are tallied in the shader and added to the calling
 * thread's counters when it is destroyed, where SpanCounts sums them.
 */
#include "platform/d3d9/span_dispatch.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/d3d9/cache_line.h"
#include "platform/d3d9/pixel_shading.h"
#include "platform/d3d9/span_general.h"

namespace soft3d {

namespace {

bool CpuHas(TSimdLevel level) {
#if defined(__x86_64__) || defined(__i386__)
    // AVX-512 is a family of extensions reported one by one; a CPU lacking any of these four does
    // not have the level.
    if (level == TSimdLevel::Avx512)
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq");
    if (level == TSimdLevel::Avx2) return __builtin_cpu_supports("avx2");
    if (level == TSimdLevel::Sse2) return __builtin_cpu_supports("sse2");
    return true;
#elif defined(__wasm_simd128__)
    // A module built with SIMD runs only where the engine has it: the 4-lane set in WebAssembly
    // SIMD stands in the place of SSE2.
    return level == TSimdLevel::Scalar || level == TSimdLevel::Sse2;
#else
    return level == TSimdLevel::Scalar;
#endif
}

TSimdLevel StartLevel() {
    TSimdLevel level = TSimdLevel::Scalar;
    // Listed in rising order, so the last level the CPU has wins: with SSE2 and AVX2 but no
    // AVX-512 the result is Avx2.
    for (const TSimdLevel l : {TSimdLevel::Sse2, TSimdLevel::Avx2, TSimdLevel::Avx512})
        if (CpuHas(l)) level = l;
    if (const char* name = std::getenv("MAZE_SIMD")) {
        const TSimdLevel asked = std::strcmp(name, "scalar") == 0   ? TSimdLevel::Scalar
                                 : std::strcmp(name, "sse2") == 0   ? TSimdLevel::Sse2
                                 : std::strcmp(name, "avx512") == 0 ? TSimdLevel::Avx512
                                                                    : TSimdLevel::Avx2;
        // A level the CPU lacks is ignored, and the best one found above stays.
        if (CpuHas(asked)) level = asked;
    }
    return level;
}

// The static inside the function is initialised once, on first use and safely across threads.
// MAZE_SIMD is therefore read only then.
std::atomic<TSimdLevel>& Level() {
    static std::atomic<TSimdLevel> level{StartLevel()};
    return level;
}

// Span[kSimdLevels], Row[kSimdLevels], General, OutOfRange.
constexpr int kGeneralCounter = 2 * kSimdLevels;
constexpr int kOutOfRangeCounter = kGeneralCounter + 1;
// With four levels the layout is Span 0 to 3, Row 4 to 7, General 8 and OutOfRange 9, ten counters
// in all.
constexpr int kCounters = kOutOfRangeCounter + 1;

// The counts in slots of their own cache lines, each thread adding to its own slot: band threads
// adding to one line after every primitive of every piece kept that line moving between cores
// (13 % of a banded frame of small sprites). Reading sums the slots.
struct alignas(kCacheLineBytes) TCountSlot {
    // Atomic even though a thread mostly has a slot to itself: CountOf reads from other threads,
    // and slots are shared once there are more threads than slots.
    std::atomic<uint64_t> Count[kCounters];
};
constexpr uint32_t kCountSlots = 64;
TCountSlot gSlots[kCountSlots];

// A thread takes the next slot the first time it counts and keeps it. The 65th thread gets slot 64
// % 64 = 0 again, which costs speed but loses no counts. A finished thread's counts stay in its
// slot.
std::atomic<uint64_t>* OwnCounts() {
    static std::atomic<uint32_t> next{0};
    thread_local std::atomic<uint64_t>* const own =
        gSlots[next.fetch_add(1, std::memory_order_relaxed) % kCountSlots].Count;
    return own;
}

void Count(int counter, uint64_t pixels) {
    OwnCounts()[counter].fetch_add(pixels, std::memory_order_relaxed);
}

// Not a snapshot: threads may add while the slots are being summed, so a total is exact only when
// no drawing is under way.
uint64_t CountOf(int counter) {
    uint64_t sum = 0;
    for (const TCountSlot& slot : gSlots)
        sum += slot.Count[counter].load(std::memory_order_relaxed);
    return sum;
}

// Gives the general shader the signature of the table's routines. It reads nothing of the job but
// Shading.
void GeneralSpan(const TSpanJob& job, TSurface& target, int32_t y, int32_t x0, int32_t x1) {
    ShadeSpanGeneral(*job.Shading, target, y, x0, x1);
}

// The fallback a specialised routine calls for values out of its range. A TSpanShader has already
// tallied its whole span under its level, so these pixels appear in Span as well and the two must
// not be added up.
void OutOfRangeSpan(const TSpanJob& job, TSurface& target, int32_t y, int32_t x0, int32_t x1) {
    Count(kOutOfRangeCounter, static_cast<uint64_t>(x1 - x0));
    ShadeSpanGeneral(*job.Shading, target, y, x0, x1);
}

// What texture stage 0 does with one group of channels (colour or alpha).
enum class TTake { Texel, Diffuse, Product, Other };

TTake TakeOf(const TStageOp& op) {
    // An argument with a complement or alpha-replicate modifier is not plain and sends the whole
    // state to the general shader.
    const auto plain = [](const TStageArg& a, TArgSource source) {
        return a.Source == source && !a.Complement && !a.AlphaReplicate;
    };
    const auto select = [&](const TStageArg& a) {
        return plain(a, TArgSource::Texture)   ? TTake::Texel
               : plain(a, TArgSource::Diffuse) ? TTake::Diffuse
                                               : TTake::Other;
    };
    switch (op.Op) {
        case D3DTOP_SELECTARG1:
            return select(op.Arg1);
        case D3DTOP_SELECTARG2:
            return select(op.Arg2);
        case D3DTOP_MODULATE: {
            const TTake a = select(op.Arg1), b = select(op.Arg2);
            // A product needs one texel and one diffuse argument, in either order; texel times
            // texel is left to the general shader.
            return a != TTake::Other && b != TTake::Other && a != b ? TTake::Product : TTake::Other;
        }
        default:
            return TTake::Other;
    }
}

// Tests for what does not wrap, so an unknown code, such as 0, counts as wrapping.
bool WrapMode(uint32_t mode) {
    return mode != D3DTADDRESS_CLAMP && mode != D3DTADDRESS_BORDER && mode != D3DTADDRESS_MIRROR &&
           mode != D3DTADDRESS_MIRRORONCE;
}

// An address mode of kSpanAddressModes; codes without a meaning wrap, as the sampler takes them.
bool CoveredAddress(uint32_t mode) {
    if (WrapMode(mode)) return true;
    for (const uint32_t covered : kSpanAddressModes)
        if (mode == covered) return true;
    return false;
}

// The kind of the first row of kSpanBlendPaths that holds the blend (a table of constants, so
// the loop folds to the few comparisons it stands for).
int BlendKind(const TPipeline& p) {
    for (const TSpanBlendPath& path : kSpanBlendPaths) {
        // This row matches whatever the state is, so rows after it are never reached: exact blends
        // and the row for no blending must stand before it in the table.
        if (path.AnyFactors) return path.Kind;
        if (!p.Blend && path.Kind == kSpanBlendNone) return path.Kind;
        if (p.Blend && p.SrcBlend == path.Src && p.DestBlend == path.Dest && p.BlendOp == path.Op)
            return path.Kind;
    }
    return -1;
}

// The % operator takes the sign of v, which is corrected here: -3 modulo 8 gives -3, then 5. Needs
// m > 0.
int64_t FloorMod(int64_t v, int64_t m) {
    const int64_t r = v % m;
    return r < 0 ? r + m : r;
}

// Without wrap the period is left untouched, so the axis must arrive freshly reset, as
// MakeSpanJob's does.
void SetAxis(TSpanAxis& axis, const TPlane& plane, int32_t size, bool wrap, bool linear) {
    axis.Track.Plane = plane;
    // LINEAR rounds to 1/256 texel; POINT takes the texel containing the position.
    axis.Track.Offset = linear ? kHalfWeightStep : kPlaneHalf;
    axis.MaxIndex = size - 1;
    if (wrap) {
        axis.Track.Period = int64_t{size} << kPlaneFractionBits;
        // Brings the step into [0, Period), so a backward step becomes a forward one: on 8 texels,
        // a step of -1 texel becomes +7.
        axis.Track.StepMod = FloorMod(plane.Dx, axis.Track.Period);
        axis.PeriodHi = size << kWeightBits;
        // Past the last texel a wrapping axis goes on at texel 0; the other kind stays on the
        // last.
        axis.OverIndex = 0;
    } else {
        axis.OverIndex = size - 1;
    }
    // Must come last, as it reads the plane, the period and the reduced step.
    SetLaneSteps(axis.Track);
}

// A blend factor as masks (BlendFactor): a target without alpha reads its alpha as 255, so
// DESTALPHA is ONE and INVDESTALPHA is ZERO there.
TSpanJob::TFactorMasks FactorMasks(uint32_t code, bool isSource, bool targetAlpha) {
    // The masks pick, in order, source colour, source alpha and destination colour; the fifth
    // picks destination alpha. The fourth inverts: ONE is nothing picked, then inverted to 255,
    // and INVSRCCOLOR turns 200 into 200 XOR 255 = 55.
    constexpr uint32_t kAll = ~0u;
    switch (code) {
        case D3DBLEND_ZERO:
            return {};
        case D3DBLEND_ONE:
            return {0, 0, 0, kAll};
        case D3DBLEND_DESTALPHA:
            return targetAlpha ? TSpanJob::TFactorMasks{0, 0, 0, 0, kAll}
                               : TSpanJob::TFactorMasks{0, 0, 0, kAll};
        case D3DBLEND_INVDESTALPHA:
            return targetAlpha ? TSpanJob::TFactorMasks{0, 0, 0, kAll, kAll}
                               : TSpanJob::TFactorMasks{};
        case D3DBLEND_SRCCOLOR:
            return {kAll, 0, 0, 0};
        case D3DBLEND_INVSRCCOLOR:
            return {kAll, 0, 0, kAll};
        case D3DBLEND_SRCALPHA:
            return {0, kAll, 0, 0};
        case D3DBLEND_INVSRCALPHA:
            return {0, kAll, 0, kAll};
        case D3DBLEND_DESTCOLOR:
            return {0, 0, kAll, 0};
        case D3DBLEND_INVDESTCOLOR:
            return {0, 0, kAll, kAll};
        default:
            // An unknown code acts as ONE for the source and ZERO for the destination.
            return isSource ? TSpanJob::TFactorMasks{0, 0, 0, kAll} : TSpanJob::TFactorMasks{};
    }
}

}  // namespace

void SetLaneSteps(TSpanTrack& track) {
    uint64_t step = 0;  // k x Dx, modulo 2^64 like the planes, or modulo Period
    for (int k = 0; k <= kMostLanes; ++k) {
        // Splits the k-fold step in two parts. The shift is done on the signed value, so a
        // negative step keeps its sign in the high part. The loop runs to kMostLanes inclusive,
        // which also gives the distance covered by a full group of lanes.
        track.LaneHi[k] = static_cast<uint32_t>(static_cast<int64_t>(step) >> kTrackLowBits);
        track.LaneLo[k] = static_cast<uint32_t>(step) & kTrackLowMask;
        if (track.Period != 0) {
            step += static_cast<uint64_t>(track.StepMod);
            // One subtraction is enough, since both terms are below Period. With Period 8 and
            // StepMod 5 the steps run 0, 5, 2, 7, 4.
            if (step >= static_cast<uint64_t>(track.Period))
                step -= static_cast<uint64_t>(track.Period);
        } else {
            step += static_cast<uint64_t>(track.Plane.Dx);
        }
    }
}

TSimdLevel SimdLevel() {
    return Level().load(std::memory_order_relaxed);
}

bool SetSimdLevel(TSimdLevel level) {
    // Refused before the store, because running a routine the CPU lacks instructions for would
    // stop the program.
    if (!CpuHas(level)) return false;
    Level().store(level, std::memory_order_relaxed);
    return true;
}

TSpanCounts SpanCounts() {
    TSpanCounts c;
    for (int i = 0; i < kSimdLevels; ++i) {
        c.Span[i] = CountOf(i);
        c.Row[i] = CountOf(kSimdLevels + i);
    }
    c.General = CountOf(kGeneralCounter);
    c.OutOfRange = CountOf(kOutOfRangeCounter);
    return c;
}

void CountRowPixels(TSimdLevel level, uint64_t pixels) {
    Count(kSimdLevels + static_cast<int>(level), pixels);
}

// Does not check the CPU; TSpanShader passes a level from SimdLevel, which was checked when it was
// set.
const TSpanRoutines& RoutinesFor(TSimdLevel level) {
    switch (level) {
        case TSimdLevel::Avx512:
            return Avx512SpanRoutines();
        case TSimdLevel::Avx2:
            return Avx2SpanRoutines();
        case TSimdLevel::Sse2:
            return Sse2SpanRoutines();
        default:
            return ScalarSpanRoutines();
    }
}

// Every refusal comes before *job is touched, so the Shading pointer the TSpanShader constructor
// stored beforehand survives for the general shader.
bool MakeSpanJob(const TPrimitiveShading& sh, pix::TPixelFormat format, TSpanJob* job, int* index) {
    const TPipeline& p = *sh.Pipeline;
    if (!sh.Sampled) return false;
    const TTexelView& tex = sh.Texels;
    // The texel count is taken in 64 bits and capped at 2^30, which keeps a row-times-width index
    // within a signed 32-bit integer.
    if (tex.Width < 1 || tex.Height < 1 || tex.Width > kSpanMaxTextureSide ||
        tex.Height > kSpanMaxTextureSide || int64_t{tex.Width} * tex.Height > (int64_t{1} << 30))
        return false;

    const TTake color = TakeOf(p.Color), alpha = TakeOf(p.Alpha);
    if (color == TTake::Other || alpha == TTake::Other) return false;

    const int blend = BlendKind(p);
    if (blend < 0) return false;
    const uint32_t modeU = p.Sampler.AddressU, modeV = p.Sampler.AddressV;
    if (!CoveredAddress(modeU) || !CoveredAddress(modeV)) return false;

    TSpanJob& j = *job;
    // Clears what an earlier use may have left, the axis periods above all. The job then keeps a
    // pointer to sh, which must outlive it.
    j = TSpanJob{};
    j.Shading = &sh;
    j.Fallback = &OutOfRangeSpan;
    j.Texels = tex.Texels;
    j.TexWidth = tex.Width;
    j.TexelOr = tex.OpaqueAlpha ? 0xFF000000u : 0;
    SetAxis(j.U, sh.S, tex.Width, WrapMode(modeU), sh.Bilinear);
    SetAxis(j.V, sh.T, tex.Height, WrapMode(modeV), sh.Bilinear);

    constexpr uint32_t kColor = 0x00FFFFFFu, kAlpha = 0xFF000000u;
    // All covered states run as texel times diffuse; an operand that is not wanted is forced to
    // 255, which stands for one. With colour Texel and alpha Product, DiffuseForce is 0x00FFFFFF
    // and TexelForce is 0.
    j.TexelForce = (color == TTake::Diffuse ? kColor : 0) | (alpha == TTake::Diffuse ? kAlpha : 0);
    j.DiffuseForce = (color == TTake::Texel ? kColor : 0) | (alpha == TTake::Texel ? kAlpha : 0);
    int tint;
    // Tint 0 means no diffuse at all, 1 a constant one and 2 one interpolated along the span. A
    // diffuse forced to white in all four channels counts as 0 even if it varies over the
    // primitive.
    if (sh.ConstantDiffuse || j.DiffuseForce == 0xFFFFFFFFu) {
        j.Diffuse = (sh.ConstantDiffuse ? sh.Diffuse : 0) | j.DiffuseForce;
        tint = j.Diffuse == 0xFFFFFFFFu ? 0 : 1;
    } else {
        tint = 2;
        for (int c = 0; c < 4; ++c) {
            j.Channel[c].Plane = sh.Channel[c];
            j.Channel[c].Offset = kPlaneHalf;  // RoundToChannel
            SetLaneSteps(j.Channel[c]);
        }
    }

    if (blend == kSpanBlendGeneral) {
        j.SrcFactor = FactorMasks(p.SrcBlend, true, pix::HasAlpha(format));
        j.DestFactor = FactorMasks(p.DestBlend, false, pix::HasAlpha(format));
        j.BlendOp = p.BlendOp;
    }
    // For D3DCMP_GREATEREQUAL the three probes give fail, pass, pass, so a routine needs only
    // three masks and no branch on the function.
    if (p.AlphaTest) {
        // Each comparison's outcome, read off the function itself.
        j.PassLess = AlphaTestPasses(p.AlphaFunc, 0, 1) ? ~0u : 0;
        j.PassEqual = AlphaTestPasses(p.AlphaFunc, 1, 1) ? ~0u : 0;
        j.PassGreater = AlphaTestPasses(p.AlphaFunc, 1, 0) ? ~0u : 0;
        j.Ref255 = static_cast<int32_t>(p.AlphaRef255);
    }
    *index = SpanRoutineIndex(format, sh.Bilinear, tint, blend);
    return true;
}

TSpanShader::TSpanShader(const TPrimitiveShading& sh, const TSurface& target, bool specialised)
    : fn_(&GeneralSpan), counter_(kGeneralCounter) {
    // Set before MakeSpanJob is tried, since the general span needs it when the state is refused.
    job_.Shading = &sh;
    int index = 0;
    if (!specialised || !MakeSpanJob(sh, target.Layout, &job_, &index)) return;
    // Read once, so that routine and counter belong to the same level even if another thread
    // changes it meanwhile.
    const TSimdLevel level = SimdLevel();
    fn_ = RoutinesFor(level).Span[index];
    counter_ = static_cast<int>(level);
}

// Adding once per shader rather than per span keeps atomic operations out of the drawing loop.
TSpanShader::~TSpanShader() {
    if (pixels_ != 0) Count(counter_, pixels_);
}

void TSpanShader::operator()(TSurface& target, int32_t y, int32_t x0, int32_t x1) const {
    // x1 is exclusive and must not be below x0, or the cast would add a huge count. The tally is a
    // plain sum, not a synchronised one, so a shader belongs to one thread at a time.
    pixels_ += static_cast<uint64_t>(x1 - x0);
    fn_(job_, target, y, x0, x1);
}

}  // namespace soft3d
