#pragma once

// The polynomial arithmetic and the 128-bit folding that both carry-less paths of Crc16 share:
// the wide path folds its registers down to one 128-bit lane and finishes as the narrow one does.

#if defined(__x86_64__)

#include "engine/Crc16Paths.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace snipora::crc16fold {

// The arithmetic below is that of a 32-bit reflected CRC. With the 16-bit polynomial times
// x^16 the register's upper 16 bits stay zero, so its remainder is the 16-bit CRC's, and the
// usual 32-bit reductions apply unchanged. Polynomials are integers, bit k the coefficient of x^k.
constexpr std::uint64_t Poly = (std::uint64_t{1} << 16 | 0x8005) << 16;

constexpr std::uint64_t XPowModPoly(unsigned e) {
    std::uint64_t remainder = 1;
    for (; e > 0; --e) {
        remainder <<= 1;
        if (remainder >> 32)
            remainder ^= Poly;
    }
    return remainder;
}

// floor(x^64 / Poly), by long division of a 1 followed by 64 zeros.
constexpr std::uint64_t BarrettQuotient() {
    std::uint64_t quotient = 0;
    std::uint64_t remainder = 0;
    for (int bit = 64; bit >= 0; --bit) {
        remainder = remainder << 1 | (bit == 64 ? 1 : 0);
        quotient <<= 1;
        if (remainder >> 32) {
            remainder ^= Poly;
            quotient |= 1;
        }
    }
    return quotient;
}

// The data is reflected: a byte's lowest bit is its highest power. A 128-bit lane holds
// x^127 at bit 0 and x^0 at bit 127. Constants of degree up to 32 are reflected over 33 bits,
// so that the carry-less product of a lane half (x^63 at bit 0) by a constant G is the
// polynomial product with x^0 at bit 95.
constexpr std::uint64_t Reflect33(std::uint64_t value) {
    std::uint64_t reflected = 0;
    for (int bit = 0; bit <= 32; ++bit)
        if (value >> bit & 1)
            reflected |= std::uint64_t{1} << (32 - bit);
    return reflected;
}

// Moving a lane `distance` bits on multiplies its first half (A x^64) and its second half (B)
// by x^distance. A product by G lands with x^0 at bit 95, which in a lane is A G x^32: hence the
// 32 taken off.
struct FoldConstants {
    std::uint64_t first;
    std::uint64_t second;
};

constexpr FoldConstants FoldBy(unsigned distance) {
    return {Reflect33(XPowModPoly(64 + distance - 32)), Reflect33(XPowModPoly(distance - 32))};
}

constexpr FoldConstants OneLane = FoldBy(128);
// The last lane X gives the CRC X x^32 mod Poly. Its first half times x^96 mod Poly plus its
// second half shifted make 96 bits; their top 32 bits times x^64 mod Poly plus the rest make 64;
// Barrett's method reduces those: quotient = (top 32 bits times Mu) / x^32, remainder = value
// minus quotient times Poly.
constexpr std::uint64_t X96 = Reflect33(XPowModPoly(96));
constexpr std::uint64_t X64 = Reflect33(XPowModPoly(64));
constexpr std::uint64_t Mu = Reflect33(BarrettQuotient());
constexpr std::uint64_t PolyReflected = Reflect33(Poly);
static_assert(PolyReflected >> 1 == 0xA001, "the table's shift-right polynomial");

#define SNIPORA_CLMUL __attribute__((target("pclmul,sse4.1")))

SNIPORA_CLMUL inline __m128i Load(const std::uint8_t* data) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
}

SNIPORA_CLMUL inline __m128i Pair(FoldConstants k) {
    return _mm_set_epi64x(static_cast<long long>(k.second), static_cast<long long>(k.first));
}

SNIPORA_CLMUL inline __m128i Fold(__m128i lane, __m128i k, __m128i next) {
    const __m128i first = _mm_clmulepi64_si128(lane, k, 0x00);
    const __m128i second = _mm_clmulepi64_si128(lane, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(first, second), next);
}

SNIPORA_CLMUL inline __m128i TimesLow(__m128i value, std::uint64_t k) {
    return _mm_clmulepi64_si128(value, _mm_cvtsi64_si128(static_cast<long long>(k)), 0x00);
}

SNIPORA_CLMUL inline std::uint16_t Reduce(__m128i lane) {
    const __m128i low32 = _mm_set_epi32(0, 0, 0, -1);
    const __m128i bits96 = _mm_xor_si128(_mm_srli_si128(lane, 8), TimesLow(lane, X96));
    const __m128i bits64 =
        _mm_xor_si128(_mm_srli_si128(bits96, 4), TimesLow(_mm_and_si128(bits96, low32), X64));
    const __m128i quotient = _mm_and_si128(TimesLow(_mm_and_si128(bits64, low32), Mu), low32);
    const __m128i remainder = _mm_xor_si128(bits64, TimesLow(quotient, PolyReflected));
    return static_cast<std::uint16_t>(_mm_extract_epi32(remainder, 1));
}

// `lane` holds everything before `data`; the rest goes on 16 bytes a step, its last few bytes
// through the table.
SNIPORA_CLMUL inline std::uint16_t Finish(__m128i lane, const std::uint8_t* data, std::size_t n) {
    const __m128i oneLane = Pair(OneLane);
    for (; n >= 16; data += 16, n -= 16)
        lane = Fold(lane, oneLane, Load(data));
    return Crc16Table(Reduce(lane), data, n);
}

} // namespace snipora::crc16fold

#endif
