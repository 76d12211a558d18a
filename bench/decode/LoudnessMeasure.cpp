// Measures the loudness of each file named, as the loudness commands do, and prints the figures:
// the benchmark times it against a plain decode and checks its figures against ffmpeg's.
#include "decode/LoudnessMeter.h"

#include <cmath>
#include <cstdio>
#include <system_error>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        try {
            snipora::SourceFile source(argv[i]);
            const auto measure = snipora::MeasureLoudness(source);
            if (!measure) {
                std::fprintf(stderr, "loudness-measure: %s: not an MP3 file\n", argv[i]);
                return 1;
            }
            const snipora::LoudnessFigures f = measure->Figures();
            std::printf("%s I=%.2f LRA=%.2f TP=%.2f SP=%.2f s=%.3f\n", argv[i], f.integrated,
                        f.range, 20 * std::log10(f.truePeak), 20 * std::log10(f.samplePeak),
                        f.seconds);
        } catch (const std::system_error& error) {
            std::fprintf(stderr, "loudness-measure: %s\n", error.what());
            return 1;
        }
    }
    return 0;
}
