#pragma once

#include "player/MediaPlayer.h"
#include "support/FakeAudioSink.h"

#include <memory>

// The real player sounding into a fake sink: a window under test never opens the machine's
// sound system and plays only as far as the test sounds the sink.
inline std::unique_ptr<TMediaPlayer>
FakeSinkPlayer(std::shared_ptr<FakeAudioSink> sink = std::make_shared<FakeAudioSink>()) {
    return std::make_unique<TMediaPlayer>(std::move(sink));
}
