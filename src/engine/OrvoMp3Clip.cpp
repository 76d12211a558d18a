#include "engine/OrvoMp3.h"

#include "base/OutputStream.h"
#include "base/ReplacementFile.h"
#include "engine/FrameWalker.h"
#include "engine/Id3v1Tag.h"
#include "engine/SourceFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>

using snipora::FileFailure;
using snipora::SourceFile;

namespace {

bool SourceIsGone(const std::string& fileName) {
    struct stat st {};
    return ::stat(fileName.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool DescriptorIsTheSource(int fd, const SourceFile& source) {
    return source.IsFile("/proc/self/fd/" + std::to_string(fd));
}

void SkipToTime(snipora::FrameWalker& walk, std::int32_t Start) {
    double total = 0.0;
    while (!walk.AtEnd() && Start > total)
        total += walk.StepFrame().duration;
}

// Frames that lie back to back in the source go out in one copy.
class FrameRuns {
public:
    FrameRuns(snipora::OutputStream& output, SourceFile& source, const std::string& sourceName)
        : output(output), source(source), sourceName(sourceName) {}

    void Add(std::int64_t start, std::int64_t length) {
        if (start != runEnd)
            Flush();
        if (runLength == 0)
            runStart = start;
        runLength += length;
        runEnd = start + length;
    }
    void Flush() {
        if (runLength > 0)
            output.CopyFrom(source.Descriptor(), sourceName, runStart, runLength);
        runLength = 0;
    }

private:
    snipora::OutputStream& output;
    SourceFile& source;
    const std::string& sourceName;
    std::int64_t runStart = 0;
    std::int64_t runLength = 0;
    std::int64_t runEnd = -1;
};

} // namespace

bool TOrvoMP3::SaveClip(std::int32_t Start, std::int32_t End, const std::string& OutName,
                        TId3v1Tag NewTag, std::int64_t& BytesWritten, std::int64_t& ClipMs) {
    return SaveClip(Start, End, OutName, NewTag, BytesWritten, ClipMs, snipora::ClipOptions{});
}

bool TOrvoMP3::SaveClip(std::int32_t Start, std::int32_t End, const std::string& OutName,
                        TId3v1Tag NewTag, std::int64_t& BytesWritten, std::int64_t& ClipMs,
                        const snipora::ClipOptions& options) {
    SaveFailure = {};
    try {
        return WriteClip(Start, End, OutName, NewTag, BytesWritten, ClipMs, options);
    } catch (const snipora::WriteError& error) {
        SaveFailure = {FileFailure::Kind::WriteError, error.code().value(), {}};
        throw;
    } catch (const std::system_error& error) {
        SaveFailure = {FileFailure::Kind::ReadError, error.code().value(), Info.FileName};
        throw;
    }
}

bool TOrvoMP3::WriteClip(std::int32_t Start, std::int32_t End, const std::string& OutName,
                         const TId3v1Tag& NewTag, std::int64_t& BytesWritten, std::int64_t& ClipMs,
                         const snipora::ClipOptions& options) {
    if (!Info.IsMp3) {
        SaveFailure.kind = FileFailure::Kind::NotMp3;
        return false;
    }
    if (SourceIsGone(Info.FileName)) {
        SaveFailure = {FileFailure::Kind::SourceGone, ENOENT, Info.FileName};
        return false;
    }
    SourceFile source(Info.FileName);
    const bool toDescriptor = options.descriptor >= 0;
    if (toDescriptor ? DescriptorIsTheSource(options.descriptor, source)
                     : source.IsFile(OutName)) {
        SaveFailure.kind = FileFailure::Kind::SameFile;
        return false;
    }
    std::unique_ptr<snipora::ReplacementFile> file;
    std::optional<snipora::OutputStream> stream;
    if (toDescriptor) {
        stream.emplace(options.descriptor, OutName);
    } else if (!(file = snipora::ReplacementFile::Create(OutName, SaveFailure))) {
        return false;
    }
    snipora::OutputStream& output = toDescriptor ? *stream : file->Output();

    const std::int64_t audioEnd =
        std::min(Info.FileSize - Info.Id3v1Size - Info.ApeSize, source.Size());
    snipora::FrameWalker walk(source, std::int64_t{Info.Id3v2Size} + Info.ZeroPad, audioEnd);
    if (Start > 0)
        SkipToTime(walk, Start);

    const double span = static_cast<double>(std::int64_t{End} - Start);
    double total = 0.0;
    std::int64_t written = 0;
    FrameRuns runs(output, source, Info.FileName);
    while (!walk.AtEnd() && span > total) {
        const snipora::StreamUnit unit = walk.StepFrame();
        if (unit.length == 0)
            continue;
        runs.Add(unit.start, unit.length);
        written += unit.length;
        total += unit.duration;
    }
    runs.Flush();
    if (written == 0 && options.audioRequired) {
        SaveFailure.kind = FileFailure::Kind::NoAudio;
        return false;
    }
    // Always after the audio: the clip holds nothing but copied frames, so bytes there that
    // look like a tag are audio.
    if (std::memcmp(NewTag.Marker, "TAG", 3) == 0) {
        const auto bytes = snipora::EncodeId3v1Tag(NewTag);
        output.Write(bytes.data(), bytes.size());
    }
    if (!file)
        output.Flush();
    else if (!file->Commit(SaveFailure))
        return false;
    BytesWritten = written;
    ClipMs = static_cast<std::int64_t>(total);
    return true;
}
