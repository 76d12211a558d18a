#pragma once

#include <optional>
#include <string>

namespace snipora {

// What a lossless gain change leaves in the file's APE tag so that it can be taken back: the
// steps of global_gain that undo it, per channel, and whether values wrapped past the field's
// range (the older tool allows that; taking such a change back wraps them again).
struct GainUndo {
    int left = 0;
    int right = 0;
    bool wrapped = false;
};

constexpr const char* GainUndoKey = "MP3GAIN_UNDO";
constexpr const char* GainMinMaxKey = "MP3GAIN_MINMAX";
constexpr const char* AlbumMinMaxKey = "MP3GAIN_ALBUM_MINMAX";

// "+003,+003,N": empty when the value is not of that form.
std::optional<GainUndo> ParseGainUndo(const std::string& value);
std::string FormatGainUndo(const GainUndo& undo);
// "105,165": the lowest and highest global_gain of the file as it now is.
std::string FormatGainMinMax(int lowest, int highest);

} // namespace snipora
