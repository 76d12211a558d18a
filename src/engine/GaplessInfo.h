#pragma once

#include "engine/SourceFile.h"
#include "engine/XingFrame.h"

#include <cstdint>
#include <optional>
#include <string>

namespace snipora {

// What the information frame at the start of a stream says about the stream as a whole.
struct GaplessInfo {
    std::string infoFrame; // "Xing", "Info", "VBRI", or empty when the first frame is audio
    bool seekTable = false;
    std::optional<XingTag> xing;

    // The encoder's samples at either end, from the LAME extension; none without one.
    bool DeclaresGap() const { return xing && xing->lame; }
    std::int32_t Delay() const { return DeclaresGap() ? xing->lame->delay : 0; }
    std::int32_t Padding() const { return DeclaresGap() ? xing->lame->padding : 0; }
};

GaplessInfo ReadGaplessInfo(SourceFile& source, std::int64_t firstFrame);

} // namespace snipora
