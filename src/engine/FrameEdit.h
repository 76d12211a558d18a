#pragma once

#include "base/FileFailure.h"
#include "engine/ApeTag.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace snipora {

// What happens to a granule whose global_gain the change would take past 0 or 255.
enum class GainLimit {
    Refuse, // the whole file is left as it was: a constant gain must stay exact to be undone
    Hold,   // kept at the limit, as a fade that has reached silence
    Wrap,   // modulo 256, to take back a change the older tool made that way
};

// The change, in steps of global_gain, of the granule that starts startMs after the first audio
// frame and lasts lengthMs, for channel 0 or 1 (the mid and side channel of a mid/side frame).
using GainSteps = std::function<int(double startMs, double lengthMs, int channel)>;

struct GainEditResult {
    FileFailure failure;
    std::int64_t frames = 0;
    std::int64_t granulesHeld = 0;
    std::int64_t granulesOutside = 0; // refused: the change would leave the field's range
    // global_gain over the file before and after the change; lowest > highest when no frame.
    int lowestBefore = 255;
    int highestBefore = 0;
    int lowest = 255;
    int highest = 0;
    // The leading ID3v2 tag was to be rewritten but is of a kind that is not, and stays as it was.
    bool leadingTagKept = false;
};

struct GainEdit {
    GainSteps steps;
    GainLimit limit = GainLimit::Refuse;
    // Called once the frames are edited, with the APE tag at the file's end (empty when it has
    // none), to set what the change leaves in it; a tag left without items is not written.
    std::function<void(ApeTag&, const GainEditResult&)> updateTag;
    // Given the leading ID3v2 tag (empty when there is none), the tag to write in its place,
    // or nothing to keep it.
    std::function<std::optional<std::vector<std::uint8_t>>(std::span<const std::uint8_t>)>
        rewriteLeadingTag;
};

// The APE tag at the end of a file, before any ID3v1 tag; empty when there is none.
std::optional<ApeTag> ReadTrailingApeTag(SourceFile& source);

// Copies source to output (the same name to change it in place) with every Layer III granule's
// global_gain changed as edit says and every other byte as it was, but for the frames' CRC and
// the APE tag. All or nothing: output is replaced only when the whole file is written. Free-format
// and Layer I or II streams are refused, since they hold no global_gain to change.
GainEditResult EditFrameGains(const std::string& source, const std::string& output,
                              const GainEdit& edit);

} // namespace snipora
