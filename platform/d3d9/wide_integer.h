#pragma once
// A signed integer of 320 bits in two's complement, five 64-bit limbs, least significant first:
// wide enough for the edge functions of triangles at any float coordinate. Snapped to 1/256
// pixel a float is an integer below 2^136, a difference of two below 2^137, an edge function
// (two products of differences and a sum) below 2^276. Sums and products wrap modulo 2^320, so
// they are exact whenever the true result fits.
#include <cmath>
#include <compare>
#include <cstdint>

namespace soft3d {

class TFarInt {
  public:
    static constexpr int kLimbs = 5;

    TFarInt() = default;
    explicit TFarInt(int64_t v) {
        limbs_[0] = static_cast<uint64_t>(v);
        for (int i = 1; i < kLimbs; ++i) limbs_[i] = v < 0 ? ~uint64_t{0} : 0;
    }

    // The integer an integral double holds; |v| < 2^256.
    static TFarInt FromIntegral(double v) {
        int exponent = 0;
        const double fraction = std::frexp(std::fabs(v), &exponent);  // |v| = fraction 2^exponent
        if (exponent <= 63) return TFarInt(static_cast<int64_t>(v));
        // The 53 significant bits as an integer, shifted into place.
        const uint64_t significand = static_cast<uint64_t>(std::ldexp(fraction, 53));
        const int shift = exponent - 53, limb = shift / 64, bits = shift % 64;
        TFarInt r;
        r.limbs_[limb] = significand << bits;
        if (bits != 0) r.limbs_[limb + 1] = significand >> (64 - bits);
        return v < 0 ? -r : r;
    }

    int Sign() const {
        if (static_cast<int64_t>(limbs_[kLimbs - 1]) < 0) return -1;
        for (uint64_t limb : limbs_)
            if (limb != 0) return 1;
        return 0;
    }

    friend TFarInt operator+(const TFarInt& a, const TFarInt& b) {
        TFarInt r;
        uint64_t carry = 0;
        for (int i = 0; i < kLimbs; ++i) {
            const TLimbPair sum = TLimbPair{a.limbs_[i]} + b.limbs_[i] + carry;
            r.limbs_[i] = static_cast<uint64_t>(sum);
            carry = static_cast<uint64_t>(sum >> 64);
        }
        return r;
    }
    friend TFarInt operator-(const TFarInt& a) {
        TFarInt inverted;
        for (int i = 0; i < kLimbs; ++i) inverted.limbs_[i] = ~a.limbs_[i];
        return inverted + TFarInt(1);
    }
    friend TFarInt operator-(const TFarInt& a, const TFarInt& b) { return a + -b; }
    // Schoolbook, keeping only the low kLimbs limbs of the product.
    friend TFarInt operator*(const TFarInt& a, const TFarInt& b) {
        TFarInt r;
        for (int i = 0; i < kLimbs; ++i) {
            uint64_t carry = 0;
            for (int j = 0; i + j < kLimbs; ++j) {
                const TLimbPair t = TLimbPair{a.limbs_[i]} * b.limbs_[j] + r.limbs_[i + j] + carry;
                r.limbs_[i + j] = static_cast<uint64_t>(t);
                carry = static_cast<uint64_t>(t >> 64);
            }
        }
        return r;
    }

    friend bool operator==(const TFarInt&, const TFarInt&) = default;
    friend std::strong_ordering operator<=>(const TFarInt& a, const TFarInt& b) {
        const auto topA = static_cast<int64_t>(a.limbs_[kLimbs - 1]);
        const auto topB = static_cast<int64_t>(b.limbs_[kLimbs - 1]);
        if (topA != topB) return topA <=> topB;
        for (int i = kLimbs - 2; i >= 0; --i)
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] <=> b.limbs_[i];
        return std::strong_ordering::equal;
    }

  private:
    __extension__ typedef unsigned __int128 TLimbPair;
    uint64_t limbs_[kLimbs] = {};
};

}  // namespace soft3d
