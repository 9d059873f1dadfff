#pragma once
// The specialised span routines, written once over N lanes of 32 bits and compiled per
// instruction set: N = 1 (plain scalar code), N = 4 (SSE2), N = 8 (AVX2) and N = 16 (AVX-512),
// the last two in translation units of their own built for their instruction sets. Everything here
// has internal linkage, so the copies built for different instruction sets never mix at link time.
//
// Every lane computes the general span's integers exactly:
// - bilinear: (top x (256 - wv) + bottom x wv + 32768) >> 16 with top = c00 x (256 - wu) + c10 x
//   wu, one rounding at the end; R and B (and A and G) share a lane in the first step, their
//   16-bit fields never carry into each other (255 x 256 < 65536);
// - round(x / 255) for x <= 65280 as (y + (y >> 8)) >> 8, y = x + 128;
// - round(v x 31 / 255) and round(v x 63 / 255) for the 5- and 6-bit channels the same way.
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#if defined(__AVX2__) || defined(__AVX512F__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/d3d9/span_job.h"

// The helpers are forced inline: vectors passed between functions go through memory.
#define SPAN_INLINE inline __attribute__((always_inline))
#define SPAN_LAMBDA_INLINE __attribute__((always_inline))

namespace soft3d {
namespace {

template <int N>
struct TLanes {
    typedef uint32_t U __attribute__((vector_size(4 * N)));
    typedef int32_t I __attribute__((vector_size(4 * N)));
    typedef uint16_t U16 __attribute__((vector_size(2 * N)));
};

using pix::TPixelFormat;
// The bytes of a target pixel, and whether the target keeps alpha.
template <TPixelFormat Format>
constexpr int32_t kTargetBytes = pix::BytesPerPixel(Format);
template <TPixelFormat Format>
constexpr bool kTargetAlpha = pix::HasAlpha(Format);
enum : int { kTintNone = 0, kTintConstant = 1, kTintInterpolated = 2 };
constexpr int kBlendNone = kSpanBlendNone, kBlendAlpha = kSpanBlendAlpha,
              kBlendGeneral = kSpanBlendGeneral;

constexpr uint32_t kLowMask = kTrackLowMask;
constexpr uint32_t kFieldMask = 0x00FF00FFu;

template <class V>
SPAN_INLINE V Splat(uint32_t v) {
    const V zero{};
    return zero + static_cast<std::remove_cvref_t<decltype(zero[0])>>(v);
}

template <class V>
SPAN_INLINE V Min(V a, V b) {
    return a < b ? a : b;
}
template <class V>
SPAN_INLINE V Max(V a, V b) {
    return a > b ? a : b;
}

// Whether the lanes have x86's 16-bit vector operations (high halves of products, multiply-adds,
// the unpacks and packs of 16-bit fields).
template <class U>
constexpr bool kX86Fields =
#if defined(__AVX512BW__)
    sizeof(U) == 16 || sizeof(U) == 32 || sizeof(U) == 64;
#elif defined(__AVX2__)
    sizeof(U) == 16 || sizeof(U) == 32;
#elif defined(__SSE2__)
    sizeof(U) == 16;
#else
    false;
#endif

#if defined(__SSE2__)
// The x86 operations on 16-bit fields that vector code of the compiler's does not reach.
enum class TFieldOp {
    MulHigh,    // (a x b) >> 16, unsigned
    MulAdd,     // a x b of signed fields, the two products of each lane added
    PackLow,    // the low fields of the lanes of a, then of b, each 128 bits (signed saturation)
    UnpackLow,  // the fields of the low lanes of a and b, alternating, each 128 bits
    UnpackHigh  // the same of the high lanes
};
template <TFieldOp Op, class U>
SPAN_INLINE U FieldOp(U a, U b) {
    if constexpr (sizeof(U) == 16) {
        const auto x = reinterpret_cast<__m128i>(a), y = reinterpret_cast<__m128i>(b);
        if constexpr (Op == TFieldOp::MulHigh) return reinterpret_cast<U>(_mm_mulhi_epu16(x, y));
        if constexpr (Op == TFieldOp::MulAdd) return reinterpret_cast<U>(_mm_madd_epi16(x, y));
        if constexpr (Op == TFieldOp::PackLow) return reinterpret_cast<U>(_mm_packs_epi32(x, y));
        if constexpr (Op == TFieldOp::UnpackLow)
            return reinterpret_cast<U>(_mm_unpacklo_epi16(x, y));
        if constexpr (Op == TFieldOp::UnpackHigh)
            return reinterpret_cast<U>(_mm_unpackhi_epi16(x, y));
    }
#if defined(__AVX2__)
    if constexpr (sizeof(U) == 32) {
        const auto x = reinterpret_cast<__m256i>(a), y = reinterpret_cast<__m256i>(b);
        if constexpr (Op == TFieldOp::MulHigh) return reinterpret_cast<U>(_mm256_mulhi_epu16(x, y));
        if constexpr (Op == TFieldOp::MulAdd) return reinterpret_cast<U>(_mm256_madd_epi16(x, y));
        if constexpr (Op == TFieldOp::PackLow) return reinterpret_cast<U>(_mm256_packs_epi32(x, y));
        if constexpr (Op == TFieldOp::UnpackLow)
            return reinterpret_cast<U>(_mm256_unpacklo_epi16(x, y));
        if constexpr (Op == TFieldOp::UnpackHigh)
            return reinterpret_cast<U>(_mm256_unpackhi_epi16(x, y));
    }
#endif
#if defined(__AVX512BW__)
    if constexpr (sizeof(U) == 64) {
        const auto x = reinterpret_cast<__m512i>(a), y = reinterpret_cast<__m512i>(b);
        if constexpr (Op == TFieldOp::MulHigh) return reinterpret_cast<U>(_mm512_mulhi_epu16(x, y));
        if constexpr (Op == TFieldOp::MulAdd) return reinterpret_cast<U>(_mm512_madd_epi16(x, y));
        if constexpr (Op == TFieldOp::PackLow) return reinterpret_cast<U>(_mm512_packs_epi32(x, y));
        if constexpr (Op == TFieldOp::UnpackLow)
            return reinterpret_cast<U>(_mm512_unpacklo_epi16(x, y));
        if constexpr (Op == TFieldOp::UnpackHigh)
            return reinterpret_cast<U>(_mm512_unpackhi_epi16(x, y));
    }
#endif
}
#endif

// round(x / 255) in both 16-bit fields of each lane, each at most 65280. With y = x + 128 below
// 2^16, (y + (y >> 8)) >> 8 = (y x 257) >> 16: the high half of one 16-bit multiply in x86
// vectors.
template <class U>
SPAN_INLINE U Div255Fields(U x) {
    const U y = x + 0x00800080u;
#if defined(__SSE2__)
    if constexpr (kX86Fields<U>) return FieldOp<TFieldOp::MulHigh>(y, Splat<U>(0x01010101u));
#endif
    return ((y + ((y >> 8) & kFieldMask)) >> 8) & kFieldMask;
}
// x >> Bits in each 16-bit field.
template <int Bits, class U>
SPAN_INLINE U ShiftFieldsRight(U x) {
    if constexpr (sizeof(U) == 4) {
        return (x >> Bits) & ((0xFFFFu >> Bits) * 0x10001u);
    } else {
        typedef uint16_t U16 __attribute__((vector_size(sizeof(U))));
        return reinterpret_cast<U>(reinterpret_cast<U16>(x) >> Bits);
    }
}

// a x b in both 16-bit fields of each lane, each product below 2^16: one 16-bit multiply (a
// single instruction in SSE2 and AVX2, where a 32-bit one is several or a slow one).
template <class U>
SPAN_INLINE U MulFields(U a, U b) {
    if constexpr (sizeof(U) == 4) {
        return ((a & 0xFFFFu) * (b & 0xFFFFu)) | ((a >> 16) * (b >> 16)) << 16;
    } else {
        typedef uint16_t U16 __attribute__((vector_size(sizeof(U))));
        return reinterpret_cast<U>(reinterpret_cast<U16>(a) * reinterpret_cast<U16>(b));
    }
}
// The same when w holds one number (at most 256) in both fields: in scalar code one 32-bit
// multiply does both, the low product never reaching the high field.
template <class U>
SPAN_INLINE U MulFieldsBy(U a, U w) {
    if constexpr (sizeof(U) == 4)
        return a * (w & 0xFFFFu);
    else
        return MulFields(a, w);
}
// A weight of each lane in both of its 16-bit fields.
template <class U>
SPAN_INLINE U BothFields(U w) {
    return w | w << 16;
}

template <int N>
SPAN_INLINE typename TLanes<N>::U Gather(const uint32_t* base, typename TLanes<N>::I index) {
    static_assert(N <= kMostLanes);
#if defined(__AVX512F__)
    if constexpr (N == 16) {
        using U = typename TLanes<N>::U;
        // The masked form, all lanes on, from zeros: the plain one starts from an undefined
        // register, which GCC 12 warns of.
        return reinterpret_cast<U>(_mm512_mask_i32gather_epi32(_mm512_setzero_si512(), 0xFFFF,
                                                               reinterpret_cast<__m512i>(index),
                                                               static_cast<const void*>(base), 4));
    }
#endif
#if defined(__AVX2__)
    if constexpr (N == 8) {
        using U = typename TLanes<N>::U;
        return reinterpret_cast<U>(_mm256_i32gather_epi32(reinterpret_cast<const int*>(base),
                                                          reinterpret_cast<__m256i>(index), 4));
    }
#endif
#if defined(__wasm_simd128__)
    // Lanes named one by one: LLVM keeps the loop below a loop there, each pass storing the
    // vectors to the stack to reach one lane and loading them back.
    if constexpr (N == 4)
        return
            typename TLanes<N>::U{base[index[0]], base[index[1]], base[index[2]], base[index[3]]};
#endif
    typename TLanes<N>::U out;
    for (int k = 0; k < N; ++k) out[k] = base[index[k]];
    return out;
}

// Whether lanes can pick words out of 16 in registers (AVX2: two permutes and a blend, cheaper
// than a gather).
template <int N>
constexpr bool WindowLanes = false;
#if defined(__AVX2__)
template <>
constexpr bool WindowLanes<8> = true;
#endif

// base[index[k]] in every lane, each index in [0, 16), base[0..15] readable.
template <int N>
SPAN_INLINE typename TLanes<N>::U PickFrom16(const uint32_t* base, typename TLanes<N>::I index) {
#if defined(__AVX2__)
    if constexpr (N == 8) {
        using U = typename TLanes<N>::U;
        const __m256i i = reinterpret_cast<__m256i>(index);
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + 8));
        const __m256i upper = _mm256_cmpgt_epi32(i, _mm256_set1_epi32(7));
        return reinterpret_cast<U>(_mm256_blendv_epi8(_mm256_permutevar8x32_epi32(low, i),
                                                      _mm256_permutevar8x32_epi32(high, i), upper));
    }
#endif
    return Gather<N>(base, index);
}

// Whether lanes gather a texel and its right-hand neighbour as one 64-bit word: half the loads of
// gathering them one by one. AVX-512 only: in AVX2 the shuffles that sort the words cost what the
// loads save (W3 measured no faster).
template <int N>
constexpr bool PairLanes = false;
#if defined(__AVX512F__)
template <>
constexpr bool PairLanes<16> = true;
#endif

// True when next[k] == first[k] + 1 in every lane.
template <int N>
SPAN_INLINE bool AllNext(typename TLanes<N>::I first, typename TLanes<N>::I next) {
#if defined(__AVX512F__)
    if constexpr (N == 16)
        return _mm512_cmpeq_epi32_mask(reinterpret_cast<__m512i>(next - first),
                                       _mm512_set1_epi32(1)) == 0xFFFF;
#endif
    (void)first;
    (void)next;
    return false;
}

// base[index[k]] into *left and base[index[k] + 1] into *right, both readable, for PairLanes.
template <int N>
SPAN_INLINE void GatherPairs(const uint32_t* base, typename TLanes<N>::I index,
                             typename TLanes<N>::U* left, typename TLanes<N>::U* right) {
#if defined(__AVX512F__)
    if constexpr (N == 16) {
        using U = typename TLanes<N>::U;
        // The indices of lanes 0-7 and 8-15 (copied out: the extracting intrinsics start from
        // an undefined register, which GCC 12 warns of).
        __m256i low, high;
        std::memcpy(&low, &index, sizeof low);
        std::memcpy(&high, reinterpret_cast<const uint8_t*>(&index) + sizeof low, sizeof high);
        const __m512i zero = _mm512_setzero_si512();
        const __m512i a =
            _mm512_mask_i32gather_epi64(zero, 0xFF, low, static_cast<const void*>(base), 4);
        const __m512i b =
            _mm512_mask_i32gather_epi64(zero, 0xFF, high, static_cast<const void*>(base), 4);
        const __m512i even =
            _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
        *left = reinterpret_cast<U>(_mm512_permutex2var_epi32(a, even, b));
        *right = reinterpret_cast<U>(
            _mm512_permutex2var_epi32(a, _mm512_add_epi32(even, _mm512_set1_epi32(1)), b));
        return;
    }
#endif
    for (int k = 0; k < N; ++k) {
        (*left)[k] = base[index[k]];
        (*right)[k] = base[index[k] + 1];
    }
}

// A tracked value across the lanes: lane k holds the value at pixel x0 + k.
template <int N>
struct TTrackLanes {
    using U = typename TLanes<N>::U;
    U Hi, Lo;
    uint32_t StepHi = 0, StepLo = 0;

    SPAN_INLINE void Step() {
        Lo += StepLo;
        Hi += StepHi + (Lo >> kTrackLowBits);
        Lo &= kLowMask;
    }
    // WRAP: back into [0, periodHi) (the sum of two values below it).
    SPAN_INLINE void StepWrapped(int32_t periodHi) {
        Step();
        using I = typename TLanes<N>::I;
        const I over = reinterpret_cast<I>(Hi) >= periodHi;
        Hi = over ? Hi - static_cast<uint32_t>(periodHi) : Hi;
    }
};

SPAN_INLINE int64_t FloorMod(int64_t v, int64_t m) {
    const int64_t r = v % m;
    return r < 0 ? r + m : r;
}

SPAN_INLINE bool FitsLanes(int64_t u) {
    const int64_t hi = u >> kTrackLowBits;
    return hi >= -(int64_t{1} << 30) && hi <= (int64_t{1} << 30);
}

// Starts a track at pixel (x0, y). False when the values of [x0, x1) do not fit 32-bit lanes
// (planes far outside any texture or colour range); the span then takes the general path.
template <int N>
SPAN_INLINE bool StartTrack(TTrackLanes<N>& lanes, const TSpanTrack& tr, int32_t y, int32_t x0,
                            int32_t x1) {
    using U = typename TLanes<N>::U;
    using I = typename TLanes<N>::I;
    const auto add = [](int64_t a, int64_t b) {
        return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
    };
    int64_t u = add(tr.Plane.At(x0, y), tr.Offset);
    if (tr.Period != 0) {
        if (u >= tr.Period || u < -tr.Period)
            u = FloorMod(u, tr.Period);
        else if (u < 0)
            u += tr.Period;
    } else {
        constexpr int64_t kSlope = int64_t{1} << 40;
        if (tr.Plane.Dx <= -kSlope || tr.Plane.Dx >= kSlope) return false;
        if (!FitsLanes(u) || !FitsLanes(add(tr.Plane.At(x1 - 1, y), tr.Offset))) return false;
    }
    // Lane k: u + k steps, the sum of the parts carried as in Step (and wrapped once).
    U hi, lo;
    std::memcpy(&hi, tr.LaneHi, sizeof hi);
    std::memcpy(&lo, tr.LaneLo, sizeof lo);
    lo += static_cast<uint32_t>(u) & kLowMask;
    hi += static_cast<uint32_t>(u >> kTrackLowBits) + (lo >> kTrackLowBits);
    lo &= kLowMask;
    if (tr.Period != 0) {
        const auto periodHi = static_cast<int32_t>(tr.Period >> kTrackLowBits);
        const I over = reinterpret_cast<I>(hi) >= periodHi;
        hi -= reinterpret_cast<U>(over) & static_cast<uint32_t>(periodHi);
    }
    lanes.Hi = hi;
    lanes.Lo = lo;
    lanes.StepHi = tr.LaneHi[N];
    lanes.StepLo = tr.LaneLo[N];
    return true;
}

// The first and second tap of one axis from u >> 24.
template <int N>
struct TTaps {
    typename TLanes<N>::I I0, I1;
};
template <int N>
SPAN_INLINE TTaps<N> AxisTaps(const TSpanAxis& axis, typename TLanes<N>::U hi) {
    using I = typename TLanes<N>::I;
    const I i = reinterpret_cast<I>(hi) >> 8;
    const I maxIndex = Splat<I>(static_cast<uint32_t>(axis.MaxIndex));
    const I i0 = Min(Max(i, I{}), maxIndex);
    I i1 = i + 1;
    i1 = i1 > maxIndex ? Splat<I>(static_cast<uint32_t>(axis.OverIndex)) : i1;
    return TTaps<N>{i0, Max(i1, I{})};
}

// The second step of the filter in both 16-bit fields of each lane: (top x (256 - w) + bottom x
// w + 32768) >> 16, top and bottom the first-step sums (at most 255 x 256), w in both fields.
// With top = 256 th + tl and bottom = 256 bh + bl the sum is 256 H + L, H and L sums of 16-bit
// products, and (256 H + L + 32768) >> 16 = (H + (L >> 8) + 128) >> 8, which stays below 2^16.
template <class U>
SPAN_INLINE U SecondStep(U top, U bottom, U w) {
    const U w0 = 0x01000100u - w;
    const U h =
        MulFieldsBy((top >> 8) & kFieldMask, w0) + MulFieldsBy((bottom >> 8) & kFieldMask, w);
    const U l = MulFieldsBy(top & kFieldMask, w0) + MulFieldsBy(bottom & kFieldMask, w);
    return ((h + ((l >> 8) & kFieldMask) + 0x00800080u) >> 8) & kFieldMask;
}
#if defined(__SSE2__)
// The same in x86 vectors, a channel's top and bottom sums side by side in a 32-bit lane for one
// multiply-add of signed 16-bit pairs: with t' = top - 32768 and b' = bottom - 32768, top x (256 -
// w) + bottom x w = t' x (256 - w) + b' x w + 2^23. wLow, wHigh: 256 - w and w alternating, in
// the order the unpacks give the fields.
template <class U>
SPAN_INLINE U SecondStepPairs(U top, U bottom, U wLow, U wHigh) {
    constexpr uint32_t kBias = 0x80008000u, kRound = (1u << 23) + (1u << 15);
    const U t = top ^ kBias, b = bottom ^ kBias;
    const U low = FieldOp<TFieldOp::MulAdd>(FieldOp<TFieldOp::UnpackLow>(t, b), wLow) + kRound;
    const U high = FieldOp<TFieldOp::MulAdd>(FieldOp<TFieldOp::UnpackHigh>(t, b), wHigh) + kRound;
    return FieldOp<TFieldOp::PackLow>(low >> 16, high >> 16);
}
#endif

// The colour channels of N pixels in 16-bit fields: R and B in those of Rb, A and G in those of
// Ag, each at most 255.
template <class U>
struct TFields {
    U Rb, Ag;
};
template <class U>
SPAN_INLINE TFields<U> SplitFields(U argb) {
    return {argb & kFieldMask, ShiftFieldsRight<8>(argb)};
}
template <class U>
SPAN_INLINE U JoinFields(const TFields<U>& f) {
    return f.Ag << 8 | f.Rb;
}
template <class U>
SPAN_INLINE TFields<U> operator|(const TFields<U>& a, const TFields<U>& b) {
    return {a.Rb | b.Rb, a.Ag | b.Ag};
}

// The filtered texels from the first-step sums of the top and bottom taps (R and B in rb, A and
// G in ag); w in both fields.
template <class U>
SPAN_INLINE TFields<U> FinishFilter(U topRb, U topAg, U bottomRb, U bottomAg, U w) {
#if defined(__SSE2__)
    if constexpr (kX86Fields<U>) {
        const U w0 = 0x01000100u - w;
        const U wLow = FieldOp<TFieldOp::UnpackLow>(w0, w);
        const U wHigh = FieldOp<TFieldOp::UnpackHigh>(w0, w);
        return {SecondStepPairs(topRb, bottomRb, wLow, wHigh),
                SecondStepPairs(topAg, bottomAg, wLow, wHigh)};
    }
#endif
    return {SecondStep(topRb, bottomRb, w), SecondStep(topAg, bottomAg, w)};
}
// c0 x (256 - w) + c1 x w for the R/B fields and the A/G fields of two texels; w in both fields.
template <class U>
SPAN_INLINE void FirstStep(U c0, U c1, U w, U* rb, U* ag) {
    const U w0 = 0x01000100u - w;
    *rb = MulFieldsBy(c0 & kFieldMask, w0) + MulFieldsBy(c1 & kFieldMask, w);
    *ag = MulFieldsBy(ShiftFieldsRight<8>(c0), w0) + MulFieldsBy(ShiftFieldsRight<8>(c1), w);
}

// The job's constants as the lanes use them, held for a span (read from the job, they would be
// read again for every group: the target's bytes may alias it).
template <int N>
struct TLaneConstants {
    using U = typename TLanes<N>::U;
    using I = typename TLanes<N>::I;
    // What every texel is given: opaque alpha from textures without it, 255 in the channels the
    // stage takes from the diffuse colour alone.
    TFields<U> TexelSet;
    TFields<U> DiffuseForce, Diffuse;
    I Width;
    explicit TLaneConstants(const TSpanJob& job)
        : TexelSet(SplitFields(Splat<U>(job.TexelOr | job.TexelForce))),
          DiffuseForce(SplitFields(Splat<U>(job.DiffuseForce))),
          Diffuse(SplitFields(Splat<U>(job.Diffuse))),
          Width(Splat<I>(static_cast<uint32_t>(job.TexWidth))) {}
};

template <int N, bool Linear>
SPAN_INLINE TFields<typename TLanes<N>::U> SampleLanes(const TSpanJob& job,
                                                       const TLaneConstants<N>& k,
                                                       const TTrackLanes<N>& s,
                                                       const TTrackLanes<N>& t) {
    using U = typename TLanes<N>::U;
    using I = typename TLanes<N>::I;
    const TTaps<N> u = AxisTaps<N>(job.U, s.Hi);
    const TTaps<N> v = AxisTaps<N>(job.V, t.Hi);
    const I row0 = v.I0 * k.Width;
    if constexpr (!Linear) return SplitFields(Gather<N>(job.Texels, row0 + u.I0)) | k.TexelSet;
    const I row1 = v.I1 * k.Width;
    U t00, t10, t01, t11;
    if (PairLanes<N> && AllNext<N>(u.I0, u.I1)) {
        GatherPairs<N>(job.Texels, row0 + u.I0, &t00, &t10);
        GatherPairs<N>(job.Texels, row1 + u.I0, &t01, &t11);
    } else {
        t00 = Gather<N>(job.Texels, row0 + u.I0);
        t10 = Gather<N>(job.Texels, row0 + u.I1);
        t01 = Gather<N>(job.Texels, row1 + u.I0);
        t11 = Gather<N>(job.Texels, row1 + u.I1);
    }
    const U wu = s.Hi & 255u, wv = t.Hi & 255u;
    U topRb, topAg, bottomRb, bottomAg;
    FirstStep(t00, t10, BothFields(wu), &topRb, &topAg);
    FirstStep(t01, t11, BothFields(wu), &bottomRb, &bottomAg);
    return FinishFilter(topRb, topAg, bottomRb, bottomAg, BothFields(wv)) | k.TexelSet;
}

// The interpolated diffuse colour of the lanes (A, R, G, B in ch), force included.
template <int N>
SPAN_INLINE TFields<typename TLanes<N>::U> DiffuseLanes(
    const TTrackLanes<N> (&ch)[4], const TFields<typename TLanes<N>::U>& force) {
    using U = typename TLanes<N>::U;
    using I = typename TLanes<N>::I;
    U v[4];
    for (int c = 0; c < 4; ++c)
        v[c] =
            reinterpret_cast<U>(Min(Max(reinterpret_cast<I>(ch[c].Hi) >> 8, I{}), Splat<I>(255u)));
    return TFields<U>{v[1] << 16 | v[3], v[0] << 16 | v[2]} | force;
}

// Pixels of the target in and out of 32-bit lanes; a group shorter than N goes through a
// buffer.
template <int N, TPixelFormat Format>
SPAN_INLINE typename TLanes<N>::U LoadTarget(const uint8_t* p, int32_t count) {
    using U = typename TLanes<N>::U;
    if constexpr (kTargetBytes<Format> == 4) {
        U v{};
        if (count == N)
            std::memcpy(&v, p, sizeof v);
        else
            std::memcpy(&v, p, static_cast<size_t>(count) * 4);
        return v;
    } else {
        typename TLanes<N>::U16 v{};
        if (count == N)
            std::memcpy(&v, p, sizeof v);
        else
            std::memcpy(&v, p, static_cast<size_t>(count) * 2);
        return __builtin_convertvector(v, U);
    }
}
template <int N, TPixelFormat Format>
SPAN_INLINE void StoreTarget(uint8_t* p, int32_t count, typename TLanes<N>::U v) {
    if constexpr (kTargetBytes<Format> == 4) {
        if (count == N)
            std::memcpy(p, &v, sizeof v);
        else
            std::memcpy(p, &v, static_cast<size_t>(count) * 4);
    } else {
        const auto w = __builtin_convertvector(v, typename TLanes<N>::U16);
        if (count == N)
            std::memcpy(p, &w, sizeof w);
        else
            std::memcpy(p, &w, static_cast<size_t>(count) * 2);
    }
}

// Shades one group of count (1..N) pixels at out: shade(dst) gives what to store from the target
// pixels as stored (read only when NeedDst, or for a short group). A short group whose whole
// group of lanes lies before end (the end of its row) is read and written whole, its lanes past
// count keeping the pixels they read (the same bytes written back).
template <int N, TPixelFormat Format, bool NeedDst, class Shade>
SPAN_INLINE void ShadeGroup(uint8_t* out, int32_t count, const uint8_t* end, Shade&& shade) {
    using U = typename TLanes<N>::U;
    using I = typename TLanes<N>::I;
    constexpr size_t kGroupBytes = N * kTargetBytes<Format>;
    if (count == N) {
        U dst{};
        if constexpr (NeedDst) dst = LoadTarget<N, Format>(out, N);
        StoreTarget<N, Format>(out, N, shade(dst));
    } else if (static_cast<size_t>(end - out) >= kGroupBytes) {
        const U dst = LoadTarget<N, Format>(out, N);
        const U shaded = shade(dst);
        I lane;
#if defined(__wasm_simd128__)
        if constexpr (N == 4)
            lane = I{0, 1, 2, 3};  // the loop below stays one there (see Gather)
        else
#endif
            for (int k = 0; k < N; ++k) lane[k] = k;
        StoreTarget<N, Format>(out, N, lane < count ? shaded : dst);
    } else {
        U dst{};
        if constexpr (NeedDst) dst = LoadTarget<N, Format>(out, count);
        StoreTarget<N, Format>(out, count, shade(dst));
    }
}

// Target pixels as ARGB, 5- and 6-bit channels widened by repeating their top bits (the alpha of
// formats without it is not read).
template <TPixelFormat Format, class U>
SPAN_INLINE U UnpackLanes(U p) {
    if constexpr (Format == TPixelFormat::R5G6B5) {
        const U r = (p >> 11) & 31u, g = (p >> 5) & 63u, b = p & 31u;
        return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
    } else if constexpr (Format == TPixelFormat::X1R5G5B5) {
        const U r = (p >> 10) & 31u, g = (p >> 5) & 31u, b = p & 31u;
        return (r << 3 | r >> 2) << 16 | (g << 3 | g >> 2) << 8 | (b << 3 | b >> 2);
    } else {
        return p;
    }
}
// The same in fields. A 5-bit channel v widens to (33 v) >> 2, a 6-bit one to (65 v) >> 4.
template <TPixelFormat Format, class U>
SPAN_INLINE TFields<U> UnpackFields(U p) {
    if constexpr (Format == TPixelFormat::R5G6B5 || Format == TPixelFormat::X1R5G5B5) {
        constexpr bool k565 = Format == TPixelFormat::R5G6B5;
#if defined(__SSE2__)
        if constexpr (kX86Fields<U>) {
            // Each channel at the top of its field, c << s (R and B at bits 11 (10) up, G at 5
            // up), widened by the high half of one multiply: ((c << s) x m) >> 16 with m = 2^(16
            // - s) x 33 / 4 (x 65 / 16 for a 6-bit G), a whole number for every s here.
            const U rb = ((p << (k565 ? 11 : 10)) | p << 16) & (k565 ? 0xF800F800u : 0x7C007C00u);
            const U g = p & (k565 ? 0x07E0u : 0x03E0u);
            return {FieldOp<TFieldOp::MulHigh>(rb, Splat<U>((k565 ? 264u : 528u) * 0x10001u)),
                    FieldOp<TFieldOp::MulHigh>(g, Splat<U>((k565 ? 8320u : 16896u) * 0x10001u))};
        }
#endif
        // R from bits 11 (10) up into the high field beside B.
        const U rb = ((p << (k565 ? 5 : 6)) | p) & 0x001F001Fu;
        const U g = (p >> 5) & (k565 ? 63u : 31u);
        return {ShiftFieldsRight<2>(MulFieldsBy(rb, Splat<U>(33u * 0x10001u))),
                k565 ? MulFieldsBy(g, Splat<U>(65u * 0x10001u)) >> 4
                     : MulFieldsBy(g, Splat<U>(33u * 0x10001u)) >> 2};
    } else {
        return SplitFields(p);
    }
}

// round(v x Max / 255) in both 16-bit fields, each v at most 255, Max 31 or 63. In x86 vectors
// ((v + c) x m) >> 16, the high half of one multiply: c and m were found by trying every v.
template <uint32_t Max, class U>
SPAN_INLINE U ToChannelBits(U v) {
    static_assert(Max == 31 || Max == 63);
#if defined(__SSE2__)
    if constexpr (kX86Fields<U>) {
        constexpr uint32_t c = Max == 31 ? 4 : 2, m = Max == 31 ? 7971 : 16192;
        return FieldOp<TFieldOp::MulHigh>(v + c * 0x10001u, Splat<U>(m * 0x10001u));
    }
#endif
    return Div255Fields(MulFieldsBy(v, Splat<U>(Max * 0x10001u)));
}

// Colour fields to target pixels, each channel round(v x max / 255); the lanes of 16-bit formats
// hold more above their 16 bits, which are not stored. Targets without alpha take no A from c.
template <TPixelFormat Format, class U>
SPAN_INLINE U PackFields(const TFields<U>& c) {
    if constexpr (Format == TPixelFormat::A8R8G8B8) {
        return JoinFields(c);
    } else if constexpr (Format == TPixelFormat::X8R8G8B8) {
        return JoinFields(c) | 0xFF000000u;
    } else {
        constexpr bool k565 = Format == TPixelFormat::R5G6B5;
        // R at bits 16-20 of rb comes down to bits 11 (10) up, B below 5 goes.
        const U rb = ToChannelBits<31>(c.Rb);
        constexpr uint32_t kMostG = k565 ? 63u : 31u;
        const U g = ToChannelBits<kMostG>(c.Ag);
        if constexpr (k565)
            return rb >> 5 | g << 5 | rb;
        else
            return 0x8000u | rb >> 6 | g << 5 | rb;
    }
}

// Whether the job's alpha test can fail: without a test, or with one that always passes, the
// routines neither compare nor (unless they blend) read the target.
SPAN_INLINE bool AlphaTested(const TSpanJob& job) {
    return (job.PassLess & job.PassEqual & job.PassGreater) != ~0u;
}

// Runs body(std::true_type) when the job's alpha test can fail, else body(std::false_type).
template <class Body>
SPAN_INLINE void WithAlphaTest(const TSpanJob& job, Body&& body) {
    if (AlphaTested(job))
        body(std::true_type{});
    else
        body(std::false_type{});
}

// Per 16-bit field, each value at most 255: all ones in the low 8 bits of a field where a >= b,
// with a - b (mod 256) in those bits of diff. (a | 256) - b lies in [1, 511], so no field borrows
// from the next.
template <class U>
SPAN_INLINE U AtLeastFields(U a, U b, U* diff) {
    *diff = (a | 0x01000100u) - b;
    const U carry = *diff & 0x01000100u;
    return carry - (carry >> 8);
}

// One blend operation per 16-bit field on the rounded factor products ps, pd and the colours s, d
// (each field at most 255): ADD saturates at 255, SUBTRACT and REVSUBTRACT at 0.
template <class U>
SPAN_INLINE U BlendOpFields(uint32_t op, U ps, U pd, U s, U d) {
    U diff;
    switch (op) {
        case D3DBLENDOP_SUBTRACT: {
            const U keep = AtLeastFields(ps, pd, &diff);
            return diff & keep;
        }
        case D3DBLENDOP_REVSUBTRACT: {
            const U keep = AtLeastFields(pd, ps, &diff);
            return diff & keep;
        }
        case D3DBLENDOP_MIN: {
            const U sWins = AtLeastFields(d, s, &diff);
            return (s & sWins) | (d & (sWins ^ kFieldMask));
        }
        case D3DBLENDOP_MAX: {
            const U sWins = AtLeastFields(s, d, &diff);
            return (s & sWins) | (d & (sWins ^ kFieldMask));
        }
        default: {  // D3DBLENDOP_ADD
            const U sum = ps + pd;
            const U over = sum & 0x01000100u;
            return (sum | (over - (over >> 8))) & kFieldMask;
        }
    }
}

// A blend factor's fields from the colour fields c, the source alpha in both fields sa, the
// destination fields d and (targets with alpha) the destination alpha in both fields da; keep
// masks the fields of the channels in use.
template <bool DestAlpha, class U>
SPAN_INLINE U FactorFields(const TSpanJob::TFactorMasks& f, U c, U sa, U d, U da, uint32_t keep) {
    U factor = (c & f.Color) | (sa & f.Alpha) | (d & f.Dest);
    if constexpr (DestAlpha) factor |= da & f.DestAlpha;
    return factor ^ (f.Invert & keep);
}

// The blend of any factors and operation (BlendPixel) on colour c and the target pixels dst, R and
// B in the 16-bit fields of one word and G in another; the result is opaque. A target with alpha
// has A blended beside G by the same factors and operation.
template <TPixelFormat Format, class U>
SPAN_INLINE U BlendGeneral(const TSpanJob& job, U color, U dst) {
    constexpr bool kAlpha = kTargetAlpha<Format>;
    const U d = UnpackLanes<Format>(dst);
    const U sa = BothFields(color >> 24);
    const U da = kAlpha ? BothFields(d >> 24) : U{};
    const U cRb = color & kFieldMask, dRb = d & kFieldMask;
    const U sRb = Div255Fields(
        MulFields(cRb, FactorFields<kAlpha>(job.SrcFactor, cRb, sa, dRb, da, kFieldMask)));
    const U pRb = Div255Fields(
        MulFields(dRb, FactorFields<kAlpha>(job.DestFactor, cRb, sa, dRb, da, kFieldMask)));
    // G alone in the low field of the second word, or A beside it in the high one.
    constexpr uint32_t kAg = kAlpha ? kFieldMask : 255u;
    const U saAg = kAlpha ? sa : sa & 255u;
    const U cAg = (color >> 8) & kAg, dAg = (d >> 8) & kAg;
    const U sAg =
        Div255Fields(MulFields(cAg, FactorFields<kAlpha>(job.SrcFactor, cAg, saAg, dAg, da, kAg)));
    const U pAg =
        Div255Fields(MulFields(dAg, FactorFields<kAlpha>(job.DestFactor, cAg, saAg, dAg, da, kAg)));
    const U ag = BlendOpFields(job.BlendOp, sAg, pAg, cAg, dAg);
    return BlendOpFields(job.BlendOp, sRb, pRb, cRb, dRb) | (kAlpha ? ag : ag & 255u) << 8;
}

// Texture stage 0, the alpha test and the blend for N pixels of the texel lanes and diffuse
// lanes; dst holds the target pixels as stored (read only when Tested or Blend), the result is
// what to store.
template <int N, TPixelFormat Format, int Tint, int Blend, bool Tested>
SPAN_INLINE typename TLanes<N>::U ShadeLanes(const TSpanJob& job,
                                             const TFields<typename TLanes<N>::U>& texel,
                                             const TFields<typename TLanes<N>::U>& diffuse,
                                             typename TLanes<N>::U dst) {
    using U = typename TLanes<N>::U;
    using I = typename TLanes<N>::I;
    const TFields<U>& t = texel;  // TexelSet included
    TFields<U> color;
    U alpha255;
    if constexpr (Tint == kTintNone) {
        color = t;
        alpha255 = (t.Ag >> 16) * 255u;
    } else {
        // Texel x diffuse per channel.
        const U rb = MulFields(t.Rb, diffuse.Rb);
        const U ag = MulFields(t.Ag, diffuse.Ag);
        alpha255 = ag >> 16;
        color = {Div255Fields(rb), Div255Fields(ag)};
    }
    if constexpr (Blend == kBlendGeneral) {
        color = SplitFields(BlendGeneral<Format>(job, JoinFields(color), dst));
    } else if constexpr (Blend == kBlendAlpha) {  // SRCALPHA, INVSRCALPHA
        // A is blended beside G by the same factors; targets without alpha do not store it.
        const TFields<U> d = UnpackFields<Format>(dst);
        const U sa = color.Ag >> 16 | (color.Ag & 0xFFFF0000u), da = kFieldMask - sa;
        color.Rb = Div255Fields(MulFieldsBy(color.Rb, sa)) + Div255Fields(MulFieldsBy(d.Rb, da));
        color.Ag = Div255Fields(MulFieldsBy(color.Ag, sa)) + Div255Fields(MulFieldsBy(d.Ag, da));
    }
    if constexpr (!Tested) {
        return PackFields<Format>(color);
    } else {
        const I a = reinterpret_cast<I>(alpha255);
        const I ref = Splat<I>(static_cast<uint32_t>(job.Ref255));
        const U pass = (reinterpret_cast<U>(a < ref) & job.PassLess) |
                       (reinterpret_cast<U>(a == ref) & job.PassEqual) |
                       (reinterpret_cast<U>(a > ref) & job.PassGreater);
        return (PackFields<Format>(color) & pass) | (dst & ~pass);
    }
}

template <int N, TPixelFormat Format, bool Linear, int Tint, int Blend>
void ShadeSpan(const TSpanJob& job, TSurface& target, int32_t y, int32_t x0, int32_t x1) {
    using U = typename TLanes<N>::U;
    TTrackLanes<N> s, t;
    TTrackLanes<N> ch[4];
    bool fits = StartTrack(s, job.U.Track, y, x0, x1) && StartTrack(t, job.V.Track, y, x0, x1);
    if constexpr (Tint == kTintInterpolated)
        for (int c = 0; c < 4 && fits; ++c) fits = StartTrack(ch[c], job.Channel[c], y, x0, x1);
    if (!fits) {
        job.Fallback(job, target, y, x0, x1);
        return;
    }
    constexpr int32_t kBytes = kTargetBytes<Format>;
    uint8_t* out = target.At(x0, y);
    const TLaneConstants<N> k(job);
    // A short group may be read and written whole only within its own row: the rows of another
    // band may be being drawn on another thread.
    const uint8_t* end = target.Row(y) + target.Pitch;
    WithAlphaTest(job, [&](auto tested) {
        constexpr bool kTested = decltype(tested)::value;
        for (int32_t x = x0; x < x1; x += N, out += N * kBytes) {
            const int32_t count = x1 - x < N ? x1 - x : N;
            const TFields<U> texel = SampleLanes<N, Linear>(job, k, s, t);
            TFields<U> diffuse = k.Diffuse;
            if constexpr (Tint == kTintInterpolated) {
                diffuse = DiffuseLanes<N>(ch, k.DiffuseForce);
                for (auto& c : ch) c.Step();
            }
            // Forced inline: called from three places, GCC would make it a function of its own
            // and pass the lanes through memory.
            const auto shade = [&](U dst) SPAN_LAMBDA_INLINE {
                return ShadeLanes<N, Format, Tint, Blend, kTested>(job, texel, diffuse, dst);
            };
            ShadeGroup<N, Format, Blend != kBlendNone || kTested>(out, count, end, shade);
            s.StepWrapped(job.U.PeriodHi);
            t.StepWrapped(job.V.PeriodHi);
        }
    });
}

// The rows of an unrotated scaled rectangle: the two texel rows are filtered vertically once per
// row (the filter's sum is exact, so the order of its two steps does not change it), then each
// pixel filters two of those horizontally.
template <int N, TPixelFormat Format, bool Linear, int Tint, int Blend>
void ShadeRow(const TSpanJob& job, const TRowTaps& taps, uint8_t* out, int32_t count) {
    using U = typename TLanes<N>::U;
    using I = typename TLanes<N>::I;
    constexpr int32_t kBytes = kTargetBytes<Format>;
    const TLaneConstants<N> k(job);
    uint32_t* rowRb = taps.Scratch;
    uint32_t* rowAg = taps.Scratch + job.TexWidth;
    if constexpr (Linear) {
        const U wv = Splat<U>(taps.WeightV * 0x10001u);
        int32_t c = taps.ColumnMin;
        for (; c + N <= taps.ColumnMax + 1; c += N) {
            U c0, c1, rb, ag;
            std::memcpy(&c0, taps.Row0 + c, sizeof c0);
            std::memcpy(&c1, taps.Row1 + c, sizeof c1);
            FirstStep(c0 | job.TexelOr, c1 | job.TexelOr, wv, &rb, &ag);
            std::memcpy(rowRb + c, &rb, sizeof rb);
            std::memcpy(rowAg + c, &ag, sizeof ag);
        }
        for (; c <= taps.ColumnMax; ++c) {
            const uint32_t c0 = taps.Row0[c] | job.TexelOr, c1 = taps.Row1[c] | job.TexelOr;
            const uint32_t w0 = 256 - taps.WeightV;
            rowRb[c] = (c0 & kFieldMask) * w0 + (c1 & kFieldMask) * taps.WeightV;
            rowAg[c] = ((c0 >> 8) & kFieldMask) * w0 + ((c1 >> 8) & kFieldMask) * taps.WeightV;
        }
    }
    WithAlphaTest(job, [&](auto tested) {
        constexpr bool kTested = decltype(tested)::value;
        for (int32_t x = 0; x < count; x += N, out += N * kBytes) {
            const int32_t n = count - x < N ? count - x : N;
            // The tables are padded to whole groups (zeros: texel column 0, weight 0).
            I i0, i1;
            U w;
            std::memcpy(&i0, taps.Col0 + x, sizeof i0);
            TFields<U> texel;
            if constexpr (Linear) {
                std::memcpy(&i1, taps.Col1 + x, sizeof i1);
                std::memcpy(&w, taps.ColW + x, sizeof w);
                const int32_t low = WindowLanes<N> ? taps.GroupLow[x / N] : -1;
                if (low >= 0) {
                    const I from = Splat<I>(static_cast<uint32_t>(low));
                    texel = FinishFilter(PickFrom16<N>(rowRb + low, i0 - from),
                                         PickFrom16<N>(rowAg + low, i0 - from),
                                         PickFrom16<N>(rowRb + low, i1 - from),
                                         PickFrom16<N>(rowAg + low, i1 - from), w);
                } else {
                    texel = FinishFilter(Gather<N>(rowRb, i0), Gather<N>(rowAg, i0),
                                         Gather<N>(rowRb, i1), Gather<N>(rowAg, i1), w);
                }
                texel = texel | k.TexelSet;  // its opaque alpha is in the rows already
            } else {
                texel = SplitFields(Gather<N>(taps.Row0, i0)) | k.TexelSet;
            }
            U dst{};
            if constexpr (Blend != kBlendNone || kTested) dst = LoadTarget<N, Format>(out, n);
            StoreTarget<N, Format>(
                out, n, ShadeLanes<N, Format, Tint, Blend, kTested>(job, texel, k.Diffuse, dst));
        }
    });
}

template <int N, int Index>
constexpr void FillRoutine(TSpanRoutines& r) {
    constexpr int kBlend = Index % kBlendKinds;
    constexpr int kTint = Index / kBlendKinds % kTintKinds;
    constexpr int kLinear = Index / (kBlendKinds * kTintKinds) % 2;
    constexpr auto kFormat = static_cast<TPixelFormat>(Index / (2 * kBlendKinds * kTintKinds));
    static_assert(SpanRoutineIndex(kFormat, kLinear, kTint, kBlend) == Index);
    r.Span[Index] = &ShadeSpan<N, kFormat, kLinear != 0, kTint, kBlend>;
    if constexpr (kTint == kTintInterpolated)
        r.Row[Index] = nullptr;
    else
        r.Row[Index] = &ShadeRow<N, kFormat, kLinear != 0, kTint, kBlend>;
}

template <int N, int... Index>
constexpr TSpanRoutines MakeRoutines(std::integer_sequence<int, Index...>) {
    TSpanRoutines r{};
    (FillRoutine<N, Index>(r), ...);
    return r;
}

template <int N>
const TSpanRoutines& RoutinesOf() {
    static const TSpanRoutines routines =
        MakeRoutines<N>(std::make_integer_sequence<int, kRoutineCount>{});
    return routines;
}

}  // namespace
}  // namespace soft3d
