// Crc16 by carry-less multiplication: 64 bytes are folded per step into four 128-bit lanes,
// so that the CRC of a long clip costs a fraction of copying it.
#include "engine/Crc16Paths.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace snipora {

#if defined(__x86_64__)

namespace {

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

// Moving a lane `distance` bits ahead multiplies its first half, A x^64, by x^distance and its
// second half, B, likewise. Products land 32 powers below a lane's x^0, hence the "- 32".
struct FoldConstants {
    std::uint64_t first;
    std::uint64_t second;
};

constexpr FoldConstants FoldBy(unsigned distance) {
    return {Reflect33(XPowModPoly(64 + distance - 32)), Reflect33(XPowModPoly(distance - 32))};
}

constexpr FoldConstants FourLanes = FoldBy(4 * 128);
constexpr FoldConstants OneLane = FoldBy(128);
// The last lane X gives the CRC X x^32 mod Poly: its first half A x^96 is multiplied down to
// 64 + 32 bits, their top 32 bits x^64 down to 64 bits, and those reduced by Barrett's method.
constexpr std::uint64_t X96 = Reflect33(XPowModPoly(96));
constexpr std::uint64_t X64 = Reflect33(XPowModPoly(64));
constexpr std::uint64_t Mu = Reflect33(BarrettQuotient());
constexpr std::uint64_t PolyReflected = Reflect33(Poly);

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

SNIPORA_CLMUL std::uint16_t Reduce(__m128i lane) {
    const __m128i low32 = _mm_set_epi32(0, 0, 0, -1);
    const __m128i bits96 = _mm_xor_si128(_mm_srli_si128(lane, 8), TimesLow(lane, X96));
    const __m128i bits64 =
        _mm_xor_si128(_mm_srli_si128(bits96, 4), TimesLow(_mm_and_si128(bits96, low32), X64));
    const __m128i quotient = _mm_and_si128(TimesLow(_mm_and_si128(bits64, low32), Mu), low32);
    const __m128i remainder = _mm_xor_si128(bits64, TimesLow(quotient, PolyReflected));
    return static_cast<std::uint16_t>(_mm_extract_epi32(remainder, 1));
}

} // namespace

bool HasCrc16Carryless() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
}

SNIPORA_CLMUL std::uint16_t Crc16Carryless(std::uint16_t crc, const std::uint8_t* data,
                                           std::size_t n) {
    if (n < 64)
        return Crc16Table(crc, data, n);
    // The start value joins the data as its first bits, as the register would take them.
    __m128i lane0 = _mm_xor_si128(Load(data), _mm_cvtsi32_si128(crc));
    __m128i lane1 = Load(data + 16);
    __m128i lane2 = Load(data + 32);
    __m128i lane3 = Load(data + 48);
    data += 64;
    n -= 64;
    const __m128i fourLanes = Pair(FourLanes);
    for (; n >= 64; data += 64, n -= 64) {
        lane0 = Fold(lane0, fourLanes, Load(data));
        lane1 = Fold(lane1, fourLanes, Load(data + 16));
        lane2 = Fold(lane2, fourLanes, Load(data + 32));
        lane3 = Fold(lane3, fourLanes, Load(data + 48));
    }
    const __m128i oneLane = Pair(OneLane);
    __m128i lane = Fold(Fold(Fold(lane0, oneLane, lane1), oneLane, lane2), oneLane, lane3);
    for (; n >= 16; data += 16, n -= 16)
        lane = Fold(lane, oneLane, Load(data));
    return Crc16Table(Reduce(lane), data, n);
}

#else

bool HasCrc16Carryless() {
    return false;
}

std::uint16_t Crc16Carryless(std::uint16_t crc, const std::uint8_t* data, std::size_t n) {
    return Crc16Table(crc, data, n);
}

#endif

} // namespace snipora
