/*
 * Builds GainEdit descriptions for applying or taking back a lossless gain change and hands them
 * to EditFrameGains. Both entry points first read any earlier record from the source's trailing
 * APE tag; that record fixes the per-channel steps and how the tag is rewritten. Applying
 * subtracts the new steps from the recorded undo values, so changes add up, while undoing uses the
 * recorded steps and clears the record.
 */
#include "engine/GainChange.h"

#include "engine/GainUndo.h"

#include <system_error>

namespace snipora {

namespace {

// Opens the source only to read its tag. A missing tag, a missing item and a malformed value all
// give none; the callers catch std::system_error from opening or reading.
std::optional<GainUndo> RecordedUndo(const std::string& fileName) {
    SourceFile source(fileName);
    const std::optional<ApeTag> tag = ReadTrailingApeTag(source);
    const ApeItem* item = tag ? tag->Find(GainUndoKey) : nullptr;
    if (item == nullptr)
        return std::nullopt;
    return ParseGainUndo(item->value);
}

GainEditResult OpenFailure(const std::system_error& error) {
    GainEditResult result;
    // The error's code and message go into the failure, and EditFrameGains is never reached.
    result.failure = {FileFailure::Kind::SourceNotOpened, error.code().value(), error.what()};
    return result;
}

} // namespace

const std::vector<std::string> ReplayGainNames = {"REPLAYGAIN_TRACK_GAIN", "REPLAYGAIN_TRACK_PEAK",
                                                  "REPLAYGAIN_ALBUM_GAIN", "REPLAYGAIN_ALBUM_PEAK"};

GainEditResult ApplyGainSteps(const std::string& source, const std::string& output, int steps,
                              const std::vector<UserText>& replayGain) {
    std::optional<GainUndo> before;
    try {
        before = RecordedUndo(source);
    } catch (const std::system_error& error) {
        return OpenFailure(error);
    }
    GainEdit edit;
    // Every granule of every channel moves by the same count; the lambda's arguments are ignored.
    edit.steps = [steps](double, double, int) { return steps; };
    edit.updateTag = [&](ApeTag& tag, const GainEditResult& result) {
        // A record of -002 (a change of +2), followed by steps = 3, becomes -005: that undoes a
        // total of +5. The wrapped flag is carried over from the earlier record.
        GainUndo undo = before.value_or(GainUndo{});
        undo.left -= steps;
        undo.right -= steps;
        tag.Set(GainUndoKey, FormatGainUndo(undo));
        // The lowest and highest values come from this edit's result, so they describe the file as
        // written.
        tag.Set(GainMinMaxKey, FormatGainMinMax(result.lowest, result.highest));
    };
    if (!replayGain.empty())
        edit.rewriteLeadingTag = [&](std::span<const std::uint8_t> tag) {
            return SetUserTexts(tag, replayGain, ReplayGainNames);
        };
    return EditFrameGains(source, output, edit);
}

GainEditResult UndoGainChange(const std::string& source, const std::string& output) {
    std::optional<GainUndo> undo;
    try {
        undo = RecordedUndo(source);
    } catch (const std::system_error& error) {
        return OpenFailure(error);
    }
    if (!undo) {
        GainEditResult result;
        result.failure = {FileFailure::Kind::RangeRefused, 0, "it records no gain change to undo"};
        return result;
    }
    GainEdit edit;
    // Channel 0 takes the left count and any other channel the right, so a mono file uses only the
    // left.
    edit.steps = [undo = *undo](double, double, int channel) {
        return channel == 0 ? undo.left : undo.right;
    };
    edit.limit = undo->wrapped ? GainLimit::Wrap : GainLimit::Refuse;
    // The album figures go too, since every recorded gain they reflected is being taken back.
    edit.updateTag = [](ApeTag& tag, const GainEditResult&) {
        tag.Remove(GainUndoKey);
        tag.Remove(GainMinMaxKey);
        tag.Remove(AlbumMinMaxKey);
    };
    edit.rewriteLeadingTag = [](std::span<const std::uint8_t> tag) {
        return SetUserTexts(tag, {}, ReplayGainNames);
    };
    return EditFrameGains(source, output, edit);
}

} // namespace snipora
