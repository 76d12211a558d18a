#pragma once

#include "decode/Pause.h"
#include "engine/ExactCut.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace snipora {

// A search that cannot be made as asked. NotMp3: the file holds no MPEG audio frame; Range: the
// range is empty or starts past the end of the audio.
class SilenceSearchRefused : public std::runtime_error {
public:
    enum class Why { NotMp3, Range };
    SilenceSearchRefused(Why why, const std::string& text) : std::runtime_error(text), why(why) {}
    Why why;
};

// Every pause of the file between start and end (none: the end of the audio), on the gapless
// timeline --exact cuts on. Throws SilenceSearchRefused, or std::system_error when the file
// cannot be read.
SilenceScan FindSilences(const std::string& fileName, CutPoint start, std::optional<CutPoint> end,
                         const SilenceOptions& options);

} // namespace snipora
