#pragma once

#include "engine/FrameEdit.h"
#include "engine/UserTextFrames.h"

#include <string>

namespace snipora {

// The descriptions of the ReplayGain frames.
extern const std::vector<std::string> ReplayGainNames;

// Makes a file louder or softer by whole steps of global_gain (1.5 dB each) and records the change
// in its APE tag as the older lossless gain tool does, adding to a change made before, so that
// either tool can take it back. Refused, leaving the file as it was, when a granule would leave
// the field's range. replayGain, when given, replaces the ReplayGain frames of the leading ID3v2
// tag.
GainEditResult ApplyGainSteps(const std::string& source, const std::string& output, int steps,
                              const std::vector<UserText>& replayGain = {});

// Takes back every change the APE tag records, giving back the audio frames byte for byte, and
// removes the record and the ReplayGain frames, which described the changed sound. Fails with
// RangeRefused when the file records no change.
GainEditResult UndoGainChange(const std::string& source, const std::string& output);

} // namespace snipora
