// Finds the pauses of a whole file with the default threshold and minimum length, as the
// silence report does, and prints how many it found.
#include "decode/SilenceFinder.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: silence-scan FILE\n");
        return 2;
    }
    try {
        const snipora::SilenceScan scan =
            snipora::FindSilences(argv[1], snipora::CutPoint{}, std::nullopt, {});
        std::printf("%zu pauses in %lld samples\n", scan.pauses.size(),
                    static_cast<long long>(scan.endSample - scan.startSample));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "silence-scan: %s: %s\n", argv[1], error.what());
        return 1;
    }
    return 0;
}
