/*
 * Runs SdlAudioSink on SDL's dummy driver with render functions that end after a set number of
 * buffers. Once a render returns false, the sink must stop asking and release the device. It must
 * then open again for a new render, and Close must stop a render that never ends.
 */
#include "player/SdlAudioSink.h"
#include "support/Polling.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace snipora;

namespace {

// A render function that sounds `buffers` buffers of silence, then ends, and counts every call.
struct CountingRender {
    explicit CountingRender(int soundBuffers) : buffers(soundBuffers) {}
    AudioSink::Render Function() {
        // Call n returns true while n <= buffers, so call buffers + 1 is the one that ends. The
        // counter is atomic because the calls come from the audio thread.
        return [this](std::int16_t*, int) { return ++calls <= buffers; };
    }
    const int buffers;
    std::atomic<int> calls = 0;
};

} // namespace

// The dummy driver asks for buffers in real time, as a sound card does.
TEST(SdlAudioSink, StopsAskingAndLetsTheDeviceGoOnceTheRenderFunctionHasEnded) {
    for (int buffers : {0, 1, 10}) {
        SdlAudioSink sink;
        CountingRender render(buffers);
        sink.Open(44100, render.Function());
        sink.Start();
        ASSERT_TRUE(WaitUntil([&] { return !sink.DeviceHeld(); }, 3s)) << buffers;
        EXPECT_EQ(render.calls, buffers + 1) << buffers;
        // Waiting 200 ms shows that no call follows the ending one.
        std::this_thread::sleep_for(200ms);
        EXPECT_EQ(render.calls, buffers + 1) << "nothing is asked for after the end: " << buffers;
        sink.Close();
    }
}

TEST(SdlAudioSink, OpensAgainAfterLettingGoAndCloseStopsARenderThatNeverEnds) {
    SdlAudioSink sink;
    CountingRender ending(2);
    sink.Open(48000, ending.Function());
    sink.Start();
    ASSERT_TRUE(WaitUntil([&] { return !sink.DeviceHeld(); }, 3s));

    CountingRender endless(1 << 30);
    sink.Open(48000, endless.Function());
    sink.Start();
    EXPECT_TRUE(sink.DeviceHeld());
    ASSERT_TRUE(WaitUntil([&] { return endless.calls > 3; }, 3s));
    sink.Close();
    EXPECT_FALSE(sink.DeviceHeld());
    const int calls = endless.calls;
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(endless.calls, calls);
    // ending's count stays at three calls after the sink reopened for endless.
    EXPECT_EQ(ending.calls, 3);
}
