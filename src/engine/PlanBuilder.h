#pragma once

#include "engine/ClipPlan.h"
#include "engine/MpegFrame.h"

#include <cstdint>
#include <vector>

namespace snipora {

// Adds the frames a plan copies, in the order they are written, after those it has.
class PlanBuilder {
public:
    explicit PlanBuilder(ClipPlan& plan);

    void Made(std::vector<std::uint8_t> frame);
    void Copied(std::int64_t offset, const std::uint8_t* bytes, const FrameInfo& frame);

private:
    ClipPlan& plan;
    std::int32_t bitrate = 0;
    std::int64_t written = 0;
};

} // namespace snipora
