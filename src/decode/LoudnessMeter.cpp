/*
 * Measures EBU R128 loudness of an MP3 file or a time range of it. MeasureLoudness first walks the
 * frames to give each one its start time, keeping frames before the range only as preroll. It then
 * splits the rest into contiguous parts, each decoded on its own thread by a FrameDecoder reading
 * through its own PartReader. Samples trimmed to the range go into a LoudnessMeasure per part. The
 * parts are appended in order, and their streams are gated together only when Figures or Together
 * is called.
 */
#include "decode/LoudnessMeter.h"

#include "decode/TruePeak.h"
#include "engine/FrameIndex.h"
#include "engine/StreamLayout.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ebur128.h>
#include <exception>
#include <limits>
#include <mpg123.h>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace snipora {

namespace {

// The true peak is measured apart (TruePeak.h): libebur128's costs three times the decoding.
constexpr int Modes = EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_SAMPLE_PEAK;

// mpg123_init runs once per process, however many decoders are created and on whatever threads.
void InitLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

// Requires the top three bits of the header's second byte to be set, as in Mp3Decoder; any other
// frame is never fed to mpg123.
bool Mpg123Accepts(const std::uint8_t* header) {
    return (header[1] & 0xE0) == 0xE0;
}

// Takes the largest of the per-channel values that read reports; a channel whose read fails is
// skipped, so zero comes back when every read fails.
double Peak(ebur128_state* state, int channels,
            int (*read)(ebur128_state*, unsigned int, double*)) {
    double peak = 0.0;
    for (int channel = 0; channel < channels; ++channel) {
        double value = 0.0;
        if (read(state, static_cast<unsigned int>(channel), &value) == EBUR128_SUCCESS)
            peak = std::max(peak, value);
    }
    return peak;
}

// A file's frames fed one whole frame at a time, as the frame walk tells them apart from tags
// and information frames, so that a range starts and ends where a clip of it would.
class FrameDecoder {
public:
    // Output is forced to float so samples go straight to libebur128, and gapless trimming is
    // removed so each frame yields its full length, as the range is counted by summing frame
    // durations.
    FrameDecoder() {
        InitLibrary();
        int error = MPG123_OK;
        handle = mpg123_new(nullptr, &error);
        if (!handle)
            throw std::runtime_error(std::string("cannot start the MP3 decoder: ") +
                                     mpg123_plain_strerror(error));
        mpg123_param(
            handle, MPG123_ADD_FLAGS,
            MPG123_QUIET | MPG123_IGNORE_INFOFRAME | MPG123_NO_READAHEAD | MPG123_FORCE_FLOAT, 0.0);
        mpg123_param(handle, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
        // The handle is freed here because a constructor that throws never runs the destructor.
        if (mpg123_open_feed(handle) != MPG123_OK) {
            const std::string reason = mpg123_strerror(handle);
            mpg123_delete(handle);
            throw std::runtime_error("cannot start the MP3 decoder: " + reason);
        }
    }
    ~FrameDecoder() { mpg123_delete(handle); }
    FrameDecoder(const FrameDecoder&) = delete;
    FrameDecoder& operator=(const FrameDecoder&) = delete;

    // The frame's sound, interleaved; empty when it cannot be decoded.
    std::span<const float> Decode(const std::uint8_t* frame, std::size_t length) {
        // A null frame (the reader found too few bytes) or one mpg123 would reject yields no
        // sound, and the caller then measures nothing for it.
        if (frame == nullptr || length < 4 || !Mpg123Accepts(frame) ||
            mpg123_feed(handle, frame, length) != MPG123_OK)
            return {};
        // MPG123_NEW_FORMAT is passed over after recording rate and channel count, which the
        // caller reads after each Decode to size and time the samples.
        for (;;) {
            off_t number = 0;
            unsigned char* audio = nullptr;
            std::size_t bytes = 0;
            const int result = mpg123_decode_frame(handle, &number, &audio, &bytes);
            if (result == MPG123_NEW_FORMAT) {
                int encoding = 0;
                mpg123_getformat(handle, &rate, &channels, &encoding);
                continue;
            }
            if (result != MPG123_OK || channels < 1)
                return {};
            return {reinterpret_cast<const float*>(audio), bytes / sizeof(float)};
        }
    }

    long Rate() const { return rate; }
    int Channels() const { return channels; }

private:
    mpg123_handle* handle = nullptr;
    long rate = 0;
    int channels = 0;
};

} // namespace

// One stretch of sound: its libebur128 state, the format that state was last given, the seconds
// added and its own true-peak meter.
struct LoudnessMeasure::Stream {
    ebur128_state* state = nullptr;
    long rate = 0;
    int channels = 0;
    double seconds = 0.0;
    TruePeakMeter truePeak;

    ~Stream() { ebur128_destroy(&state); }
};

LoudnessMeasure::LoudnessMeasure() = default;
LoudnessMeasure::~LoudnessMeasure() = default;
LoudnessMeasure::LoudnessMeasure(LoudnessMeasure&&) noexcept = default;
LoudnessMeasure& LoudnessMeasure::operator=(LoudnessMeasure&&) noexcept = default;

// Every Add goes into the last stream, created with its state on the first Add at the incoming
// format; empty or malformed input is ignored. For example, 1152 frames at 44100 Hz add about
// 0.0261 s.
void LoudnessMeasure::Add(const float* samples, std::size_t frames, long rate, int channels) {
    if (frames == 0 || rate <= 0 || channels < 1)
        return;
    if (streams.empty())
        streams.push_back(std::make_unique<Stream>());
    Stream& s = *streams.back();
    if (s.state == nullptr) {
        s.state = ebur128_init(static_cast<unsigned int>(channels),
                               static_cast<unsigned long>(rate), Modes);
        if (s.state == nullptr)
            throw std::bad_alloc();
    } else if (rate != s.rate || channels != s.channels) {
        ebur128_change_parameters(s.state, static_cast<unsigned int>(channels),
                                  static_cast<unsigned long>(rate));
    }
    s.rate = rate;
    s.channels = channels;
    ebur128_add_frames_float(s.state, samples, frames);
    s.truePeak.Add(samples, frames, channels);
    s.seconds += static_cast<double>(frames) / static_cast<double>(rate);
}

// Moves other's streams after this one's without merging any states, so each part's blocks stay
// apart until Together gates them.
void LoudnessMeasure::Append(LoudnessMeasure&& other) {
    for (auto& stream : other.streams)
        streams.push_back(std::move(stream));
    other.streams.clear();
}

// Wraps itself as a one-element span so one measure and several take the same path.
LoudnessFigures LoudnessMeasure::Figures() const {
    const LoudnessMeasure* self = this;
    return Together(std::span(&self, 1));
}

// Streams without a state are skipped; seconds add and peaks take the maximum. With no state at
// all, integrated stays -infinity and the rest zero. Integrated loudness and range come from
// libebur128's multiple-state calls, which gate over all states' blocks together; a failed call
// leaves its figure at its default.
LoudnessFigures LoudnessMeasure::Together(std::span<const LoudnessMeasure* const> measures) {
    LoudnessFigures figures;
    figures.integrated = -std::numeric_limits<double>::infinity();
    std::vector<ebur128_state*> states;
    for (const LoudnessMeasure* measure : measures)
        for (const auto& stream : measure->streams) {
            const Stream& s = *stream;
            if (s.state == nullptr)
                continue;
            states.push_back(s.state);
            figures.seconds += s.seconds;
            figures.truePeak = std::max(figures.truePeak, s.truePeak.Peak());
            figures.samplePeak =
                std::max(figures.samplePeak, Peak(s.state, s.channels, ebur128_sample_peak));
        }
    if (states.empty())
        return figures;
    double value = 0.0;
    if (ebur128_loudness_global_multiple(states.data(), states.size(), &value) == EBUR128_SUCCESS)
        figures.integrated = value;
    if (ebur128_loudness_range_multiple(states.data(), states.size(), &value) == EBUR128_SUCCESS)
        figures.range = value;
    return figures;
}

namespace {

// Parts shorter than this are not worth a thread of their own: about 50 s of sound.
constexpr std::size_t FramesPerPart = 2000;
// Caps the number of parts, and so of threads, whatever the processor count.
constexpr unsigned MostParts = 8;

// Frame with its start in ms from the first audio frame, summed from the durations of those before
// it.
struct TimedFrame {
    AudioFrame frame;
    double startMs = 0.0;
};

// Reads frames of the file through a buffer of its own, so that parts may read side by side.
class PartReader {
public:
    // pread leaves the descriptor's file offset alone, so readers on several threads can share fd.
    explicit PartReader(int fd) : fd(fd), buffer(Capacity) {}

    // On a miss, refills the whole buffer from pos, retrying on EINTR and stopping at end of file.
    // Returns nullptr when fewer than n bytes remain from pos, and also when n exceeds the 1 MiB
    // buffer. The pointer holds only until the next call that misses.
    const std::uint8_t* Bytes(std::int64_t pos, std::size_t n) {
        if (pos < bufferPos || pos + static_cast<std::int64_t>(n) > bufferPos + bufferLen) {
            std::size_t got = 0;
            while (got < buffer.size()) {
                const ssize_t r = ::pread(fd, buffer.data() + got, buffer.size() - got,
                                          pos + static_cast<std::int64_t>(got));
                if (r < 0 && errno == EINTR)
                    continue;
                if (r < 0)
                    throw std::system_error(errno, std::generic_category(), "cannot read the file");
                if (r == 0)
                    break;
                got += static_cast<std::size_t>(r);
            }
            bufferPos = pos;
            bufferLen = static_cast<std::int64_t>(got);
            if (static_cast<std::int64_t>(n) > bufferLen)
                return nullptr;
        }
        return buffer.data() + (pos - bufferPos);
    }

private:
    static constexpr std::size_t Capacity = 1 << 20;
    int fd;
    std::vector<std::uint8_t> buffer;
    std::int64_t bufferPos = 0;
    std::int64_t bufferLen = 0;
};

// Decodes the preroll unmeasured, then the frames, trimmed to the range at both ends.
LoudnessMeasure MeasurePart(int fd, const std::vector<AudioFrame>& preroll,
                            std::span<const TimedFrame> frames, const MeasureRange& range) {
    // Reader and decoder belong to this call, so parts on separate threads share only the
    // descriptor and the frame list.
    PartReader reader(fd);
    FrameDecoder decoder;
    LoudnessMeasure measure;
    const auto bytesOf = [&](const AudioFrame& frame) {
        return reader.Bytes(frame.offset, static_cast<std::size_t>(frame.length));
    };
    // Preroll frames are decoded and their sound dropped, so decoding is already under way when
    // the first measured frame arrives.
    for (const AudioFrame& before : preroll)
        decoder.Decode(bytesOf(before), static_cast<std::size_t>(before.length));
    for (const TimedFrame& timed : frames) {
        const AudioFrame& frame = timed.frame;
        const std::span<const float> sound =
            decoder.Decode(bytesOf(frame), static_cast<std::size_t>(frame.length));
        // The floor of 1 avoids dividing by zero before the decoder has learnt a format.
        const auto channels = static_cast<std::size_t>(std::max(decoder.Channels(), 1));
        const double rate = static_cast<double>(decoder.Rate());
        std::size_t first = 0;
        std::size_t count = sound.size() / channels;
        // For a 1152-sample frame at 44100 Hz starting at 1000 ms with fromMs 1010: first =
        // round(10 × 44.1) = 441, so 711 samples are measured.
        if (range.fromMs > timed.startMs)
            first = std::min(count, static_cast<std::size_t>(std::llround(
                                        (range.fromMs - timed.startMs) * rate / 1000.0)));
        // When the cut lands at or before first, nothing of the frame is added.
        if (range.toMs && *range.toMs < timed.startMs + frame.durationMs)
            count = std::min(count, static_cast<std::size_t>(std::llround(
                                        (*range.toMs - timed.startMs) * rate / 1000.0)));
        if (count > first)
            measure.Add(sound.data() + first * channels, count - first, decoder.Rate(),
                        decoder.Channels());
    }
    return measure;
}

} // namespace

std::optional<LoudnessMeasure> MeasureLoudness(SourceFile& source, const MeasureRange& range) {
    const StreamStart start = FindFirstFrame(source);
    if (!start.isMp3)
        return std::nullopt;
    // The frames' places first, which costs little beside decoding them, so that the parts
    // can be handed out by time.
    FrameWalker walk(source, start.FirstFrame(), AudioEnd(source.Size(), FindTrailingTags(source)));
    std::vector<TimedFrame> frames;
    Preroll beforeRange;
    double startMs = 0.0;
    // Frames ending at or before fromMs only feed beforeRange; the walk stops at the first frame
    // starting at or after toMs.
    for (auto frame = NextAudioFrame(walk); frame; frame = NextAudioFrame(walk)) {
        if (range.toMs && startMs >= *range.toMs)
            break;
        if (startMs + frame->durationMs <= range.fromMs)
            beforeRange.Passed(*frame);
        else
            frames.push_back({*frame, startMs});
        startMs += frame->durationMs;
    }

    // hardware_concurrency may return 0, hence the floor of 1. For 10000 frames on 4 cores:
    // clamp(5, 1, 4) = 4 parts; under 4000 frames give one part.
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t parts =
        std::clamp<std::size_t>(frames.size() / FramesPerPart, 1, std::min(processors, MostParts));
    std::vector<LoudnessMeasure> measures(parts);
    std::vector<std::exception_ptr> failures(parts);
    // Integer division splits frames evenly: 10000 in 4 parts start at 0, 2500, 5000 and 7500. A
    // later part also decodes up to 16 frames before its start as preroll. Exceptions are caught
    // per part because one escaping a std::thread would call std::terminate.
    const auto run = [&](std::size_t part) {
        const std::size_t begin = frames.size() * part / parts;
        const std::size_t end = frames.size() * (part + 1) / parts;
        Preroll preroll = beforeRange;
        if (part > 0)
            for (std::size_t i = begin - std::min<std::size_t>(begin, 16); i < begin; ++i)
                preroll.Passed(frames[i].frame);
        try {
            measures[part] = MeasurePart(source.Descriptor(), preroll.Needed(),
                                         std::span(frames).subspan(begin, end - begin), range);
        } catch (...) {
            failures[part] = std::current_exception();
        }
    };
    // Part 0 runs on the calling thread. Every thread is joined before any failure is rethrown.
    std::vector<std::thread> threads;
    for (std::size_t part = 1; part < parts; ++part)
        threads.emplace_back(run, part);
    run(0);
    for (std::thread& thread : threads)
        thread.join();
    // Among failing parts, the exception of the lowest-numbered one is rethrown.
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    // Appended in time order: one stream per part, gated together when figures are taken.
    LoudnessMeasure measure;
    for (LoudnessMeasure& part : measures)
        measure.Append(std::move(part));
    return measure;
}

} // namespace snipora
