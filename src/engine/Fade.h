#pragma once

#include "engine/FrameEdit.h"

#include <string>

namespace snipora {

// A fade in over the first inMs of the audio and a fade out over its last outMs. The curve is a
// straight ramp of the amplitude (from silence to full and back), which a listener knows as the
// plain fade of any editor; each granule gets the ramp's mean power over its own length in whole
// steps of global_gain, and a granule where it lies below MutedBelowDb is silenced.
struct FadeSpan {
    double inMs = 0.0;
    double outMs = 0.0;
};

constexpr double MutedBelowDb = -60.0;

// The curve's mean power over a stretch, in dB: what a granule there should sound like.
double FadeCurveDb(const FadeSpan& fade, double totalMs, double startMs, double lengthMs);
// The change of a granule from startMs to startMs + lengthMs in audio totalMs long.
int FadeSteps(const FadeSpan& fade, double totalMs, double startMs, double lengthMs);

// Fades source into output (the same name to change it in place); every frame outside the
// fades stays byte for byte. All or nothing, as any frame edit.
GainEditResult ApplyFade(const std::string& source, const std::string& output,
                         const FadeSpan& fade);

} // namespace snipora
