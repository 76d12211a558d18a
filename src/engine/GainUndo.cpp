/*
 * Reads and writes the text kept in the APE tag under the gain-undo and min/max keys.
 */
#include "engine/GainUndo.h"

#include <cstdio>

namespace snipora {

std::optional<GainUndo> ParseGainUndo(const std::string& value) {
    int left = 0;
    int right = 0;
    char wrap = 0;
    int used = 0;
    // %n records how far the parse got, so trailing text fails. "+003,-002,W" gives 3, -2 and
    // wrapped.
    if (std::sscanf(value.c_str(), "%d,%d,%c%n", &left, &right, &wrap, &used) != 3 ||
        static_cast<std::size_t>(used) != value.size() || (wrap != 'N' && wrap != 'W') ||
        left < -255 || left > 255 || right < -255 || right > 255)
        return std::nullopt;
    return GainUndo{left, right, wrap == 'W'};
}

std::string FormatGainUndo(const GainUndo& undo) {
    char text[32];
    // %+04d pads to a sign and three digits: -5 becomes "-005".
    std::snprintf(text, sizeof text, "%+04d,%+04d,%c", undo.left, undo.right,
                  undo.wrapped ? 'W' : 'N');
    return text;
}

std::string FormatGainMinMax(int lowest, int highest) {
    char text[32];
    std::snprintf(text, sizeof text, "%03d,%03d", lowest, highest);
    return text;
}

} // namespace snipora
