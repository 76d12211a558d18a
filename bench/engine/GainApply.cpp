// Applies a gain of whole steps to a file into a new one, as the gain commands do: the benchmark
// times it against cp of the same file.
#include "engine/GainChange.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: gain-apply STEPS SOURCE OUTPUT\n");
        return 2;
    }
    const snipora::GainEditResult result =
        snipora::ApplyGainSteps(argv[2], argv[3], std::atoi(argv[1]));
    if (result.failure) {
        std::fprintf(stderr, "gain-apply: %s: %s\n", argv[3], result.failure.Text().c_str());
        return 1;
    }
    return 0;
}
