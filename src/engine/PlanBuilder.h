#pragma once

#include "engine/ClipPlan.h"
#include "engine/MpegFrame.h"

#include <cstdint>
#include <vector>

namespace snipora {

// Adds the frames a plan copies, in the order they are written, after those it has. Where each
// frame begins is kept only for a clip that may get an information frame, whose seek table
// needs it.
class PlanBuilder {
public:
    PlanBuilder(ClipPlan& plan, bool seekMarks);

    void Made(std::vector<std::uint8_t> frame);
    void Copied(std::int64_t offset, const std::uint8_t* bytes, const FrameInfo& frame);

private:
    ClipPlan& plan;
    bool seekMarks;
    std::int32_t bitrate = 0;
    std::int64_t written = 0;
};

} // namespace snipora
