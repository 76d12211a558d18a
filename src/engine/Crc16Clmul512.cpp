// Crc16 by carry-less multiplication on 512-bit registers: each instruction multiplies four
// 128-bit lanes at once, so eight registers fold 512 bytes a step. Eight rather than four
// measured about 15 % faster here, as they did for the 128-bit path.
#include "engine/Crc16Fold.h"
#include "engine/Crc16Paths.h"

namespace snipora {

#if defined(__x86_64__)

using namespace crc16fold;

namespace {

constexpr std::size_t Registers = 8;
constexpr std::size_t RegisterBytes = 64;
constexpr std::size_t Step = Registers * RegisterBytes;

// Every lane moves on a whole step while the registers take in data, then one register while
// they are folded into one.
constexpr FoldConstants AllRegisters = FoldBy(Step * 8);
constexpr FoldConstants OneRegister = FoldBy(RegisterBytes * 8);
// Folding a register into its last lane: the first three move on 384, 256 and 128 bits; the last
// stays where it is, which a zero constant leaves to be added on its own.
constexpr FoldConstants IntoLastLane[4] = {FoldBy(3 * 128), FoldBy(2 * 128), FoldBy(128), {0, 0}};

#define SNIPORA_CLMUL512 __attribute__((target("vpclmulqdq,avx512f,pclmul,sse4.1")))

constexpr int ThreeWayXor = 0x96;

SNIPORA_CLMUL512 inline __m512i Load512(const std::uint8_t* data) {
    return _mm512_loadu_si512(data);
}

SNIPORA_CLMUL512 inline __m512i Lanes(const FoldConstants (&k)[4]) {
    const auto q = [](std::uint64_t value) { return static_cast<long long>(value); };
    return _mm512_set_epi64(q(k[3].second), q(k[3].first), q(k[2].second), q(k[2].first),
                            q(k[1].second), q(k[1].first), q(k[0].second), q(k[0].first));
}

SNIPORA_CLMUL512 inline __m512i Fold512(__m512i lanes, __m512i k, __m512i next) {
    return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(lanes, k, 0x00),
                                     _mm512_clmulepi64_epi128(lanes, k, 0x11), next, ThreeWayXor);
}

// Through memory, because GCC 12's intrinsics that take a lane out of a 512-bit register warn of
// uninitialised values; the compiler turns the store and loads back into lane extractions.
SNIPORA_CLMUL512 inline __m128i IntoOneLane(__m512i lanes) {
    const __m512i k = Lanes(IntoLastLane);
    constexpr __mmask8 LastLane = 0xC0;
    alignas(64) __m128i moved[4];
    _mm512_store_si512(moved, _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(lanes, k, 0x00),
                                                        _mm512_clmulepi64_epi128(lanes, k, 0x11),
                                                        _mm512_maskz_mov_epi64(LastLane, lanes),
                                                        ThreeWayXor));
    return _mm_xor_si128(_mm_xor_si128(moved[0], moved[1]), _mm_xor_si128(moved[2], moved[3]));
}

} // namespace

bool HasCrc16Carryless512() {
    __builtin_cpu_init();
    return HasCrc16Carryless() && __builtin_cpu_supports("vpclmulqdq") &&
           __builtin_cpu_supports("avx512f");
}

SNIPORA_CLMUL512 std::uint16_t Crc16Carryless512(std::uint16_t crc, const std::uint8_t* data,
                                                 std::size_t n) {
    if (n < Step)
        return Crc16Carryless(crc, data, n);
    __m512i registers[Registers];
    for (std::size_t i = 0; i < Registers; ++i)
        registers[i] = Load512(data + RegisterBytes * i);
    // The start value joins the data as its first bits, as the register would take them.
    registers[0] = _mm512_xor_si512(registers[0], _mm512_zextsi128_si512(_mm_cvtsi32_si128(crc)));
    data += Step;
    n -= Step;
    const __m512i allRegisters = Lanes({AllRegisters, AllRegisters, AllRegisters, AllRegisters});
    for (; n >= Step; data += Step, n -= Step)
        for (std::size_t i = 0; i < Registers; ++i)
            registers[i] = Fold512(registers[i], allRegisters, Load512(data + RegisterBytes * i));
    const __m512i oneRegister = Lanes({OneRegister, OneRegister, OneRegister, OneRegister});
    __m512i folded = registers[0];
    for (std::size_t i = 1; i < Registers; ++i)
        folded = Fold512(folded, oneRegister, registers[i]);
    for (; n >= RegisterBytes; data += RegisterBytes, n -= RegisterBytes)
        folded = Fold512(folded, oneRegister, Load512(data));
    return Finish(IntoOneLane(folded), data, n);
}

#else

bool HasCrc16Carryless512() {
    return false;
}

std::uint16_t Crc16Carryless512(std::uint16_t crc, const std::uint8_t* data, std::size_t n) {
    return Crc16Table(crc, data, n);
}

#endif

} // namespace snipora
