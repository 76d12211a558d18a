/*
 * Turns a fade in and a fade out into per-granule changes of global_gain and applies them through
 * EditFrameGains. ApplyFade first walks the source once for its total playing time, which the fade
 * out needs. It then gives EditFrameGains a step function that FadeSteps answers from the mean
 * power FadeCurveDb finds over each granule's span.
 */
#include "engine/Fade.h"

#include "engine/FrameIndex.h"
#include "engine/GlobalGain.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace snipora {

namespace {

// The mean of x squared over [from, to] for a ramp x held at 0 below and at 1 above.
double RampPower(double from, double to) {
    // The integral of x squared between low and high is (high³ − low³)/3; any width above 1 adds
    // power 1. For [0.5, 1.5]: 0.292 + 0.5 over width 1 gives 0.792.
    const double low = std::clamp(from, 0.0, 1.0);
    const double high = std::clamp(to, 0.0, 1.0);
    const double within = (high * high * high - low * low * low) / 3.0;
    const double above = std::max(to - std::max(from, 1.0), 0.0);
    return (within + above) / (to - from);
}

} // namespace

double FadeCurveDb(const FadeSpan& fade, double totalMs, double startMs, double lengthMs) {
    if (lengthMs <= 0.0)
        return 0.0;
    double power = 1.0;
    if (fade.inMs > 0.0)
        power *= RampPower(startMs / fade.inMs, (startMs + lengthMs) / fade.inMs);
    // The fade out is read backwards: its position is the time left to the end over outMs, so the
    // granule's later edge gives the lower bound.
    if (fade.outMs > 0.0)
        power *= RampPower((totalMs - startMs - lengthMs) / fade.outMs,
                           (totalMs - startMs) / fade.outMs);
    return power > 0.0 ? 10.0 * std::log10(power) : -HUGE_VAL;
}

int FadeSteps(const FadeSpan& fade, double totalMs, double startMs, double lengthMs) {
    const double db = FadeCurveDb(fade, totalMs, startMs, lengthMs);
    // Taking off LargestGlobalGain steps brings any gain in the field's range to zero or below,
    // where ApplyFade's Hold limit stops it at 0.
    if (db < MutedBelowDb)
        return -LargestGlobalGain;
    // Each step is 20·log10(2^0.25), about 1.505 dB, so −6.02 dB rounds to −4 steps.
    const double step = 20.0 * std::log10(std::pow(2.0, 0.25));
    return static_cast<int>(std::lround(db / step));
}

GainEditResult ApplyFade(const std::string& source, const std::string& output,
                         const FadeSpan& fade) {
    double totalMs = 0.0;
    try {
        SourceFile file(source);
        if (const std::optional<FrameIndex> index =
                FrameIndex::Build(file, FrameIndex::Use::LengthOnly))
            totalMs = index->TotalMs();
    } catch (const std::system_error& error) {
        GainEditResult result;
        result.failure = {FileFailure::Kind::SourceNotOpened, error.code().value(), error.what()};
        return result;
    }
    GainEdit edit;
    edit.steps = [fade, totalMs](double startMs, double lengthMs, int) {
        return FadeSteps(fade, totalMs, startMs, lengthMs);
    };
    edit.limit = GainLimit::Hold;
    return EditFrameGains(source, output, edit);
}

} // namespace snipora
