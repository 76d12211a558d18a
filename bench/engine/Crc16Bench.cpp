// The music CRC's three paths over blocks of the size the clip writer hands it; compare their
// bytes per second within one run.
#include "engine/Crc16Paths.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr std::size_t BlockBytes = 256 * 1024;

std::vector<std::uint8_t> RandomBlock() {
    std::mt19937 random(1);
    std::vector<std::uint8_t> block(BlockBytes);
    for (std::uint8_t& byte : block)
        byte = static_cast<std::uint8_t>(random());
    return block;
}

bool Always() {
    return true;
}

template <std::uint16_t (*Crc)(std::uint16_t, const std::uint8_t*, std::size_t),
          bool (*RunsHere)() = Always>
void Crc16Block(benchmark::State& state) {
    if (!RunsHere()) {
        state.SkipWithError("this CPU cannot run this path");
        return;
    }
    const std::vector<std::uint8_t> block = RandomBlock();
    std::uint16_t crc = 0;
    for (auto _ : state) {
        crc = Crc(crc, block.data(), block.size());
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * block.size()));
}
BENCHMARK(Crc16Block<snipora::Crc16Table>)->Name("Crc16Table");
BENCHMARK(Crc16Block<snipora::Crc16Carryless, snipora::HasCrc16Carryless>)->Name("Crc16Carryless");
BENCHMARK(Crc16Block<snipora::Crc16Carryless512, snipora::HasCrc16Carryless512>)
    ->Name("Crc16Carryless512");

} // namespace
