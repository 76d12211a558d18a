#pragma once

#include "engine/SourceFile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace snipora {

// The loudness of a stretch of sound after EBU R128. Integrated loudness is in LUFS and is
// -infinity when the sound never rises above the absolute gate (silence); the range is in LU;
// the peaks are linear, 1.0 being full scale.
struct LoudnessFigures {
    double integrated = 0.0;
    double range = 0.0;
    double truePeak = 0.0;
    double samplePeak = 0.0;
    double seconds = 0.0;
};

// The sound of one file or range, kept as the measure needs it to join others: the loudness of
// an album is gated over the blocks of all its files, not averaged from their figures.
class LoudnessMeasure {
public:
    LoudnessMeasure();
    ~LoudnessMeasure();
    LoudnessMeasure(LoudnessMeasure&&) noexcept;
    LoudnessMeasure& operator=(LoudnessMeasure&&) noexcept;

    // Takes interleaved samples; a change of rate or channel count keeps what came before.
    void Add(const float* samples, std::size_t frames, long rate, int channels);
    // Takes over what other measured, as sound that follows this one's.
    void Append(LoudnessMeasure&& other);
    LoudnessFigures Figures() const;
    // The figures of several measures taken as one sound.
    static LoudnessFigures Together(std::span<const LoudnessMeasure* const> measures);

private:
    struct Stream;
    // One per stretch measured apart, joined only when the figures are taken.
    std::vector<std::unique_ptr<Stream>> streams;
};

// Where to measure: the whole audio, or from one instant to another (milliseconds from the first
// frame, the end beyond the audio meaning its end).
struct MeasureRange {
    double fromMs = 0.0;
    std::optional<double> toMs;
};

// Decodes the audio once, frame by frame as the clip writer counts it, and measures it. A long
// stretch is cut into parts that are decoded and measured side by side, one per processor, and
// gated together, as an album is. Empty when the file holds no MP3 audio; throws
// std::system_error when it cannot be read.
std::optional<LoudnessMeasure> MeasureLoudness(SourceFile& source, const MeasureRange& range = {});

} // namespace snipora
